/*
 * Ties a channel to its DTM and answers the COM calls about the channel's path and parameters.
 * Bind sets or clears the link; Answer and Give pass their work through Run, which refuses it
 * while the link is null and otherwise lets the DTM run it and report failures. Path and
 * parameters are put together from the DTM's data on each call, and only the protection flag is
 * kept here.
 */
#include "DTMBOChannel.h"

#include "DocumentCalls.h"

namespace ZelFDT {

using com::Bstr;

void DTMBOChannel::Bind(DTMBO* bo, const DevParam* parameter) {
    bo_ = bo;
    parameter_ = parameter;
}

HRESULT DTMBOChannel::Run(const std::function<void()>& body) const {
    if (!bo_) return E_UNEXPECTED;
    // Held to the end of the call, as the body may call out and lose the last other reference.
    const auto dtm = bo_->GetDtm();
    return bo_->Run(body);
}

HRESULT DTMBOChannel::Answer(VARIANT_BOOL* result, const std::function<void()>& body) const {
    if (!result) return E_POINTER;
    const HRESULT code = Run(body);
    *result = com::ToVariantBool(SUCCEEDED(code));
    // DTMBO::Run gives only S_OK or E_FAIL, so E_UNEXPECTED means an unbound channel.
    return code == E_UNEXPECTED ? code : S_OK;
}

HRESULT DTMBOChannel::Give(BSTR* result, const std::function<Bstr()>& body) const {
    if (!result) return E_POINTER;
    *result = nullptr;
    return Run([&] { *result = body().detach(); });
}

HRESULT DTMBOChannel::IFdtChannel_GetChannelPath(BSTR* result) {
    return Give(result, [&] { return Bstr(bo_->systemTag() + '/' + bo_->OnDTMBOGetChannelId()); });
}

HRESULT DTMBOChannel::IFdtChannel_GetChannelParameters(BSTR* result) {
    return Give(result, [&] {
        DtmVersionInfo identity;
        bo_->OnDTMBOGetVersionInformation(identity);
        const auto document =
            NewDocument(bo_->GetXMLManager(), &IXMLManager::newIXMLFDTZelcomChannelParameter);
        // The channel carries no process value, so it has no length, unit, range or alarms.
        com::ThrowIfFailed(document->Set(
            Bstr(identity.deviceTypeName), Bstr(identity.version), identity.date,
            Bstr(parameter_->text()), Bstr(bo_->OnDTMBOGetChannelId()), protected_, DataNOBYTE, 0,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, VARIANT_TRUE));
        return Render(document);
    });
}

// A frame can change only whether the channel is protected by an assignment.
HRESULT DTMBOChannel::IFdtChannel_SetChannelParameters(BSTR parameters, VARIANT_BOOL* result) {
    return Answer(result, [&] {
        const auto document =
            NewDocument(bo_->GetXMLManager(), &IXMLManager::newIXMLFDTZelcomChannelParameter);
        LoadText(document, parameters);
        com::ThrowIfFailed(document->Get(&protected_));
    });
}

}  // namespace ZelFDT
