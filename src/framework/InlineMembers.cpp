// Members of the framework's classes that ZELFDTXML and ZelFDTModem2 compile and export as well.
#include "DTMBO.h"
#include "DevCmd.h"

namespace ZelFDT {

ZEL_EXPORT DTMErrorDescription::DTMErrorDescription()
    : number(0), category(6), previousCategory(6) {}

ZEL_EXPORT DeviceStatusInfo::DeviceStatusInfo() : visible(1), row(0), column(0), mask(0) {}

ZEL_EXPORT void DevCmdZelcom::setreplylength(LONG length) {
    DevCmd::setreplylength(length);
}

ZEL_EXPORT void DevCmdZelcom::setdelay(int milliseconds) {
    DevCmd::setdelay(milliseconds);
    DevCmd::setrwdelay(milliseconds);
}

ZEL_EXPORT HRESULT DTMBO::IZelFDT_SetDDBinPath(BSTR) {
    return E_NOTIMPL;
}

ZEL_EXPORT com::Bstr DTMBO::GetFFDevTag() {
    return com::Bstr("");
}

ZEL_EXPORT com::Bstr DTMBO::GetDevTagFromSubdeviceString(std::string&) {
    return com::Bstr("");
}

ZEL_EXPORT bool DTMBO::GetFFDeviceFromDevTag(com::Bstr&, com::Bstr&, com::Bstr&, com::Bstr&, ULONG&,
                                             WORD&, BYTE&, BYTE&, BYTE&) {
    return false;
}

ZEL_EXPORT LONG DTMBO::GetDTHandleFromDevTag(com::Bstr&, ULONG*, WORD*, BYTE*, BYTE*, BYTE*) {
    return 0;
}

ZEL_EXPORT bool DTMBO::GetAllVFDHandles(LONG, Handles&, Handles&, Texts*, Texts*) {
    return false;
}

ZEL_EXPORT bool DTMBO::GetAllFBlockHandles(LONG, const char*, Handles&, Texts*, Texts*, Texts*,
                                           Texts*, std::vector<LONG>*) {
    return false;
}

ZEL_EXPORT bool DTMBO::GetSystemMgmDir(LONG, const char*) {
    return false;
}

ZEL_EXPORT bool DTMBO::GetNetworkMgmDir(LONG, const char*) {
    return false;
}

ZEL_EXPORT std::string DTMBO::GetSystemVfdTag() {
    return {};
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature is exported.
ZEL_EXPORT bool DTMBO::GetSuppBTMProtocols(BSTR, Handles, Texts&) {
    return false;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature is exported.
ZEL_EXPORT bool DTMBO::GetVfdTagFromProtocolID(LONG, com::Bstr, com::Bstr&) {
    return false;
}

ZEL_EXPORT LONG DTMBO::GetDDEngineDevHandle() {
    return 0;
}

ZEL_EXPORT LONG DTMBO::GetDDEngineNDTHandles() {
    return 0;
}

ZEL_EXPORT InheritState DTMBO::DownloadBehInheritance() {
    return inheritNone;
}

ZEL_EXPORT InheritState DTMBO::SecurityInheritance() {
    return inheritNone;
}

ZEL_EXPORT InheritState DTMBO::UploadBehInheritance() {
    return inheritNone;
}

ZEL_EXPORT DownloadBehaviour DTMBO::InitialDownloadBehaviour() {
    return downloadAlways;
}

ZEL_EXPORT UploadBehaviour DTMBO::InitialUploadBehaviour() {
    return uploadAlways;
}

}  // namespace ZelFDT
