#pragma once

#include "Document.h"

namespace zel {

// Completes a DTM's documentation text, which the caller has to load first.
class CXMLDtmDocumentation : public DualDocument<IXMLDtmDocumentation> {
public:
    CXMLDtmDocumentation();

    STDMETHODIMP AddVariable(BSTR name, BSTR value, BSTR descriptor) override;
    // These two stand outside the error convention: they catch nothing.
    STDMETHODIMP AddGraphicReference(BSTR path) override;
    STDMETHODIMP AddDeviceInformation(LONG manuId, short devtyp, BSTR path) override;

private:
    HRESULT WriteDeviceInformation(LONG manuId, short devtyp, BSTR path);
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
};

}  // namespace zel
