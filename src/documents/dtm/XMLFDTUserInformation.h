#pragma once

#include "Document.h"
#include "Kept.h"

namespace zel {

// The level and the rights of the user who works with a DTM.
class CXMLFDTUserInformation : public PlainDocument<IXMLFDTUserInformation> {
public:
    CXMLFDTUserInformation();

    STDMETHODIMP Set(FDTUserInformation* userinfo) override;
    STDMETHODIMP Get(FDTUserInformation* userinfo) override;

private:
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    Kept<FDTUserInformation> userinfo_{{fdtObserver, VARIANT_FALSE, VARIANT_FALSE}};
};

}  // namespace zel
