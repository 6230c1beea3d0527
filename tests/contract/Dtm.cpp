// The documents in which a DTM describes itself, its device, its channels and its user.
#include "Contract.h"

namespace zel::contract {
namespace {

// A method without parameters.
template <class Interface>
Call SetClear() {
    return {"SetClear", false, [](const ComPtr<IXMLInfo>& document, Arguments&, VARIANT_BOOL*) {
                return document.As<Interface>()->SetClear();
            }};
}

Subject Information() {
    using I = IXMLDtmInformation;
    return {"DtmInformation",
            From(&IXMLManager::newXMLDtmInformation),
            {
                Method("Set", &I::Set),
                Method("InitSuppProtColl", &I::InitSuppProtColl),
                Method("AddSuppProtToColl", &I::AddSuppProtToColl),
                Method("SetNewDtmDeviceType", &I::SetNewDtmDeviceType),
            },
            {},
            {"FDT/DtmInfo/FDTVersion@major", "FDT/DtmInfo/FDTVersion@minor",
             "FDT/DtmInfo/VersionInformation@vendor"}};
}

Subject Init() {
    return {"DtmInit", From(&IXMLManager::newXMLDtmInit), {Method("Set", &IXMLDtmInit::Set)}};
}

// The channel references are an array of texts.
Call SetInit() {
    return {
        "SetInit", false,
        [](const ComPtr<IXMLInfo>& document, Arguments& arguments, VARIANT_BOOL*) {
            const BSTR tag = arguments.Text();
            const LONG address = arguments.Long();
            const BSTR dataSetState = arguments.Text();
            const BSTR storageState = arguments.Text();
            std::vector<std::optional<std::string>> channels;
            for (int i = arguments.Byte() % 3; i > 0; --i) {
                const BSTR channel = arguments.Text();
                channels.push_back(channel ? std::optional(com::TextOf(channel)) : std::nullopt);
            }
            SafeArray references = SafeArray::OfTexts(channels);
            return document.As<IXMLDtmParameter>()->SetInit(
                tag, address, dataSetState, storageState,
                channels.empty() ? nullptr : references.address());
        }};
}

Subject Parameter() {
    using I = IXMLDtmParameter;
    return {"DtmParameter",
            From(&IXMLManager::newXMLDtmParameter),
            {
                SetInit(),
                Method("SetExportedVariable", &I::SetExportedVariable),
                Method("SetDtmDeviceTypeIDs", &I::SetDtmDeviceTypeIDs),
            }};
}

Subject Protocols() {
    using I = IXMLDtmProtocols;
    return {"DtmProtocols",
            From(&IXMLManager::newXMLDtmProtocols),
            {
                SetClear<I>(),
                Method("SetProtocol", &I::SetProtocol),
                Method("SetProtocolString", &I::SetProtocolString),
            }};
}

Subject Topology(BusCategory category, std::string name) {
    using I = IXMLDtmTopology;
    return {"DtmTopology " + name,
            From(&IXMLManager::newXMLDtmTopology, category),
            {
                SetClear<I>(),
                Method("SetHARTDevice", &I::SetHARTDevice),
                Method("SetZelcomDevice", &I::SetZelcomDevice),
                Method("SetFFDevice", &I::SetFFDevice),
            }};
}

Subject BtmInit() {
    return {"BtmInit", From(&IXMLManager::newXMLBtmInit), {Method("Set", &IXMLBtmInit::Set)}};
}

// The record of a user.
Call SetUser() {
    return {"Set", false,
            [](const ComPtr<IXMLInfo>& document, Arguments& arguments, VARIANT_BOOL*) {
                FDTUserInformation user = {};
                user.userLevel = arguments.Next<FDTUserLevel>();
                user.oemService = arguments.Short();
                user.administrator = arguments.Short();
                return document.As<IXMLFDTUserInformation>()->Set(&user);
            }};
}

template <class Interface>
Subject Channel(std::string name, HRESULT (STDMETHODCALLTYPE IXMLManager::*factory)(Interface**)) {
    return {"ChannelParameter " + name, From(factory), {Method("Set", &Interface::Set)}};
}

Subject ProfibusChannel() {
    using I = IXMLFDTPBDPV1ChannelParameter;
    return {"ChannelParameter PROFIBUS DP-V1",
            From(&IXMLManager::newIXMLFDTPBDPV1ChannelParameter),
            {Method("Set", &I::Set), Method("SetPBDP", &I::SetPBDP)}};
}

const bool added = Add({
    Information(),
    Init(),
    Parameter(),
    Protocols(),
    Topology(bcZelCOM, "Zelcom"),
    Topology(bcHart, "HART"),
    Topology(bcFFH1, "FF H1"),
    Topology(bcFFHSE, "FF HSE"),
    BtmInit(),
    {"UserInformation", From(&IXMLManager::newXMLFDTUserInformation), {SetUser()}},
    Channel("HART", &IXMLManager::newIXMLFDTHartChannelParameter),
    Channel("Zelcom", &IXMLManager::newIXMLFDTZelcomChannelParameter),
    Channel("FF", &IXMLManager::newIXMLFDTFFChannelParameter),
    ProfibusChannel(),
});

}  // namespace
}  // namespace zel::contract
