#include "XMLDtmItemList.h"

#include "ItemElement.h"
#include "NameTable.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:DTMItemListSchema.xml"}, kFdtPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmItemList",
    .emptyErrorWithoutDom = true,
    .loadFaultText = "CXMLDtmItemList:LoadXML",
    .prefixes = kPrefixes,
};

constexpr std::string_view kList = "FDT/DtmItemList";

constexpr Named<QualityBits> kQualities[] = {
    {quality_bad, "bad"},
    {quality_badconfigurationerror, "badConfigurationError"},
    {quality_badnotconnected, "badNotConnected"},
    {quality_baddevicefailure, "badDeviceFailure"},
    {quality_badsensorfailure, "badSensorFailure"},
    {quality_badlastknownvalue, "badLastKnownValue"},
    {quality_badcommfailure, "badCommFailure"},
    {quality_badoutofservice, "badOutOfService"},
    {quality_badwaitingforinitialdata, "badWaitingForInitialData"},
    {quality_uncertain, "uncertain"},
    {quality_uncertainlastusablevalue, "uncertainLastUsableValue"},
    {quality_uncertainsensornotaccurate, "uncertainSensorNotAccurate"},
    {quality_uncertaineuexceeded, "uncertainEUExceeded"},
    {quality_uncertainsubnormal, "uncertainSubNormal"},
    {quality_good, "good"},
    {quality_goodlocaloverride, "goodLocalOverride"},
};

// Null if the value does not convert to the type.
xml::Node NewValue(const FDTDataType& type, const VARIANT& value, BSTR enumeratorName) {
    if (type.name != "enumerator") return CreateElement(type.element, type.attribute, value);
    const auto index = com::ToLong(value);
    return index ? CreateEnumeratorElement(*index, enumeratorName) : xml::Node();
}

std::optional<std::string> ValueText(const xml::Node& item) {
    const xml::Node variant = item.SelectSingleNode("fdt:Variant");
    if (!variant) return std::nullopt;
    const auto type = DataType2ValuePath(GetNodeValue(variant, "dataType").value_or(""));
    if (!type) return std::nullopt;
    const xml::Node value = variant.SelectSingleNode(type->path);
    return value ? GetNodeValue(value, type->attribute) : std::nullopt;
}

}  // namespace

CXMLDtmItemList::CXMLDtmItemList() : DualDocument(kTraits) {}

HRESULT CXMLDtmItemList::SetDtmItem(BSTR itemId, BSTR timeStamp, QualityBits quality,
                                    VARIANT_BOOL isItemError, DataStorageType valueType,
                                    VARIANT varvalue, BSTR strValue) {
    return WithDom("SetDtmItem", [&](const xml::Document& dom) {
        const xml::Node list = GetNodeByName(dom, kList);
        const xml::Node item = NewItemElement("DtmItem");
        if (!list || !item.TryAdd("fdt:id", itemId) ||
            !item.Append(NewItemElement("TimeStamp")).TryAdd("fdt:time", timeStamp)) {
            return E_FAIL;
        }
        item.Append(NewItemElement("Quality"))
            .Add("qualityBits", NameOf(kQualities, quality).value_or("undefined"));
        if (isItemError == VARIANT_TRUE) {
            item.Append(NewItemElement("ItemError"));
        } else {
            const FDTDataType type = DataStorageType2DataType(valueType);
            const xml::Node value = NewValue(type, varvalue, strValue);
            if (!value) return E_FAIL;
            item.Append(xml::Node::NewElement("fdt:Variant"))
                .Add("dataType", type.name)
                .Append(value);
        }
        list.Append(item);
        return S_OK;
    });
}

HRESULT CXMLDtmItemList::GetDtmItemList(SAFEARRAY** itemSelList, SAFEARRAY** itemValList) {
    if (com::AnyNull(itemSelList, itemValList)) return E_POINTER;
    const xml::Node list = Find(kList);
    if (!list) return E_FAIL;

    std::vector<std::optional<std::string>> ids;
    std::vector<std::optional<std::string>> values;
    for (const xml::Node& item : list.Children()) {
        auto id = GetNodeValue(item, "fdt:id");
        if (!id) continue;
        ids.push_back(std::move(id));
        values.push_back(ValueText(item));
    }
    auto idArray = com::SafeArray::OfTexts(ids);
    *itemValList = com::SafeArray::OfTexts(values).detach();
    *itemSelList = idArray.detach();
    return S_OK;
}

HRESULT CXMLDtmItemList::RemoveTemplateNode() {
    return WithDom("RemoveTemplateNode", [](const xml::Document& dom) {
        return RemoveFirst(dom, kList, "DtmItem") ? S_OK : E_FAIL;
    });
}

}  // namespace zel
