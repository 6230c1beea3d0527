/*
 * Translates between the HART communication interface and its XML messages: connecting, exchanging
 * commands, errors and the start of a sequence. Each Send or Recv names the message element and
 * passes a body, and the helpers PutConnection, GetConnection, PutCommand and GetCommand hold the
 * parts that requests and responses share. These helpers begin at the message element and then
 * move to other elements, so attributes of the message itself have to be handled first. The policy
 * is strict in both directions: an element or attribute that the DOM lacks ends in E_FAIL with
 * VARIANT_FALSE, except where a step says Skip.
 */
#include "XMLHartCommunication.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:FDTHARTCommunicationSchema.xml"},
                                         kFdtPrefix};

// Unlike the block protocol, this one lists messages, so loading a text can detect its content. A
// text with none of them still loads with S_OK.
constexpr Protocol kHart = {
    .traits =
        CommunicationTraits("CXMLHartCommunication", "XMLHartCommunications:LoadXML(", kPrefixes),
    .initContentText = "CXMLHartCommunication::InitContent failed... ",
    .messages = kCommandMessages,
    .unknownMessage = S_OK,
    .send = kStrictFromFalse,
    .recv = kStrictFromFalse,
};

// The message must stand at the connect element on entry; on return it stands at an address
// element or has failed.
void PutConnection(Message& message, BSTR tag, const HartConnectInfo& info) {
    // Peers get the flag as the number that it is, so true is "-1".
    message.Put("fdt:tag", tag)
        .Put("preambleCount", info.preamblecount)
        .Put("primaryMaster", info.primarymaster);
    // At searches the whole document and not just below the current element, which works because a
    // document holds one message.
    message.At("ShortAddress").Put("shortAddress", info.shortaddress);
    // Without a valid long address, LongAddress is neither written nor required, and stays as the
    // DOM has it.
    if (!info.longaddressvalid) return;
    // With a valid one, the element and its five attributes must already be there, since the
    // strict policy creates nothing.
    message.At("LongAddress")
        .Put("manufacturerId", info.longaddress.manufacturerId)
        .Put("deviceTypeId", info.longaddress.deviceTypeId)
        .Put("address1", info.longaddress.addr1)
        .Put("address2", info.longaddress.addr2)
        .Put("address3", info.longaddress.addr3);
}

// A message does not say whether its long address is a real one, so that is not read.
void GetConnection(Message& message, BSTR* tag, HartConnectInfo& info) {
    // The caller's longaddress and longaddressvalid keep the values they had before the call, so
    // they say nothing about the message.
    message.Get("fdt:tag", tag)
        .Get("preambleCount", &info.preamblecount, NodeValue2Byte)
        .Get("primaryMaster", &info.primarymaster, NodeValue2Bool);
    message.At("ShortAddress").Get("shortAddress", &info.shortaddress, NodeValue2Byte);
}

void PutCommand(Message& message, BSTR uuid, BYTE commandnumber, SAFEARRAY* data) {
    // Both attributes belong to the message element and must be written before the move to the
    // data element.
    message.Put("communicationReference", uuid).Put("commandNumber", commandnumber);
    message.At("fdt:CommunicationData").PutBytes("byteArray", data);
}

void GetCommand(Message& message, BSTR* uuid, BYTE* commandnumber, SAFEARRAY* data) {
    message.Get("communicationReference", uuid).Get("commandNumber", commandnumber, NodeValue2Byte);
    // The array is passed by its handle, so it is refilled in place and the caller's pointer does
    // not change.
    message.At("fdt:CommunicationData").GetBytes("byteArray", data);
}

}  // namespace

CXMLHartCommunication::CXMLHartCommunication() : CommandDocument(kHart) {}

HRESULT CXMLHartCommunication::SendConnectRequest(BSTR tag, HartConnectInfo* info,
                                                  VARIANT_BOOL* result) {
    // The body dereferences info, so it is checked before Send. This early return leaves the
    // result flag unwritten; a null flag pointer is caught later, by Run.
    if (!info) return E_POINTER;
    return Send("SendConnectRequest", "ConnectRequest", result,
                [&](Message& message) { PutConnection(message, tag, *info); });
}

HRESULT CXMLHartCommunication::RecvConnectRequest(BSTR* tag, HartConnectInfo* info,
                                                  VARIANT_BOOL* result) {
    if (com::AnyNull(tag, info)) return E_POINTER;
    return Recv("RecvConnectRequest", "ConnectRequest", result,
                [&](Message& message) { GetConnection(message, tag, *info); });
}

HRESULT CXMLHartCommunication::SendConnectResponse(BSTR tag, BSTR commreference,
                                                   HartConnectInfo* info, VARIANT_BOOL* result) {
    if (!info) return E_POINTER;
    return Send("SendConnectResponse", "ConnectResponse", result, [&](Message& message) {
        // The reference goes first because PutConnection moves away from the ConnectResponse
        // element, and the attribute would then be sought on an address.
        message.Put("communicationReference", commreference);
        PutConnection(message, tag, *info);
    });
}

HRESULT CXMLHartCommunication::RecvConnectResponse(BSTR* tag, BSTR* commreference,
                                                   HartConnectInfo* info, VARIANT_BOOL* result) {
    if (com::AnyNull(tag, commreference, info)) return E_POINTER;
    return Recv("RecvConnectResponse", "ConnectResponse", result, [&](Message& message) {
        // Read before GetConnection for the same reason as in the send: afterwards the message
        // stands at ShortAddress. If a later step fails, this text has already been handed to the
        // caller.
        message.Get("communicationReference", commreference);
        GetConnection(message, tag, *info);
    });
}

