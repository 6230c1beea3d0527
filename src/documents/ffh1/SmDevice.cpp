// The system management services that set a device's tag and address, and identify it.
#include "FFH1Attributes.h"
#include "XMLFFH1Communication.h"

namespace zel {
namespace {

// Sends and reads the services that give a device its tag and address or ask who it is. A request
// about one device starts with the same three attributes, which PutDevice and GetDevice handle
// before the method chains its own. The identify request carries an address in a child element
// instead, and the identify response carries its data in entry elements below the top one. Answers
// are read through RecvAnswer and requests through Recv. The tables turn reason codes and service
// numbers into text and back.
constexpr std::string_view kStandardResponse = "FDT/SmStandardResponse";
constexpr std::string_view kSetPDTagRequest = "FDT/SmSetPDTagRequest";
constexpr std::string_view kSetAddressRequest = "FDT/SmSetAddressRequest";
constexpr std::string_view kClearAddressRequest = "FDT/SmClearAddressRequest";
constexpr std::string_view kIdentifyRequest = "FDT/SmIdentifyRequest";
constexpr std::string_view kIdentifyResponse = "FDT/SmIdentifyResponse";
constexpr std::string_view kIdentifyEntry = "SmIdentifyResponseEntry";

// Serves both directions of the standard response. The strings are matched against documents, so
// their uneven capitals, as in "multipleResponsefromWhoHasPDTag", are part of the format and have
// to stay.
constexpr Named<FFReasonCode> kReasonCodes[] = {
    {success, "success"},
    {serviceNotSupported, "serviceNotSupported"},
    {invalidParameter, "invalidParameter"},
    {errorDLLInsufficientResources, "errorDLLInsufficientResources"},
    {errorDLLSendingQueueFull, "errorDLLSendingQueueFull"},
    {errorDLLErrorTimeOutBeforeTransmission, "errorDLLErrorTimeOutBeforeTransmission"},
    {errorDLLReasonUnspecified, "errorDLLReasonUnspecified"},
    {deviceFailedRespondSetPDTag, "deviceFailedRespondSetPDTag"},
    {deviceFailedRespondWhoHasPDTag, "deviceFailedRespondWhoHasPDTag"},
    {deviceFailedRespondSetAddress, "deviceFailedRespondSetAddress"},
    {deviceFailedRespondIdentify, "deviceFailedRespondIdentify"},
    {deviceFailedRespondEnableSMOp, "deviceFailedRespondEnableSMOp"},
    {deviceFailedRespondClearAddress, "deviceFailedRespondClearAddress"},
    {multipleResponsefromWhoHasPDTag, "multipleResponsefromWhoHasPDTag"},
    {nonMatchingPDTagfromWhoHasPDTag, "nonMatchingPDTagfromWhoHasPDTag"},
    {nonMatchingPDTagfromIdentify, "nonMatchingPDTagfromIdentify"},
    {nonMatchingdevIDfromIdentify, "nonMatchingdevIDfromIdentify"},
    {remoteErrorInvalidState, "remoteErrorInvalidState"},
    {remoteErrorPDTagMatch, "remoteErrorPDTagMatch"},
    {remoteErrordevIDMatch, "remoteErrordevIDMatch"},
    {remoteErrorSMIBWriteFailed, "remoteErrorSMIBWriteFailed"},
    {remoteErrorStartingSMOperational, "remoteErrorStartingSMOperational"},
};

// The enumerators begin with SMS but the texts with Sm, so SMSSetPDTag is written as "SmSetPDTag".
// The text cannot be derived from the enumerator's own name.
constexpr Named<FFSmServiceID> kServices[] = {
    {SMSSetPDTag, "SmSetPDTag"},
    {SMSSetAddress, "SmSetAddress"},
    {SMSClearAddress, "SmClearAddress"},
    {SMSIdentify, "SmIdentify"},
    {SMSFindTagQuery, "SmFindTagQuery"},
    {SMSClearAssignmentInfo, "SmClearAssignmentInfo"},
    {SMSSetAssignmentInfo, "SmSetAssignmentInfo"},
};

// Writes what the device requests have in common and returns the message, so a caller can go on
// chaining. It has to be called while the message still stands at the top element.
Message& PutDevice(Message& message, BSTR commreference, BSTR tag, short nodeId) {
    return message.Put(kReference, commreference).Put("fdt:tag", tag).Put("fftypes:nodeId", nodeId);
}

// The reading side of PutDevice: a change to an attribute name in one must be made in the other.
Message& GetDevice(Message& message, BSTR* commreference, BSTR* tag, short* nodeId) {
    return message.Get(kReference, commreference)
        .Get("fdt:tag", tag)
        .Get("fftypes:nodeId", nodeId, NodeValue2Short);
}

}  // namespace

HRESULT CXMLFFH1Communication::SendSmStandardResponse(BSTR commreference, FFReasonCode reasonCode,
                                                      FFSmServiceID smServiceID,
                                                      VARIANT_BOOL* result) {
    return Send("SendSmStandardResponse", kStandardResponse, result, [&](Message& message) {
        message.Put(kReference, commreference);
        PutNamed(message, "reasonCode", reasonCode, kReasonCodes);
        PutNamed(message, "fftypes:smServiceID", smServiceID, kServices);
    });
}

HRESULT CXMLFFH1Communication::RecvSmStandardResponse(BSTR* commreference, FFReasonCode* reasonCode,
                                                      FFSmServiceID* smServiceID,
                                                      VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, reasonCode, smServiceID)) return E_POINTER;
    return RecvAnswer("RecvSmStandardResponse", kStandardResponse, result, [&](Message& message) {
        message.Get(kReference, commreference);
        // Both names are matched without regard to case, so "SUCCESS" reads as success. The status
        // response in the FMS services is stricter and asks for exact case.
        GetNamed(message, "reasonCode", reasonCode, kReasonCodes, Case::Ignored);
        GetNamed(message, "fftypes:smServiceID", smServiceID, kServices, Case::Ignored);
    });
}

