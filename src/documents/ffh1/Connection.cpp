// Connect, disconnect and abort, and the messages that frame a sequence.
#include "FFH1Attributes.h"
#include "XMLFFH1Communication.h"

namespace zel {
namespace {

void GetTime(Message& message, std::string_view name, VARIANT* time, LONG ifMissing) {
    if (!message.element().Attribute(name)) *time = com::Variant(ifMissing).detach();
    message.Get(name, time, AsLongVariant);
}

}  // namespace

HRESULT CXMLFFH1Communication::SendConnectRequest(VARIANT_BOOL* result) {
    const HRESULT sent = SendTemplate(result);
    return FAILED(sent) ? sent : SetContent(ConnectRequest);
}

HRESULT CXMLFFH1Communication::RecvConnectRequest(VARIANT_BOOL* result) {
    if (!result) return E_POINTER;
    *result = VARIANT_TRUE;
    return S_OK;
}

HRESULT CXMLFFH1Communication::SendConnectResponse(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference("SendConnectResponse", "FDT/ConnectResponse", commreference, result);
}

HRESULT CXMLFFH1Communication::RecvConnectResponse(BSTR* commreference, VARIANT_BOOL* result) {
    return RecvReference("RecvConnectResponse", "FDT/ConnectResponse", commreference, result,
                         kLenientFromTrue);
}

HRESULT CXMLFFH1Communication::SendDisconnectRequest(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference({"SendDisconnectRequest", kFullStop}, "FDT/DisconnectRequest",
                         commreference, result);
}

HRESULT CXMLFFH1Communication::RecvDisconnectRequest(BSTR* commreference, VARIANT_BOOL* result) {
    return RecvReference("RecvDisconnectRequest", "FDT/DisconnectRequest", commreference, result,
                         kLenientFromTrue);
}

HRESULT CXMLFFH1Communication::SendDisconnectResponse(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference("SendDisconnectResponse", "FDT/DisconnectResponse", commreference, result);
}

HRESULT CXMLFFH1Communication::RecvDisconnectResponse(BSTR* commreference, VARIANT_BOOL* result) {
    return RecvReference("RecvDisconnectResponse", "FDT/DisconnectResponse", commreference, result,
                         kLenientFromTrue);
}

HRESULT CXMLFFH1Communication::SendAbort(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference("SendAbort", "FDT/Abort", commreference, result);
}

HRESULT CXMLFFH1Communication::RecvAbort(BSTR* commreference, VARIANT_BOOL* result) {
    return RecvReference("RecvAbort", "FDT/Abort", commreference, result, kLenientFromTrue);
}

HRESULT CXMLFFH1Communication::SendSequenceBegin(BSTR commreference, VARIANT varLongsequenecTime,
                                                 VARIANT varLongdelayTime, VARIANT_BOOL* result) {
    return Send("SendSequenceBegin", "FDT/SequenceBegin", result, [&](Message& message) {
        message.Put(kReference, commreference)
            .PutOrRemove("sequenceTime", varLongsequenecTime)
            .PutOrRemove("delayTime", varLongdelayTime);
    });
}

HRESULT CXMLFFH1Communication::RecvSequenceBegin(BSTR* commreference, VARIANT* varLongsequenceTime,
                                                 VARIANT* varLongdelayTime, VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, varLongsequenceTime, varLongdelayTime)) return E_POINTER;
    return Recv("RecvSequenceBegin", "FDT/SequenceBegin", result, [&](Message& message) {
        message.Get(kReference, commreference);
        GetTime(message, "sequenceTime", varLongsequenceTime, -1);
        GetTime(message, "delayTime", varLongdelayTime, 0);
    });
}

HRESULT CXMLFFH1Communication::SendSequenceStart(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference("SendSequenceStart", "SequenceStart", commreference, result, kStrict);
}

HRESULT CXMLFFH1Communication::RecvSequenceStart(BSTR* commreference, VARIANT_BOOL* result) {
    return RecvReference("RecvSequenceStart", "FDT/SequenceStart", commreference, result);
}

HRESULT CXMLFFH1Communication::SendSequenceEnd(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference("SendSequenceEnd", "SequenceEnd", commreference, result, kStrict);
}

HRESULT CXMLFFH1Communication::RecvSequenceEnd(BSTR* commreference, VARIANT_BOOL* result) {
    return RecvReference("RecvSequenceEnd", "FDT/SequenceEnd", commreference, result);
}

}  // namespace zel