HRESULT CXMLHartCommunication::SendDataExchangeRequest(BSTR uuid, BYTE commandnumber,
                                                       SAFEARRAY** data, VARIANT_BOOL* result) {
    // Only the outer pointer is checked. The array is read and not replaced, although the
    // parameter would allow it.
    if (!data) return E_POINTER;
    return Send("SendDataExchangeRequest", "DataExchangeRequest", result,
                [&](Message& message) { PutCommand(message, uuid, commandnumber, *data); });
}

HRESULT CXMLHartCommunication::RecvDataExchangeRequest(BSTR* uuid, BYTE* commandnumber,
                                                       SAFEARRAY** data, VARIANT_BOOL* result) {
    if (com::AnyNull(uuid, commandnumber, data)) return E_POINTER;
    return Recv("RecvDataExchangeRequest", "DataExchangeRequest", result,
                [&](Message& message) { GetCommand(message, uuid, commandnumber, *data); });
}

HRESULT CXMLHartCommunication::SendDataExchangeResponse(BSTR uuid, BYTE commandnumber,
                                                        SAFEARRAY** data,
                                                        HartDataExchangeInfo* info,
                                                        VARIANT_BOOL* result) {
    if (com::AnyNull(data, info)) return E_POINTER;
    return Send("SendDataExchangeResponse", "DataExchangeResponse", result, [&](Message& message) {
        PutCommand(message, uuid, commandnumber, *data);
        message.At("Status").Put("deviceStatus", info->devicestatus);
        // iscommandresponse picks the one value that is written; the other member of info is
        // ignored. The element chosen must exist, or the whole response is undone, including the
        // command and data written above.
        if (info->iscommandresponse) {
            message.At("Status/CommandResponse").Put("value", info->commandresponse);
        } else {
            message.At("Status/CommunicationStatus").Put("value", info->communicationstatus);
        }
    });
}

HRESULT CXMLHartCommunication::RecvDataExchangeResponse(BSTR* uuid, BYTE* commandnumber,
                                                        SAFEARRAY** data,
                                                        HartDataExchangeInfo* info,
                                                        VARIANT_BOOL* result) {
    if (com::AnyNull(uuid, commandnumber, data, info)) return E_POINTER;
    return Recv("RecvDataExchangeResponse", "DataExchangeResponse", result, [&](Message& message) {
        GetCommand(message, uuid, commandnumber, *data);
        message.At("Status").Get("deviceStatus", &info->devicestatus, NodeValue2Byte);
        // Skip lets the element be absent without failing, and the chain then converts to false,
        // so info stays as it is. An element that is present but lacks its value still fails. With
        // neither element the method succeeds, and of info only devicestatus has been set.
        if (message.At("Status/CommandResponse", Effect::Skip)
                .Get("value", &info->commandresponse, NodeValue2Byte)) {
            // Clearing the other value keeps info consistent. With a command response of 5 and a
            // communication status of 130, this block gives 5, 0 and true, and the next one turns
            // that into 0, 130 and false.
            info->communicationstatus = 0;
            info->iscommandresponse = VARIANT_TRUE;
        }
        // Where a response has both, the communication status wins.
        if (message.At("Status/CommunicationStatus", Effect::Skip)
                .Get("value", &info->communicationstatus, NodeValue2Byte)) {
            info->commandresponse = 0;
            info->iscommandresponse = VARIANT_FALSE;
        }
    });
}

// Unlike the other protocols, this one hands out null for a text that the message lacks.
HRESULT CXMLHartCommunication::RecvCommunicationError(BSTR* tag, BSTR* descriptor,
                                                      FDTCommunicationError* err,
                                                      VARIANT_BOOL* result) {
    // The flag pointer is checked here as well, because this method does not go through Run, which
    // checks it for the others.
    if (com::AnyNull(tag, descriptor, err, result)) return E_POINTER;
    // A document without an error is no failure: the call returns S_OK with VARIANT_FALSE and null
    // texts, and err keeps its old value. An error without a tag gives VARIANT_TRUE with a null
    // tag.
    return WithDom("RecvCommunicationError", [&](const xml::Document& dom) {
        const auto error = XMLUtilities::RecvCommunicationError(dom);
        if (error) *err = error->error;
        *tag = error && error->tag ? com::NewBstr(*error->tag) : nullptr;
        *descriptor = error ? com::NewBstr(error->descriptor) : nullptr;
        *result = com::ToVariantBool(error.has_value());
        return S_OK;
    });
}

HRESULT CXMLHartCommunication::RecvSequenceBegin(BSTR* uuid, LONG* sequenecTime, LONG* delayTime,
                                                 VARIANT_BOOL* result) {
    if (com::AnyNull(uuid, sequenecTime, delayTime)) return E_POINTER;
    return Recv("RecvSequenceBegin", "SequenceBegin", result, [&](Message& message) {
        // The three attributes are read in this order, and the first one missing stops the rest.
        // Without delayTime the call fails, yet the reference and the sequence time have already
        // been stored.
        message.Get("communicationReference", uuid)
            .Get("sequenceTime", sequenecTime, NodeValue2LongIfFits)
            .Get("delayTime", delayTime, NodeValue2LongIfFits);
    });
}

// Changes only the case without a message, which gives E_FAIL and leaves the caller's pointer
// alone; otherwise the base's answer stands.
HRESULT CXMLHartCommunication::ReadReference(BSTR* result) const {
    // Without a message there is no "-1" here.
    return MessageNode(InitContent()) ? MessageDocument::ReadReference(result) : E_FAIL;
}

}  // namespace zel
