#include "XMLPBDPV1Communication.h"

namespace zel {
namespace {

constexpr Named<CommunicationContent> kMessages[] = {
    {ConnectRequest, "ConnectRequest"},
    {ConnectResponse, "ConnectResponse"},
    {DisconnectRequest, "DisconnectRequest"},
    {DisconnectResponse, "DisconnectResponse"},
    {CommError, "fdt:CommunicationError"},
    {SequenceStart, "SequenceStart"},
    {SequenceBegin, "SequenceBegin"},
    {SequenceEnd, "SequenceEnd"},
    {ReadRequest, "ReadRequest"},
    {ReadResponse, "ReadResponse"},
    {WriteRequest, "WriteRequest"},
    {WriteResponse, "WriteResponse"},
    {Abort, "Abort"},
};

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:FDTProfibusDPV1CommunicationSchema.xml"},
                                         kFdtPrefix};

constexpr Protocol kProfibus = {
    .traits = CommunicationTraits("CXMLPBDPV1Communication", "XMLPBDPV1Communications:LoadXML(",
                                  kPrefixes),
    .initContentText = "CXMLPBDPV1Communication::InitContent failed... ",
    .messages = kMessages,
    .send = kStrict,
    .recv = kSparse,
};

// The attributes that say where a message goes: to a device, or to a record in it.
struct Address {
    std::string_view first;
    std::string_view second;
};
constexpr Address kDevice = {"api", "busAddress"};
constexpr Address kRecord = {"slot", "index"};

void PutRequest(Message& message, const Address& address, BYTE first, BYTE second,
                BSTR commreference) {
    message.Put(address.first, first)
        .Put(address.second, second)
        .Put("communicationReference", commreference);
}

void GetResponse(Message& message, const Address& address, BYTE* first, BYTE* second,
                 BSTR* commreference, SAFEARRAY* errorCode) {
    message.Get(address.first, first, NodeValue2Byte)
        .Get(address.second, second, NodeValue2Byte)
        .Get("communicationReference", commreference)
        .GetBytes("errorCode", errorCode);
}

}  // namespace

CXMLPBDPV1Communication::CXMLPBDPV1Communication() : CommunicationDocument(kProfibus) {}

HRESULT CXMLPBDPV1Communication::SendConnectRequest(BYTE api, BYTE busAddress,
                                                    VARIANT_BOOL* result) {
    return Send("SendConnectRequest", "ConnectRequest", result,
                [&](Message& message) { message.Put("api", api).Put("busAddress", busAddress); });
}

HRESULT CXMLPBDPV1Communication::RecvConnectResponse(BYTE* api, BYTE* busAddress,
                                                     BSTR* commreference, SAFEARRAY** errorCode,
                                                     VARIANT_BOOL* result) {
    if (com::AnyNull(api, busAddress, commreference, errorCode)) return E_POINTER;
    return Recv("RecvConnectResponse", "ConnectResponse", result, [&](Message& message) {
        GetResponse(message, kDevice, api, busAddress, commreference, *errorCode);
    });
}

HRESULT CXMLPBDPV1Communication::SendDisconnectRequest(BYTE api, BYTE busAddress,
                                                       BSTR commreference, VARIANT_BOOL* result) {
    return Send("SendDisconnectRequest", "DisconnectRequest", result, [&](Message& message) {
        PutRequest(message, kDevice, api, busAddress, commreference);
    });
}

HRESULT CXMLPBDPV1Communication::RecvDisconnectResponse(BYTE* api, BYTE* busAddress,
                                                        BSTR* commreference, SAFEARRAY** errorCode,
                                                        VARIANT_BOOL* result) {
    if (com::AnyNull(api, busAddress, commreference, errorCode)) return E_POINTER;
    return Recv("RecvDisconnectResponse", "DisconnectResponse", result, [&](Message& message) {
        GetResponse(message, kDevice, api, busAddress, commreference, *errorCode);
    });
}

HRESULT CXMLPBDPV1Communication::SendReadRequest(BYTE slot, BYTE Index, BSTR commreference,
                                                 VARIANT_BOOL* result) {
    return Send("SendReadRequest", "ReadRequest", result, [&](Message& message) {
        PutRequest(message, kRecord, slot, Index, commreference);
    });
}

HRESULT CXMLPBDPV1Communication::RecvReadResponse(BYTE* slot, BYTE* Index, BSTR* commreference,
                                                  SAFEARRAY** errorCode, SAFEARRAY** data,
                                                  VARIANT_BOOL* result) {
    if (com::AnyNull(slot, Index, commreference, errorCode, data)) return E_POINTER;
    return Recv("RecvReadResponse", "ReadResponse", result, [&](Message& message) {
        GetResponse(message, kRecord, slot, Index, commreference, *errorCode);
        message.At("fdt:CommunicationData").GetBytes("byteArray", *data);
    });
}

HRESULT CXMLPBDPV1Communication::SendWriteRequest(BYTE slot, BYTE Index, BSTR commreference,
                                                  SAFEARRAY** data, VARIANT_BOOL* result) {
    if (!data) return E_POINTER;
    return Send("SendWriteRequest", "WriteRequest", result, [&](Message& message) {
        PutRequest(message, kRecord, slot, Index, commreference);
        message.At("fdt:CommunicationData").PutBytes("byteArray", *data);
    });
}

HRESULT CXMLPBDPV1Communication::RecvWriteResponse(BYTE* slot, BYTE* Index, BSTR* commreference,
                                                   SAFEARRAY** errorCode, VARIANT_BOOL* result) {
    if (com::AnyNull(slot, Index, commreference, errorCode)) return E_POINTER;
    return Recv("RecvWriteResponse", "WriteResponse", result, [&](Message& message) {
        GetResponse(message, kRecord, slot, Index, commreference, *errorCode);
    });
}

HRESULT CXMLPBDPV1Communication::SendSequenceBegin(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference("SendSequenceBegin", "SequenceBegin", commreference, result);
}

HRESULT CXMLPBDPV1Communication::RecvSequenceEnd(BSTR* commreference, VARIANT_BOOL* result) {
    return RecvReference("RecvSequenceEnd", "SequenceEnd", commreference, result);
}

HRESULT CXMLPBDPV1Communication::SendSequenceStart(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference("SendSequenceStart", "SequenceStart", commreference, result);
}

// Without a reference, the template is the whole message.
HRESULT CXMLPBDPV1Communication::SendAbort(VARIANT_BOOL* result) {
    return SendTemplate(result);
}

HRESULT CXMLPBDPV1Communication::RecvCommunicationError(BSTR* tag, BSTR* descriptor,
                                                        FDTCommunicationError* err,
                                                        VARIANT_BOOL* result) {
    return GiveCommunicationError(tag, descriptor, err, result);
}

HRESULT CXMLPBDPV1Communication::GetTransactionType(CommunicationContent* transactionType,
                                                    VARIANT_BOOL* result) {
    return GiveTransactionType(transactionType, result);
}

HRESULT CXMLPBDPV1Communication::SendConnectResponse(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference("SendConnectResponse", "FDT/ConnectResponse", commreference, result,
                         kLenientFromTrue);
}

HRESULT CXMLPBDPV1Communication::SendDisconnectResponse(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference("SendDisconnectResponse", "FDT/DisconnectResponse", commreference, result,
                         kLenientFromTrue);
}

HRESULT CXMLPBDPV1Communication::SendAbort(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference("SendAbort", "FDT/Abort", commreference, result, kLenientFromTrue);
}

}  // namespace zel
