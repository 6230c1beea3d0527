#include "XMLBtmInit.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {
    {"", "x-schema:BtmInitSchema.xml"}, kBtmPrefix, kFdtPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLBtmInit",
    .initEnding = kInAssignment,
    .loadClearsResult = true,
    .loadFaultText = "XMLFDTHartChannel:LoadXML(",
    .prefixes = kPrefixes,
};

constexpr std::string_view kType = "btm:BtmBlockType";
constexpr std::string_view kVersion = "fdt:VersionInformation";
constexpr std::string_view kCategory = "fdt:BusCategories/fdt:BusCategory";
constexpr std::string_view kLanguage = "fdt:SupportedLanguages/fdt:LanguageId";

std::string At(std::string_view path) {
    return std::string(kType).append("/").append(path);
}

}  // namespace

CXMLBtmInit::CXMLBtmInit() : Document(kTraits) {}

HRESULT CXMLBtmInit::Get(BSTR* name, BSTR* bc, BSTR* bcname, LONG* languageid) {
    if (com::AnyNull(name, bc, bcname, languageid)) return E_POINTER;
    return com::ResultOf([&] {
        *name = name_->copy();
        *bc = bc_->copy();
        *bcname = bcname_->copy();
        *languageid = *languageid_;
        return S_OK;
    });
}

// The values are written at once, each where the schemas let it stand if the text lacks its place.
// A text without the block type has no place for them.
HRESULT CXMLBtmInit::Set(BSTR name, BSTR bc, BSTR bcname, LONG languageid) {
    if (!IsWritableText(com::TextOf(name)) || !IsUuid(com::TextOf(bc)) ||
        !IsWritableText(com::TextOf(bcname))) {
        return E_FAIL;
    }
    // Unguarded, as Get is: a fault gives its result code.
    return com::ResultOf([&] {
        const xml::Document dom = Dom();
        return dom ? Edited(nullptr, E_FAIL,
                            [&] { return Write(dom, name, bc, bcname, languageid); })
                   : E_FAIL;
    });
}

HRESULT CXMLBtmInit::Write(const xml::Document& dom, BSTR name, BSTR bc, BSTR bcname,
                           LONG languageid) {
    const auto put = [&](const xml::Node& element, std::string_view attribute,
                         const xml::Value& value) {
        return element && PlaceAttribute(element, attribute, kPrefixes) &&
               PutNodeValueIfPresent(element, attribute, value);
    };
    const xml::Node version = PlaceElement(dom, kType, kVersion, kPrefixes);
    const xml::Node language = PlaceElement(dom, kType, kLanguage, kPrefixes);
    const xml::Node category = PlaceElement(dom, kType, kCategory, kPrefixes);
    if (!put(version, "name", name) || !language ||
        !PutNumber(language, "languageId", languageid) || !put(category, "busCategory", bc) ||
        !put(category, "busCategoryName", bcname)) {
        return E_FAIL;
    }
    name_ = com::Bstr(name);
    bc_ = com::Bstr(bc);
    bcname_ = com::Bstr(bcname);
    languageid_ = languageid;
    return S_OK;
}

// What the text lacks reads as nothing. A language that is no 32-bit integer, which the schema
// refuses as well, refuses the text, rather than be read as the number that it begins with.
HRESULT CXMLBtmInit::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const auto text = [&](std::string_view path, std::string_view name) {
        return com::Bstr(GetValueAt(dom, At(path), name).value_or(""));
    };
    const auto language = GetValueAt(dom, At(kLanguage), "languageId");
    if (language && !IsI4(*language)) {
        return Refused(dom, "The languageId \"" + *language + "\" is no 32-bit integer.");
    }
    name_ = text(kVersion, "name");
    bc_ = text(kCategory, "busCategory");
    bcname_ = text(kCategory, "busCategoryName");
    languageid_ = language ? NodeValue2Long(*language) : 0;
    return Document::ReadBack(dom, result);
}

}  // namespace zel
