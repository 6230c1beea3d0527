#include "XMLFDTChannelParameter.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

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

CXMLFDTHartChannelParameter::CXMLFDTHartChannelParameter() : ChannelParameter(kHart) {}

CXMLFDTZelcomChannelParameter::CXMLFDTZelcomChannelParameter() : ChannelParameter(kZelcom) {}

CXMLFDTFFChannelParameter::CXMLFDTFFChannelParameter() : ChannelParameter(kFF) {}

CXMLFDTPBDPV1ChannelParameter::CXMLFDTPBDPV1ChannelParameter() : ChannelParameter(kPBDPV1) {}

HRESULT CXMLFDTPBDPV1ChannelParameter::SetPBDP(LONG bitPosition, LONG bitLength, unsigned char api,
                                               unsigned char slotNumber, unsigned char Index) {
    bitPosition_ = static_cast<ULONG>(bitPosition);
    bitLength_ = static_cast<ULONG>(bitLength);
    api_ = api;
    slotNumber_ = slotNumber;
    index_ = Index;
    return S_OK;
}

HRESULT CXMLFDTPBDPV1ChannelParameter::Render(const xml::Document& dom, BSTR* xml) {
    const auto put = [&](std::string_view element, std::string_view name, auto number) {
        return PutTypedNodeValue(GetNodeByName(dom, element), name, com::Variant(number));
    };
    const bool written =
        put("DpAddress", "bitPosition", bitPosition_) &&
        put("DpAddress", "bitLength", bitLength_) && put("DpV1Address", "api", api_) &&
        put("DpV1Address", "slotNumber", slotNumber_) && put("DpV1Address", "index", index_);
    return written ? ChannelParameter::Render(dom, xml) : E_FAIL;
}

}  // namespace zel
