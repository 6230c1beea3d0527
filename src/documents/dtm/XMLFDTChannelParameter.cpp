#include "XMLFDTChannelParameter.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {
    {"", "x-schema:FDTHARTChannelParameterSchema.xml"},
    {"", "x-schema:FDTZelcomChannelParameterSchema.xml"},
    {"", "x-schema:FDTProfibusChannelParameterSchema.xml"},
    {"", "x-schema:FdtFFChannelParameterSchema.xml"},
    kFdtPrefix,
};

// These catch-all texts have a blank before their points.
constexpr DocumentTraits TraitsOf(
    std::string_view className, const char* loadFaultText,
    std::string_view initEnding = " ... exception in XMLObject assignment ") {
    return {
        .className = className,
        .ending = " ... ",
        .initEnding = initEnding,
        .getXMLWithoutDom = WithoutDom::Fail,
        .loadClearsResult = true,
        .loadFault = LoadFault::Throw,
        .loadFaultText = loadFaultText,
        .prefixes = kPrefixes,
    };
}

constexpr DocumentTraits kHart = TraitsOf(
    "CXMLFDTHartChannelParameter", "GENERIC EXCEPTION : CXMLFDTHartChannelParameter::LoadXML ... ");
constexpr DocumentTraits kZelcom =
    TraitsOf("CXMLFDTZelcomChannelParameter",
             "GENERIC EXCEPTION : CXMLFDTZelcomChannelParameter::LoadXML ... ");
constexpr DocumentTraits kFF =
    TraitsOf("CXMLFDTFFChannelParameter",
             "GENERIC EXCEPTION : CXMLFDTFFChannelParameter::LoadXML ... ", kInAssignment);
constexpr DocumentTraits kPBDPV1 =
    TraitsOf("CXMLFDTPBDPV1ChannelParameter",
             "GENERIC EXCEPTION : CXMLFDTPBDPV1ChannelParameter::LoadXML ... ");

}  // namespace

CXMLFDTHartChannelParameter::CXMLFDTHartChannelParameter()
    : ChannelParameter(kHart, "byteLength") {}

CXMLFDTZelcomChannelParameter::CXMLFDTZelcomChannelParameter()
    : ChannelParameter(kZelcom, "byteLength") {}

CXMLFDTFFChannelParameter::CXMLFDTFFChannelParameter() : ChannelParameter(kFF, "number") {}

CXMLFDTPBDPV1ChannelParameter::CXMLFDTPBDPV1ChannelParameter()
    : ChannelParameter(kPBDPV1, "number") {}

// The addresses are written into the DOM itself, so a text that could not take them is found here.
HRESULT CXMLFDTPBDPV1ChannelParameter::SetPBDP(LONG bitPosition, LONG bitLength, unsigned char api,
                                               unsigned char slotNumber, unsigned char Index) {
    return com::ResultOf([&] {
        const Addresses at = {.bitPosition = static_cast<ULONG>(bitPosition),
                              .bitLength = static_cast<ULONG>(bitLength),
                              .api = api,
                              .slotNumber = slotNumber,
                              .index = Index};
        if (const xml::Document dom = Dom()) {
            const xml::Edit trial(dom);
            xml::Edit check(dom);
            if (!Write(dom, at) || check.Keep()) return E_FAIL;
        }
        addresses_ = at;
        return S_OK;
    });
}

HRESULT CXMLFDTPBDPV1ChannelParameter::Render(const xml::Document& dom, BSTR* xml) {
    if (addresses_ && !Write(dom, *addresses_)) return E_FAIL;
    return ChannelParameter::Render(dom, xml);
}

HRESULT CXMLFDTPBDPV1ChannelParameter::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const HRESULT read = ChannelParameter::ReadBack(dom, result);
    if (read == S_OK && *result == VARIANT_TRUE) addresses_.reset();
    return read;
}

bool CXMLFDTPBDPV1ChannelParameter::Write(const xml::Document& dom, const Addresses& at) {
    const xml::Node channel = GetNodeByName(dom, "FDTChannel");
    if (!channel) return false;
    const auto element = [&](std::string_view name) {
        const xml::Node present = GetNodeByName(dom, name);
        return present ? present : channel.InsertDeclared(name);
    };
    const auto put = [](const xml::Node& address, std::string_view name, auto number) {
        const xml::Node attribute = PlaceAttribute(address, name, {});
        return attribute && attribute.SetText(number);
    };
    const xml::Node dp = element("DpAddress");
    const xml::Node dpV1 = element("DpV1Address");
    return dp && dpV1 && put(dp, "bitPosition", at.bitPosition) &&
           put(dp, "bitLength", at.bitLength) && put(dpV1, "api", at.api) &&
           put(dpV1, "slotNumber", at.slotNumber) && put(dpV1, "index", at.index);
}

}  // namespace zel
