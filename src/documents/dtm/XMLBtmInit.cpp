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

constexpr std::string_view kVersion = "btm:BtmBlockType/fdt:VersionInformation";
constexpr std::string_view kCategory = "btm:BtmBlockType/fdt:BusCategories/fdt:BusCategory";
constexpr std::string_view kLanguage = "btm:BtmBlockType/fdt:SupportedLanguages/fdt:LanguageId";

}  // namespace

CXMLBtmInit::CXMLBtmInit() : Document(kTraits) {}

HRESULT CXMLBtmInit::Get(BSTR* name, BSTR* bc, BSTR* bcname, LONG* languageid) {
    if (com::AnyNull(name, bc, bcname, languageid)) return E_POINTER;
    return com::ResultOf([&] {
        *name = name_.copy();
        *bc = bc_.copy();
        *bcname = bcname_.copy();
        *languageid = languageid_;
        return S_OK;
    });
}

HRESULT CXMLBtmInit::Set(BSTR name, BSTR bc, BSTR bcname, LONG languageid) {
    return com::ResultOf([&] {
        if (!IsWritableText(com::TextOf(name)) || !IsUuid(com::TextOf(bc)) ||
            !IsWritableText(com::TextOf(bcname))) {
            return E_FAIL;
        }
        name_ = com::Bstr(name);
        bc_ = com::Bstr(bc);
        bcname_ = com::Bstr(bcname);
        languageid_ = languageid;
        return S_OK;
    });
}

// The text is handed out even when a value is refused.
HRESULT CXMLBtmInit::Render(const xml::Document& dom, BSTR* xml) {
    HRESULT written = S_OK;
    const auto put = [&](std::string_view path, std::string_view name, const xml::Value& value) {
        const xml::Node element = GetNodeByName(dom, path);
        if (element && !PutNodeValueIfPresent(element, name, value)) written = E_FAIL;
    };
    put(kVersion, "name", name_.get());
    put(kCategory, "busCategory", bc_.get());
    put(kCategory, "busCategoryName", bcname_.get());
    put(kLanguage, "languageId", languageid_);
    Document::Render(dom, xml);
    return written;
}

HRESULT CXMLBtmInit::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    if (const auto text = GetValueAt(dom, kVersion, "name")) name_ = com::Bstr(*text);
    if (const auto text = GetValueAt(dom, kCategory, "busCategory")) bc_ = com::Bstr(*text);
    if (const auto text = GetValueAt(dom, kCategory, "busCategoryName")) bcname_ = com::Bstr(*text);
    if (const auto text = GetValueAt(dom, kLanguage, "languageId")) {
        languageid_ = NodeValue2Long(*text);
    }
    return Document::ReadBack(dom, result);
}

}  // namespace zel
