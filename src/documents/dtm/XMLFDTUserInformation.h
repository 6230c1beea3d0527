#pragma once

#include "Document.h"

namespace zel {

// The level and the rights of the user who works with a DTM.
class CXMLFDTUserInformation : public PlainDocument<IXMLFDTUserInformation> {
public:
    CXMLFDTUserInformation();

    STDMETHODIMP Set(FDTUserInformation* userinfo) override;
    STDMETHODIMP Get(FDTUserInformation* userinfo) override;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    FDTUserInformation userinfo_ = {fdtObserver, VARIANT_FALSE, VARIANT_FALSE};
};

}  // namespace zel
