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

CXMLFDTHartChannelParameter::CXMLFDTHartChannelParameter() : ChannelParameter(kHart) {}

CXMLFDTZelcomChannelParameter::CXMLFDTZelcomChannelParameter() : ChannelParameter(kZelcom) {}

CXMLFDTFFChannelParameter::CXMLFDTFFChannelParameter() : ChannelParameter(kFF) {}

CXMLFDTPBDPV1ChannelParameter::CXMLFDTPBDPV1ChannelParameter() : ChannelParameter(kPBDPV1) {}

HRESULT CXMLFDTPBDPV1ChannelParameter::SetPBDP(LONG bitPosition, LONG bitLength, unsigned char api,
                                               unsigned char slotNumber, unsigned char Index) {
    addresses_ = {.bitPosition = static_cast<ULONG>(bitPosition),
                  .bitLength = static_cast<ULONG>(bitLength),
                  .api = api,
                  .slotNumber = slotNumber,
                  .index = Index};
    return S_OK;
}

HRESULT CXMLFDTPBDPV1ChannelParameter::Render(const xml::Document& dom, BSTR* xml) {
    const auto put = [&](std::string_view element, std::string_view name, auto number) {
        return PutTypedNodeValue(GetNodeByName(dom, element), name, com::Variant(number));
    };
    if (addresses_) {
        const Addresses& at = *addresses_;
        const bool all = put("DpAddress", "bitPosition", at.bitPosition) &&
                         put("DpAddress", "bitLength", at.bitLength) &&
                         put("DpV1Address", "api", at.api) &&
                         put("DpV1Address", "slotNumber", at.slotNumber) &&
                         put("DpV1Address", "index", at.index);
        if (!all) return E_FAIL;
    }
    return ChannelParameter::Render(dom, xml);
}

HRESULT CXMLFDTPBDPV1ChannelParameter::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const HRESULT read = ChannelParameter::ReadBack(dom, result);
    if (read == S_OK && *result == VARIANT_TRUE) addresses_.reset();
    return read;
}

}  // namespace zel
