#include "XMLFDTUserInformation.h"

#include <array>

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

// The record is written at once, so that the text holds what Get gives: a level or a flag that has
// no text of its own reads as the one written for it.
HRESULT CXMLFDTUserInformation::Set(FDTUserInformation* userinfo) {
    if (!userinfo) return E_POINTER;
    return WithDom("Set", [&](const xml::Document& dom) {
        const xml::Node user = GetNodeByName(dom, kUser);
        const auto put = [&](std::string_view name, std::string_view text) {
            return user && user.Attribute(name) && PutNodeValueIfPresent(user, name, text);
        };
        const std::string_view level = UserLevel2String(userinfo->userLevel);
        const std::string_view oemService = VariantBool2String(userinfo->oemService);
        const std::string_view administrator = VariantBool2String(userinfo->administrator);
        if (!put("userLevel", level) || !put("oemService", oemService) ||
            !put("administrator", administrator)) {
            return E_FAIL;
        }
        userinfo_ = {String2UserLevel(level), Variant2Bool(oemService),
                     Variant2Bool(administrator)};
        return S_OK;
    });
}

HRESULT CXMLFDTUserInformation::Get(FDTUserInformation* userinfo) {
    if (!userinfo) return E_POINTER;
    *userinfo = *userinfo_;
    return S_OK;
}

// A text that lacks the level or a right, or whose right is no number, is refused whole, and the
// record stays as it was.
HRESULT CXMLFDTUserInformation::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    *result = VARIANT_FALSE;
    const xml::Node user = GetNodeByName(dom, kUser);
    if (!user) return Refused(dom, "The text has no FDT/FDTUserInformation.");
    std::array<std::string, 3> texts;
    const std::array<std::string_view, 3> names = {"userLevel", "oemService", "administrator"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto text = GetNodeValue(user, names[i]);
        if (!text) return Refused(dom, "FDTUserInformation has no " + std::string(names[i]) + ".");
        if (i > 0 && !com::ToLong(*text)) {
            return Refused(dom, "The " + std::string(names[i]) + " \"" + *text +
                                    "\" of FDTUserInformation is no number.");
        }
        texts[i] = std::move(*text);
    }
    userinfo_ = {String2UserLevel(texts[0]), Variant2Bool(texts[1]), Variant2Bool(texts[2])};
    return Document::ReadBack(dom, result);
}

}  // namespace zel
