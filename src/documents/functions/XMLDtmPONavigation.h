#pragma once

#include "Document.h"

namespace zel {

// The entries by which a user finds the pages of a DTM's user interface.
class CXMLDtmPONavigation : public DualDocument<IXMLDtmPONavigation> {
public:
    CXMLDtmPONavigation();

    STDMETHODIMP get_DOM(IDispatch** DOM) override;
    STDMETHODIMP Set(BSTR name, BSTR group, BSTR progid, NavigationIcon iconid,
                     LONG funcId) override;
};

}  // namespace zel
