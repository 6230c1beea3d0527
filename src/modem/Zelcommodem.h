/*
 * Declares a COM class assembled from many interface parts around one private base, DTMBO, which
 * bo() hands out as a reference. The Interfaces table decides which interfaces a client can query
 * for, and the OnDTMBO overrides supply the answers that are particular to this DTM. com::Instance
 * adds IUnknown and drives the lifetime: constructor, FinalConstruct, use, then DeferFinalRelease,
 * FinalRelease and deletion.
 */
#pragma once

#include <optional>

#include "FdtParts.h"
#include "FrameworkParts.h"
#include "Object.h"
#include "SerialPort.h"

namespace zel {

// The communication DTM "Serial Modem". Its behaviour is the framework's; it adds its identity, its
// description files, its one function and its channel.
class Zelcommodem : public DtmPart,
                    public DtmInformationPart,
                    public DtmActiveXInformationPart,
                    public DtmParameterPart,
                    public DtmZelDebugPart,
                    public DtmZelBOPart,
                    public ZelFDTPart,
                    public FdtEventsPart,
                    public DtmChannelPart,
                    public FdtCommunicationEventsPart,
                    public DtmDocumentationPart,
                    public DtmOnlineDiagnosisPart,
                    public DtmDiagnosisPart,
                    public PersistStreamInitPart,
                    public DtmImportExportPart,
                    public DtmSingleDeviceDataAccessPart,
                    public DtmSingleInstanceDataAccessPart,
                    private ZelFDT::DTMBO {
public:
    using Interfaces =
        com::Answers<IDtmInformation, IDtmActiveXInformation, IDtm, com::Through<IDispatch, IDtm>,
                     IDtmParameter, IDtmZelDebug, IDtmZelBO, IZelFDT, IFdtEvents, IDtmChannel,
                     IFdtCommunicationEvents, IDtmDocumentation, IDtmOnlineDiagnosis, IDtmDiagnosis,
                     IPersistStreamInit, IDtmImportExport, IDtmSingleDeviceDataAccess,
                     IDtmSingleInstanceDataAccess>;

    // The default argument is what lets a class factory create the object, since
    // com::CreateForClient passes no constructor arguments. com::Create can pass other hardware.
    explicit Zelcommodem(PortHardware hardware = {});
    HRESULT FinalConstruct();
    // Also runs after a failed FinalConstruct, because Instance::New then drops its only
    // reference, so it can meet a half-built object.
    void FinalRelease();
    bool DeferFinalRelease(std::function<void()> finish) {
        // GetMsgWindow gives null here if window_ is empty, as it may be after a failed
        // FinalConstruct.
        return DeferRelease(GetMsgWindow(), std::move(finish));
    }

private:
    os::MessageResult ProcessWindowMessage(const os::Message& message);
    // DTMBO is a private base, so the conversion to it compiles only with access from inside this
    // class.
    DTMBO& bo() override { return *this; }

    // A plain cast to IUnknown would be ambiguous with so many interface bases; Identity goes
    // through the first one listed, IDtmInformation. The result counts a reference, so storing it
    // within this object would keep the object alive for good.
    com::ComPtr<IUnknown> GetDtm() override { return Interfaces::Identity(this); }
    bool LoadResourceString(LONG id, std::string& text) override;
    const os::MessageWindow* GetMsgWindow() override { return window_ ? &*window_ : nullptr; }
    const com::Server& GetAtlModule() override { return com::ThisServer(); }
    CLSID GetCLSID() override;
    const ZelFDT::ResourceManager& GetResourceManager() override;
    const ZelFDT::DTMResourceDLLList& GetResourceDLLList() override { return resourceDlls_; }

    HRESULT OnDTMBOInit() override;
    std::string OnDTMBOGetChannelId() override { return "COM"; }
    std::string OnDTMBOGetDtmInformationFile() override {
        return "Zelcommodem\\ZelcommodemDtmInformation.xml";
    }
    std::string OnDTMBOGetDocumentationFile() override {
        return "Zelcommodem\\Zelcommodemdocumentation.xml";
    }
    std::string OnDTMBOGetDtmParameterFile() override {
        return "Zelcommodem\\ZelcommodemDtmParameter.xml";
    }
    std::string OnDTMBOGetDevParameterFile() override {
        return "Zelcommodem\\Zelcommodemdevparameter.xml";
    }
    std::string OnDTMBOGetNavigationFile() override {
        return "zelcommodem\\zelcommodemnavigation.xml";
    }
    void OnDTMBOGetVersionInformation(ZelFDT::DtmVersionInfo& info) override;
    std::string OnDTMBOGetActiveXProgId(LONG functionId) override;
    bool OnDTMBOGetFunctions(ZelFDT::FunctionList* list) override;
    // The two results differ in ownership: fdtChannel holds a COM reference, while channel is a
    // bare pointer that counts none.
    bool OnDTMBOMakeChannel(ZelFDT::DTMBOChannel*& channel,
                            com::ComPtr<IFdtChannel>& fdtChannel) override;
    bool OnDTMBOGetDeviceStatusLayout(short& rows, short& columns, short& summary,
                                      short& style) override;

    PortHardware hardware_;
    // Members are destroyed in reverse order, so the window goes before hardware_.
    std::optional<os::MessageWindow> window_;
    ZelFDT::DTMResourceDLLList resourceDlls_;
};

}  // namespace zel
