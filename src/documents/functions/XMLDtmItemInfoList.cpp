#include "XMLDtmItemInfoList.h"

#include "ItemElement.h"
#include "NameTable.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:DTMItemListSchema.xml"}, kFdtPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmItemInfoList",
    .emptyErrorWithoutDom = true,
    .loadFaultText = "XMLDtmItemInfoList:LoadXML(",
    .prefixes = kPrefixes,
};

constexpr Named<ItemKind> kItemKinds[] = {
    {itemKind_alarm, "alarm"},
    {itemKind_analogInput, "analogInput"},
    {itemKind_analogOutput, "analogOutput"},
    {itemKind_computation, "computation"},
    {itemKind_contained, "contained"},
    {itemKind_correction, "correction"},
    {itemKind_device, "device"},
    {itemKind_diagnostic, "diagnostic"},
    {itemKind_digitalInput, "digitalInput"},
    {itemKind_digitalOutput, "digitalOutput"},
    {itemKind_discretInput, "discretInput"},  // Peers expect this spelling.
    {itemKind_discreteOutput, "discreteOutput"},
    {itemKind_dynamic, "dynamic"},
    {itemKind_frequencyInput, "frequencyInput"},
    {itemKind_frequencyOutput, "frequencyOutput"},
    {itemKind_input, "input"},
    {itemKind_local, "local"},
    {itemKind_localDisplay, "localDisplay"},
    {itemKind_operate, "operate"},
    {itemKind_output, "output"},
    {itemKind_service, "service"},
    {itemKind_tune, "tune"},
};

// In these two, only VT_EMPTY leaves the attribute out.

bool AddOptional(const xml::Node& item, std::string_view name, const VARIANT& value) {
    if (value.vt == VT_EMPTY) return true;
    return value.vt == VT_NULL ? item.TryAdd(name, "") : item.TryAdd(name, value);
}

bool AddAccess(const xml::Node& item, std::string_view name, const VARIANT& value) {
    return value.vt == VT_EMPTY ||
           item.TryAdd(name, Bool2String(com::ToBool(value).value_or(false)));
}

bool AddKinds(const xml::Node& item, SAFEARRAY* array) {
    const auto kinds = com::ElementsOf<ItemKind>(array);
    if (!kinds) return array == nullptr;
    for (const ItemKind kind : *kinds) {
        item.Append(NewItemElement("ItemKind"))
            .Add("itemKind", NameOf(kItemKinds, kind).value_or("others"));
    }
    return true;
}

}  // namespace

CXMLDtmItemInfoList::CXMLDtmItemInfoList() : DualDocument(kTraits) {}

HRESULT CXMLDtmItemInfoList::SetAttributes(VARIANT nodeId, BSTR itemId, BSTR /*semanticId*/,
                                           VARIANT /*address*/, BSTR name, DataStorageType dataType,
                                           ItemType itemType, VARIANT descriptor, VARIANT modulName,
                                           VARIANT readAccess, VARIANT writeAccess, VARIANT label,
                                           SAFEARRAY** itemKinds) {
    if (!itemKinds) return E_POINTER;
    return WithDom("SetAttributes", [&](const xml::Document& dom) {
        const xml::Node list = GetNodeByName(dom, "FDT/DtmItemInfoList");
        const xml::Node item = NewItemElement("DtmItemInfo");
        const bool written =
            AddOptional(item, "fdt:nodeId", nodeId) && item.TryAdd("fdt:id", itemId) &&
            item.TryAdd("fdt:name", name) &&
            item.TryAdd("fdt:dataType", DataStorageType2DataType(dataType).name) &&
            item.TryAdd("itemType", itemType == itemType_standard ? "standard" : "special") &&
            AddOptional(item, "fdt:descriptor", descriptor) &&
            AddOptional(item, "modulName", modulName) &&
            AddAccess(item, "fdt:readAccess", readAccess) &&
            AddAccess(item, "fdt:writeAccess", writeAccess) && AddOptional(item, "label", label) &&
            AddKinds(item, *itemKinds);
        if (!list || !written) return E_FAIL;
        list.Append(item);
        return S_OK;
    });
}

}  // namespace zel
