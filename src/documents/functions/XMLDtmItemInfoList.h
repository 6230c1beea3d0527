#pragma once

#include "Document.h"

namespace zel {

// Describes the data items that a DTM offers for single data access.
class CXMLDtmItemInfoList : public DualDocument<IXMLDtmItemInfoList> {
public:
    CXMLDtmItemInfoList();

    // Appends one item, or nothing if any part of it cannot be written.
    STDMETHODIMP SetAttributes(VARIANT nodeId, BSTR itemId, BSTR semanticId, VARIANT address,
                               BSTR name, DataStorageType dataType, ItemType itemType,
                               VARIANT descriptor, VARIANT modulName, VARIANT readAccess,
                               VARIANT writeAccess, VARIANT label, SAFEARRAY** itemKinds) override;
};

}  // namespace zel
