#include "Zelcommodem.h"

#include <iomanip>
#include <sstream>

#include "Date.h"
#include "ZELFDTMODEM.h"
#include "ZelcomChannel.h"

namespace zel {
namespace {

constexpr const char* kVendor = "Zel";
constexpr LONG kConfigureModem = 56;

// By the descriptionid of the device parameters.
constexpr Named<LONG> kTexts[] = {{1, "Serial port"}, {2, "Pause after each write"}};
constexpr ZelFDT::ResourceManager kResourceManager(kTexts);

DATE BuildTime() {
    constexpr DATE kNewYear2002 = 37257;
    std::istringstream compiled(__DATE__ " " __TIME__);
    compiled.imbue(std::locale::classic());
    std::tm time{};
    // The day is padded with a blank.
    compiled >> std::get_time(&time, "%b") >> time.tm_mday >> std::get_time(&time, " %Y %T");
    std::ostringstream iso;
    iso.imbue(std::locale::classic());
    iso << std::put_time(&time, "%Y-%m-%dT%H:%M:%S");
    return ParseDate(compiled ? iso.str() : "", DateForm::DateTime).value_or(kNewYear2002);
}

}  // namespace

Zelcommodem::Zelcommodem(PortHardware hardware) : hardware_(std::move(hardware)) {
    resourceDlls_.Attach(kResourceManager);
}

HRESULT Zelcommodem::FinalConstruct() {
    // Without the window, the framework does at once what it would defer.
    com::ResultOf([&] {
        window_.emplace("Zelcommodem", std::bind_front(&Zelcommodem::ProcessWindowMessage, this));
        return S_OK;
    });
    return OnFinalConstruct();
}

void Zelcommodem::FinalRelease() {
    window_.reset();
    OnFinalRelease();
}

os::MessageResult Zelcommodem::ProcessWindowMessage(const os::Message& message) {
    if (TakesDown(message)) return 0;
    std::intptr_t (DTMBO::*handler)(const os::Message&, bool&) = nullptr;
    switch (message.id) {
        case os::kTimerMessage: handler = &DTMBO::OnDTMBOTimer; break;
        case ZelFDT::WM_DTMBO_CLOSEPO: handler = &DTMBO::OnDTMBOClosePO; break;
        case ZelFDT::WM_DTMBO_DISCONNECT: handler = &DTMBO::OnDTMBODisconnect; break;
        case ZelFDT::WM_DTMBO_SINGLEDATAACCESSLIST: handler = &DTMBO::OnSingleDataAccessList; break;
        default: return std::nullopt;
    }
    const auto self = GetDtm();
    bool handled = true;
    const std::intptr_t result = (bo().*handler)(message, handled);
    return handled ? os::MessageResult(result) : std::nullopt;
}

bool Zelcommodem::LoadResourceString(LONG id, std::string& text) {
    return GetResourceManager().LoadStringA(id, text);
}

CLSID Zelcommodem::GetCLSID() {
    return CLSID_Zelcommodem;
}

const ZelFDT::ResourceManager& Zelcommodem::GetResourceManager() {
    return kResourceManager;
}

HRESULT Zelcommodem::OnDTMBOInit() {
    IsCommDTM(true);
    return S_OK;
}

void Zelcommodem::OnDTMBOGetVersionInformation(ZelFDT::DtmVersionInfo& info) {
    info = {.date = BuildTime(),
            .deviceTypeName = "Serial Modem",
            .version = "V2.0.2 (Release)",
            .vendor = kVendor,
            .manufacturer = kVendor};
}

std::string Zelcommodem::OnDTMBOGetActiveXProgId(LONG functionId) {
    return functionId == kConfigureModem ? "ZelFDTOCX212.EditParamGroup.1" : "";
}

bool Zelcommodem::OnDTMBOGetFunctions(ZelFDT::FunctionList* list) {
    if (!list) return false;
    list->groups.push_back({.offline = true,
                            .online = true,
                            .parent = "/",
                            .name = "Configuration",
                            .label = "Configuration",
                            .help = "",
                            .applicationId = fdtConfiguration});
    list->functions.push_back({.offline = true,
                               .online = true,
                               .name = "Configure Modem",
                               .group = "Configuration",
                               .label = "Configure Modem",
                               .help = "",
                               .id = kConfigureModem,
                               .applicationIds = fdtConfiguration,
                               .hasGui = true,
                               .icon = iconConfiguration,
                               .enabled = true});
    return true;
}

bool Zelcommodem::OnDTMBOMakeChannel(ZelFDT::DTMBOChannel*& channel,
                                     com::ComPtr<IFdtChannel>& fdtChannel) {
    return SUCCEEDED(com::ResultOf([&] {
        const auto made = com::Create<ZelcomChannel>(hardware_);
        channel = made.get();
        fdtChannel = made.get();
        return S_OK;
    }));
}

bool Zelcommodem::OnDTMBOGetDeviceStatusLayout(short& rows, short& columns, short& summary,
                                               short& style) {
    rows = columns = style = 0;
    summary = -1;
    return true;
}

}  // namespace zel
