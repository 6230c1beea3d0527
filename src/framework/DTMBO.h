#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Apartment.h"
#include "Bstr.h"
#include "DTMBOHook.h"
#include "DevParam.h"
#include "MessageWindow.h"
#include "Resources.h"
#include "Server.h"
#include "Unsupported.h"

namespace ZelFDT {

struct FDTTrace {
    enum flags : LONG { communication = 4 };
};

// The DTM routes these from its window to the handlers of its DTMBO.
inline constexpr unsigned WM_DTMBO_CLOSEPO = os::kUserMessage;
inline constexpr unsigned WM_DTMBO_DISCONNECT = os::kUserMessage + 1;
inline constexpr unsigned WM_DTMBO_SINGLEDATAACCESSLIST = os::kUserMessage + 2;

// The business object: the FDT behaviour of a DTM, which derives from it and forwards its COM
// methods here, on the DTM's own thread. No exception leaves them. A failure is reported as an
// error message, and the method answers false, or E_FAIL where it has no result flag.
class ZELFDT_API DTMBO : public Apartment, public DevCmdSet, public DTMBOHook, public Unsupported {
public:
    DTMBO();
    virtual ~DTMBO();

    // Fails without ZELFDTXML or without the device description.
    HRESULT OnFinalConstruct();
    void OnFinalRelease();
    void IsCommDTM(bool isCommDtm) { isCommDtm_ = isCommDtm; }

    std::intptr_t OnDTMBOTimer(const os::Message& message, bool& handled);
    std::intptr_t OnDTMBOClosePO(const os::Message& message, bool& handled);
    std::intptr_t OnDTMBODisconnect(const os::Message& message, bool& handled);
    std::intptr_t OnSingleDataAccessList(const os::Message& message, bool& handled);

    // For channels

    // The subDeviceType that the DTM was set up for. Any thread may ask.
    std::string subdevice() const;
    // Whether a channel has a connection.
    bool isonline() const;
    // From PrepareToRelease on, channels take no requests.
    bool released() const { return released_; }
    bool hasFrame() const { return static_cast<bool>(events_); }
    std::string systemTag() const { return systemTag_.text(); }
    IXMLManager* GetXMLManager() const { return manager_.get(); }
    // The whole DTM, for code that has to keep it alive while it calls out.
    virtual com::ComPtr<IUnknown> GetDtm() = 0;

    void ErrorMessage(std::string_view text);
    bool LogEnabled(FDTTrace::flags flags) const;
    void TraceMessage(FDTTrace::flags flags, std::string_view text);
    void ScanResponse(BSTR invokeId, BSTR response);

    // What the body throws becomes an error message and E_FAIL.
    HRESULT Run(const std::function<void()>& body);
    // The same for a method with a result flag, and for one that gives a text.
    HRESULT Answer(VARIANT_BOOL* result, const std::function<void()>& body);
    HRESULT Give(BSTR* result, const std::function<com::Bstr()>& body);

    // Life cycle

    HRESULT IDtm_Environment(BSTR systemTag, IUnknown* container, VARIANT_BOOL* result);
    HRESULT IDtm_InitNew(BSTR deviceType, VARIANT_BOOL* result);
    HRESULT IDtm_Config(BSTR userInfo, VARIANT_BOOL* result);
    HRESULT IDtm_SetCommunication(IFdtCommunication* communication, IFdtCommunicationEvents* events,
                                  VARIANT_BOOL* result);
    HRESULT IDtm_PrepareToRelease(VARIANT_BOOL* result);
    HRESULT IDtm_PrepareToReleaseCommunication(VARIANT_BOOL* result, bool atOnce, bool notify);
    HRESULT IDtm_ReleaseCommunication(VARIANT_BOOL* result);
    HRESULT IDtm_PrepareToDelete(VARIANT_BOOL* result);
    HRESULT IDtm_SetLanguage(LONG languageId, VARIANT_BOOL* result);
    HRESULT IDtm_PrivateDialogEnabled(VARIANT_BOOL enabled, VARIANT_BOOL* result);
    HRESULT IDtmChannel_GetChannels(IFdtChannelCollection** result);
    HRESULT IDtmZelDebug_get_logmask(LONG* mask);
    HRESULT IDtmZelDebug_put_logmask(LONG mask);
    HRESULT IDtmZelBO_TraceMessage(LONG flags, BSTR text);
    HRESULT IDtmZelBO_getLanguageId(LONG* result);
    HRESULT IDtmZelBO_GetUserInformation(BSTR* result);

    // Descriptions

    HRESULT IDtmInformation_GetInformation(BSTR* result);
    HRESULT IDtm_GetFunctions(BSTR operationPhase, BSTR* result);
    HRESULT IDtmActiveXInformation_GetActiveXGuid(BSTR functionCall, BSTR* result);
    HRESULT IDtmActiveXInformation_GetActiveXProgId(BSTR functionCall, BSTR* result);
    HRESULT IDtmDocumentation_GetDocumentation(BSTR functionCall, BSTR* result);
    HRESULT IDtmZelBO_getNavigationDocument(BSTR* result);
    HRESULT IDtmZelBO_GetDeviceStatusLayout(short* rows, short* columns, short* summary,
                                            short* style, VARIANT_BOOL* result);

    // Parameters. `all` takes in those that are not exported. `stored` says that the values come
    // from the frame's storage, so that they need no saving.

