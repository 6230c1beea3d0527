// The life cycle, the channels, and what the DTM tells its frame.
#include "DTMBO.h"

#include <algorithm>

#include "DTMBOChannel.h"
#include "DocumentCalls.h"
#include "Dual.h"
#include "Libraries.h"
#include "Object.h"

namespace ZelFDT {
namespace {

// A snapshot of the channels, filled once by IDtmChannel_GetChannels. It holds its own references,
// so it stays usable after the DTM has cleared its list.
class ChannelCollection : public com::Dual<IFdtChannelCollection, &kFdtLibrary> {
public:
    using Interfaces = com::Answers<IFdtChannelCollection, IDispatch>;

    STDMETHODIMP get_Count(LONG* result) override {
        if (!result) return E_POINTER;
        *result = channels.size();
        return S_OK;
    }
    // The index counts from 0: with two channels, 0 and 1 give an object, while -1 and 2 leave
    // null in the result and answer DISP_E_BADINDEX.
    STDMETHODIMP get_Item(LONG index, IFdtChannel** result) override {
        if (!result) return E_POINTER;
        *result = index >= 0 && index < std::ssize(channels) ? channels[index].copy() : nullptr;
        return *result ? S_OK : DISP_E_BADINDEX;
    }

    std::vector<com::ComPtr<IFdtChannel>> channels;
};

// The text of the exception that is being handled.
std::string CurrentFailure() {
    // Rethrowing works only while a catch block is active, so this may be called from a handler
    // alone; elsewhere the bare throw would end the process.
    try {
        throw;
    } catch (const char* text) {
        return text;  // The error convention of ZELFDTXML.
    } catch (const std::exception& error) {
        // An exception with an empty text falls out of the try block and gets the general text
        // below.
        if (*error.what()) return error.what();
    } catch (...) {
    }
    return "a call of the DTM failed";
}

}  // namespace

DTMBO::DTMBO() = default;
DTMBO::~DTMBO() = default;

// No frame is known yet, so a failure in here is reported through ReportWithoutFrame. The steps
// build on each other: the manager must exist before it can make the document that the parameters
// are read from.
HRESULT DTMBO::OnFinalConstruct() {
    const HRESULT result = Run([&] {
        DtmVersionInfo identity;
        OnDTMBOGetVersionInformation(identity);
        com::CreateInstance(OLESTR("ZelFDTXML212.XMLManager"), manager_);
        Require(Succeeds(manager_, &IXMLManager::Init, com::Bstr(identity.vendor),
                         com::Bstr(identity.manufacturer)),
                "can't start ZELFDTXML");
        const auto description = NewDocument(GetXMLManager(), &IXMLManager::newXMLDeviceParameters);
        LoadFile(OnDTMBOGetDevParameterFile(), description.As<IXMLInfo>());
        ReadParameters(*description.get());
    });
    // The hook of the derived DTM runs only once the manager and the parameters are in place.
    return FAILED(result) ? result : OnDTMBOInit();
}

void DTMBO::OnFinalRelease() {
    // Set before the connections end, because their clients are called back meanwhile and any new
    // request of theirs has to be refused.
    released_ = true;
    AbortConnections();
    // Clients may hold on to a channel.
    for (const Channel& channel : channels_) channel.part->Bind(nullptr, nullptr);
    channels_.clear();
}

// A communication DTM polls no device and has no device data: it sets no timer and lists no items.
std::intptr_t DTMBO::OnDTMBOTimer(const os::Message& /*message*/, bool& handled) {
    handled = false;
    return 0;
}

std::intptr_t DTMBO::OnSingleDataAccessList(const os::Message& /*message*/, bool& handled) {
    handled = false;
    return 0;
}

std::intptr_t DTMBO::OnDTMBOClosePO(const os::Message& /*message*/, bool& /*handled*/) {
    // The message is posted by IDtm_PrepareToRelease, which sets the flag first; without the flag
    // the message does nothing.
    if (released_) FinishRelease();
    return 0;
}

std::intptr_t DTMBO::OnDTMBODisconnect(const os::Message& message, bool& /*handled*/) {
    // wParam carries the notify flag that Defer was given, as 0 or 1.
    FinishReleaseCommunication(message.wParam != 0);
    return 0;
}

std::string DTMBO::subdevice() const {
    const std::lock_guard lock(subdeviceMutex_);
    // The copy is made under the lock, so the caller's text can't change when another thread sets
    // a new one.
    return subdevice_;
}

void DTMBO::SetSubdevice(std::string subdevice) {
    const std::lock_guard lock(subdeviceMutex_);
    subdevice_ = std::move(subdevice);
}

bool DTMBO::isonline() const {
    return std::ranges::any_of(
        channels_, [](const Channel& channel) { return channel.part->release()->IsOnline(); });
}

// Each call to the frame holds references of its own, since the frame may call back.

void DTMBO::ErrorMessage(std::string_view text) {
    // The events pointer and the tag are captured by value: a callback may release the DTM and
    // clear events_ while this call is still running.
    com::ResultOf([&, events = events_, tag = systemTag_] {
        if (events) return events->OnErrorMessage(tag, com::Bstr(text));
        ReportWithoutFrame(GetAtlModule().creatable->progId, text);
        return S_OK;
    });
}

bool DTMBO::LogEnabled(FDTTrace::flags flags) const {
    // The mask starts at 0, so nothing is traced until a client sets it. A mask of 4 lets
    // communication through (4 & 4), a mask of 3 does not (3 & 4 is 0).
    return traces_ && (logMask_ & flags) != 0;
}

void DTMBO::TraceMessage(FDTTrace::flags flags, std::string_view text) {
    if (!LogEnabled(flags)) return;
    com::ResultOf([&, traces = traces_, tag = systemTag_] {
        return traces->OnTraceMessage(tag, flags, com::Bstr(text));
    });
}

void DTMBO::ScanResponse(BSTR invokeId, BSTR response) {
    com::ResultOf([&, events = events_] { return events->OnScanResponse(invokeId, response); });
}

// Gives only S_OK or E_FAIL. The text is copied inside the handler and reported after it, so the
// exception is already finished with when the frame's code runs.
HRESULT DTMBO::Run(const std::function<void()>& body) {
    std::string failure;
    try {
        body();
        return S_OK;
    } catch (...) {
        failure = CurrentFailure();
    }
    ErrorMessage(failure);
    return E_FAIL;
}

// A failing body still answers S_OK; the caller learns of it from the false flag. Only a null
// result pointer gives an error code.
HRESULT DTMBO::Answer(VARIANT_BOOL* result, const std::function<void()>& body) {
    if (!result) return E_POINTER;
    const auto dtm = GetDtm();  // The frame may let go of it when the body calls back.
    *result = com::ToVariantBool(SUCCEEDED(Run(body)));
    return S_OK;
}

HRESULT DTMBO::Give(BSTR* result, const std::function<com::Bstr()>& body) {
    if (!result) return E_POINTER;
    *result = nullptr;
    // detach hands the string to the caller, who has to free it. If the body throws, the result
    // stays null.
    return Run([&] { *result = body().detach(); });
}

HRESULT DTMBO::IDtm_Environment(BSTR systemTag, IUnknown* container, VARIANT_BOOL* result) {
    return Answer(result, [&] {
        const auto events = com::ComPtr(container).As<IDtmEvents>();
        Require(!released_, "the DTM is released");
        Require(static_cast<bool>(events), "the container does not answer IDtmEvents");
        // The manager is configured before the members are set, so a refusal here leaves the DTM
        // with the frame it had.
        com::ThrowIfFailed(manager_->Config(systemTag, events.get(), nullptr));
        systemTag_ = com::Bstr(systemTag);
        events_ = events;
        // Stays null for a container without the debug interface, and LogEnabled then turns every
        // trace away.
        traces_ = events.As<IDtmZelDebugEvents>();
    });
}

HRESULT DTMBO::IDtm_InitNew(BSTR deviceType, VARIANT_BOOL* result) {
    return Answer(result, [&] {
        const auto document = NewDocument(GetXMLManager(), &IXMLManager::newXMLDtmInit);
        LoadText(document, deviceType);
        com::Variant manufacturerId;
        com::Variant deviceTypeId;
        com::Variant subDeviceType;
        const HRESULT found = document->GetDtmDeviceTypeIDs(
            manufacturerId.put(), deviceTypeId.put(), subDeviceType.put());
        Require(SUCCEEDED(found), "the document holds no device type");
        // A document without a sub device type is accepted and stored as an empty text.
        SetSubdevice(com::ToText(subDeviceType).value_or(""));
        dirty_ = true;
    });
}

HRESULT DTMBO::IDtm_Config(BSTR userInfo, VARIANT_BOOL* result) {
    return Answer(result, [&] {
        // The document is loaded only to check the text and is then dropped; what is kept is the
        // text itself.
        LoadText(NewDocument(GetXMLManager(), &IXMLManager::newXMLFDTUserInformation), userInfo);
        userInformation_ = com::Bstr(userInfo);
    });
}

HRESULT DTMBO::IDtmZelBO_GetUserInformation(BSTR* result) {
    return Give(result, [&] { return userInformation_; });
}

HRESULT DTMBO::IDtm_SetCommunication(IFdtCommunication* communication,
                                     IFdtCommunicationEvents* /*events*/, VARIANT_BOOL* result) {
    if (!isCommDtm_) return E_NOTIMPL;
    return Answer(result,
                  [&] { Require(!communication, "a communication DTM has no channel above it"); });
}

// When this answers false, the caller has to do the work at once, or it would never be done.
bool DTMBO::Defer(unsigned message, std::uintptr_t wParam) {
    const os::MessageWindow* window = GetMsgWindow();
    return window && window->Post({message, wParam});
}

HRESULT DTMBO::IDtm_PrepareToRelease(VARIANT_BOOL* result) {
    return Answer(result, [&] {
        // Takes effect before the posted message arrives, so channels refuse requests in the time
        // between.
        released_ = true;
        if (!Defer(WM_DTMBO_CLOSEPO)) FinishRelease();
    });
}

// Lets go of the frame, which in turn holds the DTM.
void DTMBO::FinishRelease() {
    // Has to come before events_ is cleared, since the abort response of a pending scan goes out
    // through it.
    AbortConnections();
    com::ResultOf([&] {
        // Taking the pointer out of the member means that a second pass finds null and does not
        // notify the frame again.
        const auto events = std::exchange(events_, nullptr);
        traces_ = nullptr;
        manager_->Config(systemTag_, nullptr, nullptr);
        return events ? events->OnPreparedToRelease(systemTag_) : S_OK;
    });
}

HRESULT DTMBO::IDtm_PrepareToReleaseCommunication(VARIANT_BOOL* result, bool atOnce, bool notify) {
    return Answer(result, [&] {
        if (atOnce || !Defer(WM_DTMBO_DISCONNECT, notify)) FinishReleaseCommunication(notify);
    });
}

void DTMBO::FinishReleaseCommunication(bool notify) {
    AbortConnections();
    // Read after the connections have ended, because their callbacks may have changed the frame
    // pointer.
    if (const auto events = events_; events && notify) {
        com::ResultOf([&] { return events->OnPreparedToReleaseCommunication(systemTag_); });
    }
}

HRESULT DTMBO::IDtm_ReleaseCommunication(VARIANT_BOOL* result) {
    return IDtm_PrepareToReleaseCommunication(result, true, false);
}

void DTMBO::AbortConnections() {
    for (const Channel& channel : channels_) channel.part->release()->AbortConnections();
}

HRESULT DTMBO::IDtm_PrepareToDelete(VARIANT_BOOL* result) {
    return Answer(result, [&] { Require(!isonline(), "the DTM still has connections"); });
}

HRESULT DTMBO::IDtm_SetLanguage(LONG languageId, VARIANT_BOOL* result) {
    constexpr LONG kPrimaryLanguage = 0x3FF;
    constexpr LONG kEnglish = 9;
    return Answer(result, [&] {
        // Only the low ten bits count: 0x0409 and 0x0809 both give 9 and pass, while 0x0407 gives
        // 7 and is refused.
        Require((languageId & kPrimaryLanguage) == kEnglish, "the DTM speaks English only");
        languageId_ = languageId;
    });
}

HRESULT DTMBO::IDtmZelBO_getLanguageId(LONG* result) {
    if (!result) return E_POINTER;
    *result = languageId_;
    return S_OK;
}

// The framework opens no dialogs, which meets either wish.
HRESULT DTMBO::IDtm_PrivateDialogEnabled(VARIANT_BOOL /*enabled*/, VARIANT_BOOL* result) {
    return Answer(result, [] {});
}

// Channels are made on the first call and reused later, so clients get the same objects each time.
// If making one fails, the earlier ones stay in channels_ for the next call.
HRESULT DTMBO::IDtmChannel_GetChannels(IFdtChannelCollection** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    return Run([&] {
        const auto collection = com::Create<ChannelCollection>();
        for (const DevParam& parameter : parameters_) {
            if (!parameter.isChannel) continue;
            const std::size_t index = collection->channels.size();
            // The n-th channel parameter belongs to channels_[n]. On a first call with two of
            // them, index 0 meets size 0 and index 1 meets size 1, so both are made; on the next
            // call the size is 2 and neither is.
            if (index == channels_.size()) {
                Channel channel;
                Require(OnDTMBOMakeChannel(channel.part, channel.object), "can't make the channel");
                channels_.push_back(channel);
                // The channel keeps the parameter's address, so the entries of parameters_ must
                // not move while channels exist.
                channel.part->Bind(this, &parameter);
            }
            collection->channels.push_back(channels_[index].object);
        }
        *result = collection.copy();
    });
}

HRESULT DTMBO::IDtmZelDebug_get_logmask(LONG* mask) {
    if (!mask) return E_POINTER;
    *mask = logMask_;
    return S_OK;
}

HRESULT DTMBO::IDtmZelDebug_put_logmask(LONG mask) {
    logMask_ = mask;
    return S_OK;
}

HRESULT DTMBO::IDtmZelBO_TraceMessage(LONG flags, BSTR text) {
    // The text still passes the mask in TraceMessage; one that is filtered out also answers S_OK.
    return Run([&] { TraceMessage(static_cast<FDTTrace::flags>(flags), com::TextOf(text)); });
}

}  // namespace ZelFDT
