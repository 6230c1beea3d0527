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

constexpr std::string_view kType = "FDT/fdt:DtmDeviceType";
constexpr std::string_view kVersion = "fdt:VersionInformation";
constexpr std::string_view kCategory = "fdt:BusCategories/fdt:BusCategory";
constexpr std::string_view kLanguage = "fdt:SupportedLanguages/fdt:LanguageId";

std::string At(std::string_view path) {
    return std::string(kType).append("/").append(path);
}

}  // namespace

CXMLDtmInit::CXMLDtmInit() : DualDocument(kTraits) {}

HRESULT CXMLDtmInit::Get(BSTR* name, BusCategory* bc, LONG* languageid) {
    if (com::AnyNull(name, bc, languageid)) return E_POINTER;
    return Guard("Get", [&] {
        *name = name_->copy();
        *bc = *bc_;
        *languageid = *languageid_;
        return S_OK;
    });
}

// The values are written at once, each where the schemas let it stand if the text lacks its place.
// A category without a protocol leaves the one that the text holds, and a UUID that already names
// the category stays as it is written.
HRESULT CXMLDtmInit::Set(BSTR name, BusCategory bc, LONG languageid) {
    return WithDom("Set", [&](const xml::Document& dom) {
        if (!IsWritableText(com::TextOf(name))) return E_FAIL;
        const xml::Node version = PlaceElement(dom, kType, kVersion, kPrefixes);
        const xml::Node language = PlaceElement(dom, kType, kLanguage, kPrefixes);
        if (!version || !version.TryAdd("name", name) || !language ||
            !PutNumber(language, "languageId", languageid)) {
            return E_FAIL;
        }
        const std::string_view uuid = BC2UUid(bc);
        if (UUid2BC(uuid) == bc && *bc_ != bc) {
            const xml::Node category = PlaceElement(dom, kType, kCategory, kPrefixes);
            if (!category || !category.TryAdd("busCategory", uuid)) return E_FAIL;
            bc_ = bc;
        }
        name_ = com::Bstr(name);
        languageid_ = languageid;
        return S_OK;
    });
}

HRESULT CXMLDtmInit::GetDtmDeviceTypeIDs(VARIANT* manufacturerId, VARIANT* deviceTypeId,
                                         VARIANT* subDeviceType) {
    return GetDtmDeviceType(Dom(), manufacturerId, deviceTypeId, subDeviceType);
}

// What the text lacks reads as nothing, and a category that is not known as none. A language that
// is no 32-bit integer, which the schema refuses as well, refuses the text.
HRESULT CXMLDtmInit::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const auto language = GetValueAt(dom, At(kLanguage), "languageId");
    if (language && !IsI4(*language)) {
        return Refused(dom, "The languageId \"" + *language + "\" is no 32-bit integer.");
    }
    const auto name = GetValueAt(dom, At(kVersion), "name");
    const auto uuid = GetValueAt(dom, At(kCategory), "busCategory");
    name_ = name ? com::Bstr(*name) : com::Bstr();
    bc_ = uuid ? String2BC(*uuid).value_or(bcUnknown) : bcUnknown;
    languageid_ = language ? Variant2Long(*language) : 0;
    return Document::ReadBack(dom, result);
}

}  // namespace zel