    HRESULT IDtmParameter_GetParameters(BSTR* result, bool all, bool withChannels);
    HRESULT IDtmParameter_SetParameters(BSTR parameters, VARIANT_BOOL* result, bool all,
                                        bool stored, bool notify);
    HRESULT IDtmZelBO_GetNParameters(LONG* result);
    HRESULT IDtmZelBO_GetParameterName(LONG index, BSTR* result);
    HRESULT IDtmZelBO_getParameterDescription(BSTR name, BSTR* result);
    HRESULT IDtmZelBO_GetParameterUnit(BSTR name, BSTR* result);
    HRESULT IDtmZelBO_getParameterValue(BSTR name, VARIANT* result);
    HRESULT IDtmZelBO_setParameterValue(BSTR name, VARIANT value, VARIANT_BOOL* result);
    HRESULT IDtmZelBO_getParameterAsString(BSTR name, BSTR* result);
    HRESULT IDtmZelBO_setParameterAsString(BSTR name, BSTR value, VARIANT_BOOL* result);
    HRESULT IDtmZelBO_getDefaultParameterValue(BSTR name, VARIANT* result);
    HRESULT IDtmZelBO_getDefaultParameterAsString(BSTR name, BSTR* result);

    // Persistence

    HRESULT IPersist_IsDirty();
    HRESULT IPersist_GetSizeMax(ULARGE_INTEGER* size);
    HRESULT IPersist_Load(IStream* stream);
    HRESULT IPersist_Save(IStream* stream, BOOL clearDirty);
    HRESULT IPersist_InitNew();
    HRESULT IDtmImportExport_Import(IUnknown* stream, VARIANT_BOOL* result);
    HRESULT IDtmImportExport_Export(IUnknown* stream, VARIANT_BOOL* result);

    // What the DTMs of fieldbus devices override. The defaults are in InlineMembers.cpp.

    struct t_hndlsDevice {
        LONG device = 0;
    };
    using Handles = std::vector<t_hndlsDevice>;
    using Texts = std::vector<std::string>;

    HRESULT IZelFDT_SetDDBinPath(BSTR);
    virtual com::Bstr GetFFDevTag();
    virtual com::Bstr GetDevTagFromSubdeviceString(std::string&);
    virtual bool GetFFDeviceFromDevTag(com::Bstr&, com::Bstr&, com::Bstr&, com::Bstr&, ULONG&,
                                       WORD&, BYTE&, BYTE&, BYTE&);
    virtual LONG GetDTHandleFromDevTag(com::Bstr&, ULONG*, WORD*, BYTE*, BYTE*, BYTE*);
    virtual bool GetAllVFDHandles(LONG, Handles&, Handles&, Texts*, Texts*);
    virtual bool GetAllFBlockHandles(LONG, const char*, Handles&, Texts*, Texts*, Texts*, Texts*,
                                     std::vector<LONG>*);
    virtual bool GetSystemMgmDir(LONG, const char*);
    virtual bool GetNetworkMgmDir(LONG, const char*);
    virtual std::string GetSystemVfdTag();
    virtual bool GetSuppBTMProtocols(BSTR, Handles, Texts&);
    virtual bool GetVfdTagFromProtocolID(LONG, com::Bstr, com::Bstr&);
    virtual LONG GetDDEngineDevHandle();
    virtual LONG GetDDEngineNDTHandles();
    virtual InheritState DownloadBehInheritance();
    virtual InheritState SecurityInheritance();
    virtual InheritState UploadBehInheritance();
    virtual DownloadBehaviour InitialDownloadBehaviour();
    virtual UploadBehaviour InitialUploadBehaviour();

    // What every DTM supplies

    virtual bool LoadResourceString(LONG id, std::string& text) = 0;
    // Null if the window could not be made.
    virtual const os::MessageWindow* GetMsgWindow() = 0;
    virtual const com::Server& GetAtlModule() = 0;
    virtual CLSID GetCLSID() = 0;
    virtual const ResourceManager& GetResourceManager() = 0;
    virtual const DTMResourceDLLList& GetResourceDLLList() = 0;

private:
    struct Channel {
        com::ComPtr<IFdtChannel> object;
        DTMBOChannel* part = nullptr;
    };
    // Checked values, which are taken over all together or not at all.
    using Changes = std::vector<std::pair<DevParam*, com::Variant>>;

    // False if the window will not get the message.
    bool Defer(unsigned message, std::uintptr_t wParam = 0);
    void FinishRelease();
    void FinishReleaseCommunication(bool notify);
    void AbortConnections();
    void SetSubdevice(std::string subdevice);

    void LoadFile(const std::string& file, const com::ComPtr<IXMLInfo>& document);
    FunctionList CurrentFunctions();
    std::string ActiveXProgId(BSTR functionCall);

    // Throws if there is none.
    DevParam& ParameterNamed(std::string_view name);
    std::string DescriptionOf(const DevParam& parameter);
    com::Bstr ParameterDocument(bool all, bool withChannels);
    void Apply(Changes changes, bool stored, bool notify);

    std::string Serialized();
    void Read(IStream* stream, bool stored);
    void Write(IStream* stream);

    com::ComPtr<IXMLManager> manager_;
    com::ComPtr<IDtmEvents> events_;
    com::ComPtr<IDtmZelDebugEvents> traces_;
    com::Bstr systemTag_;
    com::Bstr userInformation_;
    std::vector<Channel> channels_;
    std::string tag_;
    mutable std::mutex subdeviceMutex_;
    std::string subdevice_;
    LONG languageId_ = 0x0409;
    LONG logMask_ = 0;
    bool isCommDtm_ = false;
    bool dirty_ = false;
    bool released_ = false;
};

}  // namespace ZelFDT
