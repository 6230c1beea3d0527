#include "XMLDtmInit.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:DTMInitSchema.xml"}, kFdtPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmInit",
    .ending = kTwoBlanks,
    .getXMLWithoutDom = WithoutDom::Fail,
    .loadFaultText = "XMLDtmFunctions:LoadXML(",
    .prefixes = kPrefixes,
};

constexpr std::string_view kVersion = "FDT/fdt:DtmDeviceType/fdt:VersionInformation";
constexpr std::string_view kCategory = "FDT/fdt:DtmDeviceType/fdt:BusCategories/fdt:BusCategory";
constexpr std::string_view kLanguage =
    "FDT/fdt:DtmDeviceType/fdt:SupportedLanguages/fdt:LanguageId";

}  // namespace

CXMLDtmInit::CXMLDtmInit() : DualDocument(kTraits) {}

HRESULT CXMLDtmInit::Get(BSTR* name, BusCategory* bc, LONG* languageid) {
    if (com::AnyNull(name, bc, languageid)) return E_POINTER;
    return Guard("Get", [&] {
        *name = name_.copy();
        *bc = bc_;
        *languageid = languageid_;
        return S_OK;
    });
}

HRESULT CXMLDtmInit::Set(BSTR name, BusCategory bc, LONG languageid) {
    return Guard("Set", [&] {
        if (!IsWritableText(com::TextOf(name))) return E_FAIL;
        name_ = com::Bstr(name);
        bc_ = bc;
        languageid_ = languageid;
        return S_OK;
    });
}

HRESULT CXMLDtmInit::GetDtmDeviceTypeIDs(VARIANT* manufacturerId, VARIANT* deviceTypeId,
                                         VARIANT* subDeviceType) {
    return GetDtmDeviceType(Dom(), manufacturerId, deviceTypeId, subDeviceType);
}

HRESULT CXMLDtmInit::Render(const xml::Document& dom, BSTR* xml) {
    const xml::Node version = GetNodeByName(dom, kVersion);
    if (version && !version.TryAdd("name", name_.get())) return E_FAIL;

    // A UUID that already names the category stays as it is written, and one that names no
    // category of the table stays until a category is set.
    const xml::Node category = GetNodeByName(dom, kCategory);
    const std::string_view uuid = BC2UUid(bc_);
    const auto written = category ? GetNodeValue(category, "busCategory") : std::nullopt;
    if (written && UUid2BC(uuid) == bc_ && String2BC(*written) != bc_ &&
        !PutNodeValue(category, "busCategory", uuid)) {
        return E_FAIL;
    }

    const xml::Node language = GetNodeByName(dom, kLanguage);
    if (language && !PutNumber(language, "languageId", languageid_)) return E_FAIL;
    return Document::Render(dom, xml);
}

HRESULT CXMLDtmInit::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    if (const auto name = GetValueAt(dom, kVersion, "name")) name_ = com::Bstr(*name);
    if (const auto uuid = GetValueAt(dom, kCategory, "busCategory")) {
        bc_ = String2BC(*uuid).value_or(bcUnknown);
    }
    if (const auto language = GetValueAt(dom, kLanguage, "languageId")) {
        languageid_ = com::ToLong(*language).value_or(languageid_);
    }
    return Document::ReadBack(dom, result);
}

}  // namespace zel
