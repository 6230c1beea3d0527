#include "XMLFDTUserInformation.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:FDTUserInformationSchema.xml"}};

constexpr DocumentTraits kTraits = {
    .className = "CXMLFDTUserInformation",
    .ending = kTwoBlanks,
    .getXMLWithoutDom = WithoutDom::Fail,
    .loadFaultText = "XMLFDTuserInformation:LoadXML(",
    .prefixes = kPrefixes,
};

constexpr std::string_view kUser = "FDT/FDTUserInformation";

}  // namespace

CXMLFDTUserInformation::CXMLFDTUserInformation() : PlainDocument(kTraits) {}

HRESULT CXMLFDTUserInformation::Set(FDTUserInformation* userinfo) {
    if (!userinfo) return E_POINTER;
    userinfo_ = *userinfo;
    return S_OK;
}

HRESULT CXMLFDTUserInformation::Get(FDTUserInformation* userinfo) {
    if (!userinfo) return E_POINTER;
    *userinfo = userinfo_;
    return S_OK;
}

HRESULT CXMLFDTUserInformation::Render(const xml::Document& dom, BSTR* xml) {
    const xml::Node user = GetNodeByName(dom, kUser);
    const auto put = [&](std::string_view name, std::string_view text) {
        return !user || PutNodeValueIfPresent(user, name, text);
    };
    const bool written = put("userLevel", UserLevel2String(userinfo_.userLevel)) &&
                         put("oemService", VariantBool2String(userinfo_.oemService)) &&
                         put("administrator", VariantBool2String(userinfo_.administrator));
    return written ? Document::Render(dom, xml) : E_FAIL;
}

// A right that the text does not grant is withdrawn, even when the load fails for its lack.
HRESULT CXMLFDTUserInformation::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    *result = VARIANT_FALSE;
    const xml::Node user = GetNodeByName(dom, kUser);
    if (!user) return E_FAIL;
    const auto level = GetNodeValue(user, "userLevel");
    const auto oemService = GetNodeValue(user, "oemService");
    const auto administrator = GetNodeValue(user, "administrator");
    // A text without all three is refused whole.
    if (!level || !oemService || !administrator) return E_FAIL;
    userinfo_.userLevel = String2UserLevel(*level);
    userinfo_.oemService = Variant2Bool(*oemService);
    userinfo_.administrator = Variant2Bool(*administrator);
    return Document::ReadBack(dom, result);
}

}  // namespace zel