HRESULT CXMLFFH1Communication::SendSmSetPDTagRequest(BSTR commreference, BSTR tag, short nodeId,
                                                     BSTR deviceId, VARIANT_BOOL clearPDTag,
                                                     VARIANT_BOOL* result) {
    const auto write = [&](Message& message) {
        // VARIANT_TRUE is -1, and written as it stands it would put "-1" into the document. It is
        // therefore mapped to 1, while other values pass unchanged: -1 gives 1, 0 gives 0 and 1
        // gives 1. The conditional has type int, so Put receives a number and not a VARIANT_BOOL.
        PutDevice(message, commreference, tag, nodeId)
            .Put("fftypes:devID", deviceId)
            .Put("clearPDTag", clearPDTag == VARIANT_TRUE ? 1 : clearPDTag);
    };
    return Send({"SendSmSetPDTagRequest", kFullStop}, kSetPDTagRequest, result, write);
}

HRESULT CXMLFFH1Communication::RecvSmSetPDTagRequest(BSTR* commreference, BSTR* tag, short* nodeId,
                                                     BSTR* devID, VARIANT_BOOL* clearPDTag,
                                                     VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, tag, nodeId, devID, clearPDTag)) return E_POINTER;
    return Recv("RecvSmSetPDTagRequest", kSetPDTagRequest, result, [&](Message& message) {
        // GetDevice returns the message, so the two attributes particular to this request are read
        // from the same element.
        GetDevice(message, commreference, tag, nodeId)
            .Get("fftypes:devID", devID)
            .Get("clearPDTag", clearPDTag, NodeValue2Bool);
    });
}

HRESULT CXMLFFH1Communication::SendSmSetAddressRequest(BSTR commreference, BSTR tag, short nodeId,
                                                       BYTE smAPClockSyncInterval,
                                                       BYTE smPrimaryAPTimePublisher,
                                                       VARIANT_BOOL* result) {
    return Send("SendSmSetAddressRequest", kSetAddressRequest, result, [&](Message& message) {
        PutDevice(message, commreference, tag, nodeId)
            .Put("smAPClockSyncInterval", smAPClockSyncInterval)
            .Put("smPrimaryAPTimePublisher", smPrimaryAPTimePublisher);
    });
}

