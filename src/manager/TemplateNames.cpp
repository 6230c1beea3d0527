#include "TemplateNames.h"

namespace zel {
namespace {

enum Protocol { kHart = 1, kZelcom = 2, kFFH1 = 4, kBTM = 8, kPBDPV1 = 16 };

struct Message {
    CommunicationContent content;
    const char* name;
    int protocols;  // those that have a template for it
};

constexpr Message kMessages[] = {
    {ConnectRequest, "ConnectRequest", kHart | kZelcom | kFFH1 | kBTM | kPBDPV1},
    {ConnectResponse, "ConnectResponse", kHart | kZelcom | kFFH1 | kBTM | kPBDPV1},
    {DisconnectRequest, "DisconnectRequest", kHart | kZelcom | kFFH1 | kPBDPV1},
    {DisconnectResponse, "DisconnectResponse", kHart | kZelcom | kFFH1 | kBTM | kPBDPV1},
    {DataExchangeRequest, "DataExchangeRequest", kHart | kZelcom},
    {DataExchangeResponse, "DataExchangeResponse", kHart | kZelcom},
    {DataExchangeResponseCommStat, "DataExchangeResponseCommStat", kHart},
    {CommError, "CommunicationError", kHart | kZelcom | kFFH1 | kBTM | kPBDPV1},
    {SequenceBegin, "SequenceBegin", kHart | kZelcom | kFFH1 | kPBDPV1},
    {SequenceEnd, "SequenceEnd", kHart | kZelcom | kFFH1 | kPBDPV1},
    {SequenceStart, "SequenceStart", kHart | kZelcom | kFFH1 | kPBDPV1},
    {Abort, "Abort", kFFH1 | kPBDPV1},
    {FmsInitiateRequest, "FmsInitiateRequest", kFFH1},
    {FmsInitiateResponse, "FmsInitiateResponse", kFFH1},
    {FmsInitiateError, "FmsInitiateError", kFFH1},
    {FmsAbrt, "FmsAbort", kFFH1},
    {FmsAbortRequest, "FmsAbortRequest", kFFH1},
    {FmsAbortIndication, "FmsAbortIndication", kFFH1},
    {FmsStandardResponse, "FmsStandardResponse", kFFH1 | kBTM},
    {FmsStatusRequest, "FmsStatusRequest", kFFH1},
    {FmsStatusResponse, "FmsStatusResponse", kFFH1},
    {FmsServiceError, "FmsServiceError", kFFH1 | kBTM},
    {FmsServiceErrorOd, "FmsServiceErrorOd", kFFH1},
    {FmsIdentifyRequest, "FmsIdentifyRequest", kFFH1},
    {FmsIdentifyResponse, "FmsIdentifyResponse", kFFH1},
    {FmsReadRequest, "FmsReadRequest", kFFH1},
    {FmsReadResponse, "FmsReadResponse", kFFH1 | kBTM},
    {FmsWriteRequest, "FmsWriteRequest", kFFH1},
    {FmsGetOdRequestNamed, "FmsGetOdRequestNamed", kFFH1},
    {FmsGetOdRequestIndexed, "FmsGetOdRequestIndex", kFFH1},
    {FmsGetOdResponse, "FmsGetOdResponse", kFFH1},
    {SmStandardResponse, "SmStandardResponse", kFFH1},
    {SmSetPDTagRequest, "SmSetPDTagRequest", kFFH1},
    {SmSetAddressRequest, "SmSetAddressRequest", kFFH1},
    {SmClearAddressRequest, "SmClearAddressRequest", kFFH1},
    {SmIdentifyRequest, "SmIdentifyRequest", kFFH1},
    {SmIdentifyResponse, "SmIdentifyResponse", kFFH1},
    {SmFindTagQueryPD, "SmFindTagQueryPD", kFFH1},
    {SmFindTagQueryVFD, "SmFindTagQueryVFD", kFFH1},
    {SmFindTagQueryFB, "SmFindTagQueryFB", kFFH1},
    {SmFindTagReplyPD, "SmFindTagReplyPD", kFFH1},
    {SmFindTagReplyVFD, "SmFindTagReplyVFD", kFFH1},
    {SmFindTagReplyFB, "SmFindTagReplyFB", kFFH1},
    {ReadRequest, "ReadRequest", kPBDPV1},
    {ReadResponse, "ReadResponse", kPBDPV1},
    {WriteRequest, "WriteRequest", kPBDPV1},
    {WriteResponse, "WriteResponse", kPBDPV1},
};

std::string MessageTemplate(const std::string& prefix, Protocol protocol,
                            CommunicationContent content) {
    for (const Message& message : kMessages) {
        if (message.content == content && (message.protocols & protocol) != 0) {
            return prefix + message.name + "Template.xml";
        }
    }
    return {};
}

}  // namespace

std::string HartTemplate(CommunicationContent content) {
    return MessageTemplate("Hart", kHart, content);
}

std::string ZelcomTemplate(CommunicationContent content) {
    return MessageTemplate("Zelcom", kZelcom, content);
}

std::string FFH1Template(CommunicationContent content) {
    return MessageTemplate("FFH1", kFFH1, content);
}

std::string BTMTemplate(CommunicationContent content) {
    return MessageTemplate("BTM", kBTM, content);
}

std::string PBDPV1Template(CommunicationContent content) {
    return MessageTemplate("PBDPV1", kPBDPV1, content);
}

std::string TopologyTemplate(BusCategory category) {
    switch (category) {
        case bcZelCOM: return "DtmTopologyZelcomTemplate.xml";
        case bcFFH1: return "DtmFFTopologyTemplate.xml";
        default: return "DtmTopologyTemplate.xml";
    }
}

}  // namespace zel
