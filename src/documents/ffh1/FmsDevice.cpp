// The FMS services that ask a device about itself: identify and status.
#include "FFH1Attributes.h"
#include "XMLFFH1Communication.h"

namespace zel {
namespace {

// Sends and reads the identify and status services, each as a request and a response. The requests
// carry nothing but the communication reference, so they go through the shared SendReference and
// RecvReference. The responses add their own attributes in a lambda given to Send or Recv. All of
// these sit on the top element, so no method here moves to a child, and the order within a lambda
// matters less than in messages with nested parts.
constexpr std::string_view kIdentifyRequest = "FDT/fms:FmsIdentifyRequest";
constexpr std::string_view kIdentifyResponse = "FDT/fms:FmsIdentifyResponse";
constexpr std::string_view kStatusRequest = "FDT/fms:FmsStatusRequest";
constexpr std::string_view kStatusResponse = "FDT/fms:FmsStatusResponse";

// Enumerator and text are spelled alike, but the text is what goes into the document. Renaming an
// enumerator must leave its string alone, or documents from other senders stop matching.
constexpr Named<FFLogicalStatus> kLogicalStatuses[] = {
    {stateChangesAllowed, "stateChangesAllowed"},
    {limitedServicesPermitted, "limitedServicesPermitted"},
    {odLoadingNonInteracting, "odLoadingNonInteracting"},
    {odLoadingInteracting, "odLoadingInteracting"},
};

constexpr Named<FFPhysicalStatus> kPhysicalStatuses[] = {
    {operational, "operational"},
    {partiallyOperational, "partiallyOperational"},
    {inoperable, "inoperable"},
    {needsCommissioning, "needsCommissioning"},
};

}  // namespace

HRESULT CXMLFFH1Communication::SendFmsIdentifyRequest(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference({"SendFmsIdentifyRequest", kFullStop}, kIdentifyRequest, commreference,
                         result);
}

HRESULT CXMLFFH1Communication::RecvFmsIdentifyRequest(BSTR* commreference, VARIANT_BOOL* result) {
    return RecvReference("RecvFmsIdentifyRequest", kIdentifyRequest, commreference, result);
}

HRESULT CXMLFFH1Communication::SendFmsIdentifyResponse(BSTR commreference, BSTR vendor,
                                                       BSTR modelName, BSTR revision,
                                                       VARIANT_BOOL* result) {
    // All four values are written with plain Put, not PutOrRemove, so this method does not ask for
    // an attribute to be dropped when a text is absent.
    return Send("SendFmsIdentifyResponse", kIdentifyResponse, result, [&](Message& message) {
        message.Put(kReference, commreference)
            .Put("fdt:vendor", vendor)
            .Put("modelName", modelName)
            .Put("revision", revision);
    });
}

HRESULT CXMLFFH1Communication::RecvFmsIdentifyResponse(BSTR* commreference, BSTR* vendor,
                                                       BSTR* modelName, BSTR* revision,
                                                       VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, vendor, modelName, revision)) return E_POINTER;
    return Recv("RecvFmsIdentifyResponse", kIdentifyResponse, result, [&](Message& message) {
        // Reads the same four attributes that SendFmsIdentifyResponse writes, each into a BSTR the
        // caller has to free.
        message.Get(kReference, commreference)
            .Get("fdt:vendor", vendor)
            .Get("modelName", modelName)
            .Get("revision", revision);
    });
}

HRESULT CXMLFFH1Communication::SendFmsStatusRequest(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference({"SendFmsStatusRequest", kFullStop}, kStatusRequest, commreference,
                         result);
}

HRESULT CXMLFFH1Communication::RecvFmsStatusRequest(BSTR* commreference, VARIANT_BOOL* result) {
    return RecvReference("RecvFmsStatusRequest", kStatusRequest, commreference, result);
}

HRESULT CXMLFFH1Communication::SendFmsStatusResponse(BSTR commreference,
                                                     FFLogicalStatus logicalStatus,
                                                     FFPhysicalStatus physicalStatus,
                                                     BSTR localDetail, VARIANT_BOOL* result) {
    return Send("SendFmsStatusResponse", kStatusResponse, result, [&](Message& message) {
        // The detail is optional and goes through PutOrRemove, so a null text takes away a detail
        // left from an earlier message.
        message.Put(kReference, commreference).PutOrRemove("localDetail", localDetail);
        PutNamed(message, "logicalStatus", logicalStatus, kLogicalStatuses);
        PutNamed(message, "physicalStatus", physicalStatus, kPhysicalStatuses);
    });
}

HRESULT CXMLFFH1Communication::RecvFmsStatusResponse(BSTR* commreference,
                                                     FFLogicalStatus* logicalStatus,
                                                     FFPhysicalStatus* physicalStatus,
                                                     VARIANT* localDetail, VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, logicalStatus, physicalStatus, localDetail)) return E_POINTER;
    return Recv("RecvFmsStatusResponse", kStatusResponse, result, [&](Message& message) {
        // The sender takes localDetail as a BSTR, but here it is a VARIANT, so an absent detail
        // can be reported as an empty VARIANT and kept apart from an empty text.
        message.Get(kReference, commreference).GetOrEmpty("localDetail", localDetail);
        // Both names are compared with exact case: "operational" matches its entry, "Operational"
        // does not.
        GetNamed(message, "logicalStatus", logicalStatus, kLogicalStatuses, Case::Exact);
        GetNamed(message, "physicalStatus", physicalStatus, kPhysicalStatuses, Case::Exact);
    });
}

}  // namespace zel
