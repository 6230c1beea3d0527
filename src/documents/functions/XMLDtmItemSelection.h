#pragma once

#include "Document.h"

namespace zel {

// The ids of the data items whose values are asked for.
class CXMLDtmItemSelection : public DualDocument<IXMLDtmItemSelection> {
public:
    CXMLDtmItemSelection();

    STDMETHODIMP GetItemSelectionList(SAFEARRAY** itemSelList) override;
    STDMETHODIMP SetItemSelection(BSTR itemId) override;
    // Removes the first entry, whether or not that is the template's sample.
    STDMETHODIMP RemoveTemplateNode() override;
};

}  // namespace zel
