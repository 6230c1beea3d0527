#include "XMLZelcomCommunication.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:FDTZelcomCommunicationSchema.xml"},
                                         kFdtPrefix};

constexpr Protocol kZelcom = {
    .traits = CommunicationTraits("CXMLZelcomCommunication", "XMLZelcomCommunications:LoadXML(",
                                  kPrefixes),
    .messages = kCommandMessages,
    .send = kStrict,
    .recv = kSparse,
};

}  // namespace

CXMLZelcomCommunication::CXMLZelcomCommunication() : CommandDocument(kZelcom) {}

HRESULT CXMLZelcomCommunication::SendConnectRequest(BSTR tag, VARIANT_BOOL* result) {
    return Send("SendConnectRequest", "ConnectRequest", result,
                [&](Message& message) { message.Put("fdt:tag", tag); });
}

HRESULT CXMLZelcomCommunication::RecvConnectRequest(BSTR* tag, VARIANT_BOOL* result) {
    if (!tag) return E_POINTER;
    return Recv("RecvConnectRequest", "ConnectRequest", result,
                [&](Message& message) { message.Get("fdt:tag", tag); });
}

HRESULT CXMLZelcomCommunication::SendConnectResponse(BSTR tag, SAFEARRAY** tranId,
                                                     BSTR commreference, VARIANT_BOOL* result) {
    if (!tranId) return E_POINTER;
    return Send("SendConnectResponse", "ConnectResponse", result, [&](Message& message) {
        message.Put("fdt:tag", tag)
            .PutTypedBytes("tranID", *tranId)
            .Put("communicationReference", commreference);
    });
}

HRESULT CXMLZelcomCommunication::RecvConnectResponse(BSTR* tag, SAFEARRAY** tranId,
                                                     BSTR* commreference, VARIANT_BOOL* result) {
    if (com::AnyNull(tag, tranId, commreference)) return E_POINTER;
    return Recv("RecvConnectResponse", "ConnectResponse", result, [&](Message& message) {
        message.Get("fdt:tag", tag)
            .GetTypedBytes("tranID", tranId)
            .Get("communicationReference", commreference);
    });
}

HRESULT CXMLZelcomCommunication::SendDataExchangeRequest(BSTR uuid, BYTE commandnumber,
                                                         VARIANT_BOOL issecure, LONG replylength,
                                                         LONG delayTime, SAFEARRAY** data,
                                                         VARIANT_BOOL* result) {
    if (!data) return E_POINTER;
    return Send("SendDataExchangeRequest", "DataExchangeRequest", result, [&](Message& message) {
        message.Put("communicationReference", uuid)
            .Put("commandNumber", commandnumber)
            .Put("isSecure", VariantBool2String(issecure))
            .Put("replyLength", replylength)
            .Put("delayTime", delayTime);
        message.At("fdt:CommunicationData").PutBytes("byteArray", *data);
    });
}

// A number that does not convert fails the method: a device must never get a guessed command.
HRESULT CXMLZelcomCommunication::RecvDataExchangeRequest(BSTR* uuid, BYTE* commandnumber,
                                                         VARIANT_BOOL* issecure, LONG* replylength,
                                                         LONG* delayTime, SAFEARRAY** data,
                                                         VARIANT_BOOL* result) {
    if (com::AnyNull(uuid, commandnumber, issecure, replylength, delayTime, data)) return E_POINTER;
    return Recv("RecvDataExchangeRequest", "DataExchangeRequest", result, [&](Message& message) {
        message.Get("communicationReference", uuid)
            .Get("commandNumber", commandnumber, AsLong)
            .Get("isSecure", issecure, AsBool)
            .Get("replyLength", replylength, AsLong)
            .Get("delayTime", delayTime, AsLong);
        message.At("fdt:CommunicationData").GetBytes("byteArray", *data);
    });
}

HRESULT CXMLZelcomCommunication::SendDataExchangeResponse(BSTR uuid, BYTE commandnumber,
                                                          SAFEARRAY** data,
                                                          ZelcomDataExchangeInfo* info,
                                                          VARIANT_BOOL* result) {
    if (com::AnyNull(data, info)) return E_POINTER;
    return Send("SendDataExchangeResponse", "DataExchangeResponse", result, [&](Message& message) {
        message.Put("communicationReference", uuid).Put("commandNumber", commandnumber);
        message.At("fdt:CommunicationData").PutBytes("byteArray", *data);
        message.At("Status").Put("deviceStatus", info->devicestatus);
        message.At("Status/CommandResponse").Put("value", info->commandresponse);
    });
}

HRESULT CXMLZelcomCommunication::RecvDataExchangeResponse(BSTR* uuid, BYTE* commandnumber,
                                                          SAFEARRAY** data,
                                                          ZelcomDataExchangeInfo* info,
                                                          VARIANT_BOOL* result) {
    if (com::AnyNull(uuid, commandnumber, data, info)) return E_POINTER;
    return Recv("RecvDataExchangeResponse", "DataExchangeResponse", result, [&](Message& message) {
        message.Get("communicationReference", uuid).Get("commandNumber", commandnumber, AsLong);
        message.At("fdt:CommunicationData").GetBytes("byteArray", *data);
        message.At("Status").Get("deviceStatus", &info->devicestatus, NodeValue2Byte);
        message.At("Status/CommandResponse").Get("value", &info->commandresponse, NodeValue2Byte);
        if (message) info->iscommandresponse = VARIANT_TRUE;
    });
}

HRESULT CXMLZelcomCommunication::RecvCommunicationError(BSTR* tag, BSTR* descriptor,
                                                        FDTCommunicationError* err,
                                                        VARIANT_BOOL* result) {
    return GiveCommunicationError(tag, descriptor, err, result);
}

HRESULT CXMLZelcomCommunication::RecvSequenceBegin(BSTR* uuid, LONG* sequenecTime, LONG* delayTime,
                                                   VARIANT_BOOL* result) {
    if (com::AnyNull(uuid, sequenecTime, delayTime)) return E_POINTER;
    return Recv("RecvSequenceBegin", "SequenceBegin", result, [&](Message& message) {
        message.Get("communicationReference", uuid)
            .Get("sequenceTime", sequenecTime, AsLong)
            .Get("delayTime", delayTime, AsLong);
    });
}

}  // namespace zel