HRESULT CXMLFFH1Communication::RecvSmSetAddressRequest(BSTR* commreference, BSTR* tag,
                                                       short* nodeId, char* smAPClockSyncInterval,
                                                       char* smPrimaryAPTimePublisher,
                                                       VARIANT_BOOL* result) {
    // The two intervals are handed out as char, although SendSmSetAddressRequest takes them as
    // BYTE; AsByte does the conversion for both.
    if (com::AnyNull(commreference, tag, nodeId, smAPClockSyncInterval, smPrimaryAPTimePublisher)) {
        return E_POINTER;
    }
    return Recv("RecvSmSetAddressRequest", kSetAddressRequest, result, [&](Message& message) {
        GetDevice(message, commreference, tag, nodeId)
            .Get("smAPClockSyncInterval", smAPClockSyncInterval, AsByte)
            .Get("smPrimaryAPTimePublisher", smPrimaryAPTimePublisher, AsByte);
    });
}

HRESULT CXMLFFH1Communication::RecvSmClearAddressRequest(BSTR* commreference, BSTR* tag,
                                                         short* nodeId, BSTR* devID,
                                                         VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, tag, nodeId, devID)) return E_POINTER;
    return Recv("RecvSmClearAddressRequest", kClearAddressRequest, result, [&](Message& message) {
        // The device ID is the one attribute this request has beyond the common three.
        GetDevice(message, commreference, tag, nodeId).Get("fftypes:devID", devID);
    });
}

HRESULT CXMLFFH1Communication::SendSmIdentifyRequest(BSTR commreference, short linkId, short nodeId,
                                                     short selector, VARIANT_BOOL* result) {
    return Send("SendSmIdentifyRequest", kIdentifyRequest, result, [&](Message& message) {
        message.Put(kReference, commreference);
        // The reference belongs to the top element and is written before Below moves on to the
        // address, where the three numbers go.
        PutAddress(message.Below(kAddress), linkId, nodeId, selector);
    });
}

HRESULT CXMLFFH1Communication::RecvSmIdentifyRequest(BSTR* commreference, short* linkId,
                                                     short* nodeId, short* selector,
                                                     VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, linkId, nodeId, selector)) return E_POINTER;
    return Recv("RecvSmIdentifyRequest", kIdentifyRequest, result, [&](Message& message) {
        message.Get(kReference, commreference);
        // Unlike PutAddress, GetAddress is given the message while it still stands at the top
        // element, not the result of Below. NodeValue2Short is passed along as the converter for
        // the three parts.
        GetAddress(message, linkId, nodeId, selector, NodeValue2Short);
    });
}

// Each call adds one more entry.
HRESULT CXMLFFH1Communication::SendSmIdentifyResponse(BSTR commreference, BSTR pdTag, BSTR devID,
                                                      VARIANT_BOOL* result) {
    return Send("SendSmIdentifyResponse", kIdentifyResponse, result, [&](Message& message) {
        message.Put(kReference, commreference);
        // The new element is appended to the current one, which is still the top element because
        // no Below came before. Its schema name is given at creation, since a DOM element cannot
        // change its namespace later.
        const xml::Node entry = message.element().Append(
            xml::Node::NewElement(kIdentifyEntry, "x-schema:FdtFFH1CommunicationSchema.xml"));
        // TryAdd reports failure by its result, so a failure has to be passed on to the message by
        // hand. If the tag fails, the device ID is not tried. The entry is already in the tree by
        // then, as it was appended before its attributes were set.
        if (!entry.TryAdd("fdt:tag", pdTag) || !entry.TryAdd("fftypes:devID", devID)) {
            message.Apply(Effect::Flag);
            message.Apply(Effect::Fail);
        }
    });
}

HRESULT CXMLFFH1Communication::RecvSmIdentifyResponse(BSTR* commreference, BSTR* tag, BSTR* devID,
                                                      VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, tag, devID)) return E_POINTER;
    return RecvAnswer("RecvSmIdentifyResponse", kIdentifyResponse, result, [&](Message& message) {
        message.Get(kReference, commreference);
        // Reads one entry and does not loop. After two calls of SendSmIdentifyResponse the
        // document holds two entries, but a call here still hands out a single tag and device ID.
        message.Below(kIdentifyEntry).Get("fdt:tag", tag).Get("fftypes:devID", devID);
    });
}

}  // namespace zel
