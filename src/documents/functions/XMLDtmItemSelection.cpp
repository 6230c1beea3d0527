#include "XMLDtmItemSelection.h"

#include "ItemElement.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:DTMItemListSchema.xml"}, kFdtPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmItemSelection",
    .emptyErrorWithoutDom = true,
    .loadFaultText = "XMLDtmItemSelection:LoadXML(",
    .prefixes = kPrefixes,
};

constexpr std::string_view kList = "FDT/DtmItemSelectionList";

}  // namespace

CXMLDtmItemSelection::CXMLDtmItemSelection() : DualDocument(kTraits) {}

HRESULT CXMLDtmItemSelection::GetItemSelectionList(SAFEARRAY** itemSelList) {
    if (!itemSelList) return E_POINTER;
    try {
        const xml::Node list = Find(kList);
        if (!list) return E_FAIL;
        std::vector<std::optional<std::string>> ids;
        for (const xml::Node& entry : list.Children()) {
            if (auto id = GetNodeValue(entry, "fdt:id")) ids.push_back(std::move(id));
        }
        *itemSelList = com::SafeArray::OfTexts(ids).detach();
        return S_OK;
    } catch (...) {
        RethrowIfKnown();
    }
    Report("CXMLDtmItemSelection::GetItemSelectionList(");
    return E_FAIL;
}

HRESULT CXMLDtmItemSelection::SetItemSelection(BSTR itemId) {
    return WithDom("SetItemSelection", [&](const xml::Document& dom) {
        const xml::Node list = GetNodeByName(dom, kList);
        const xml::Node entry = NewItemElement("DtmItemSelection");
        if (!list || !entry.TryAdd("fdt:id", itemId)) return E_FAIL;
        list.Append(entry);
        return S_OK;
    });
}

HRESULT CXMLDtmItemSelection::RemoveTemplateNode() {
    return WithDom("RemoveTemplateNode", [](const xml::Document& dom) {
        return RemoveFirst(dom, kList, "DtmItemSelection") ? S_OK : E_FAIL;
    });
}

}  // namespace zel
