#pragma once

#include "Document.h"

namespace zel {

// The values of data items, each with its time and its quality.
class CXMLDtmItemList : public DualDocument<IXMLDtmItemList> {
public:
    CXMLDtmItemList();

    // Appends one item, or nothing if any part of it cannot be written.
    STDMETHODIMP SetDtmItem(BSTR itemId, BSTR timeStamp, QualityBits quality,
                            VARIANT_BOOL isItemError, DataStorageType valueType, VARIANT varvalue,
                            BSTR strValue) override;
    // The two arrays line up: an item without a readable value has a null text at its place.
    // This method stands outside the error convention: it catches nothing.
    STDMETHODIMP GetDtmItemList(SAFEARRAY** itemSelList, SAFEARRAY** itemValList) override;
    // Removes the first item, whether or not that is the template's sample.
    STDMETHODIMP RemoveTemplateNode() override;
};

}  // namespace zel
