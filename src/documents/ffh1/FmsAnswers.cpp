// The FMS answers without data: the standard response and the errors.
#include "FFH1Attributes.h"
#include "XMLFFH1Communication.h"

namespace zel {
namespace {

// Writes and reads the messages that end a service with a bare result or an error. A Send method
// passes an element path and a lambda to Send, and the lambda fills attributes on the Message it
// gets; a Recv method checks its output pointers, then passes a reading lambda to Recv or
// RecvAnswer. Attributes of the top element come before Below, because Below moves the message to
// a deeper element. Sender and receiver meet in the paths and attribute names, so both must change
// together.
constexpr std::string_view kStandardResponse = "FDT/fms:FmsStandardResponse";
constexpr std::string_view kServiceError = "FDT/fms:FmsServiceError";
constexpr std::string_view kCommonInfo = "fms:CommonErrorType/fms:ErrorInfo";
constexpr std::string_view kOdInfo = "fms:OdErrorType/fms:ErrorInfo";
constexpr std::string_view kOdIndex = "fms:OdErrorType/fftypes:Index";

// PutNamed writes responseType from this table and GetNamed reads it back from the same one, so a
// new entry serves the sender and the receiver at once.
constexpr Named<FFResponseType> kResponseTypes[] = {
    {FmsWrite, "FmsWrite"},
    {FmsDeleteVariableList, "FmsDeleteVariableList"},
    {FmsGenericInitiateDownloadSequence, "FmsGenericInitiateDownloadSequence"},
    {FmsGenericDownloadSegment, "FmsGenericDownloadSegment"},
    {FmsAbort, "FmsAbort"},
};

// Expects the message to stand at an ErrorInfo element already, which is why callers pass the
// result of Below. Class and code are written even when they are 0; the two additional values may
// leave no attribute behind.
void PutErrorInfo(Message& message, BYTE errorClass, BYTE errorCode, const VARIANT& additionalCode,
                  BSTR additionalDescription) {
    message.Put("errorClass", errorClass)
        .Put("errorCode", errorCode)
        .PutOrRemove("additionalCode", additionalCode)
        .PutOrRemove("additionalDescription", additionalDescription);
}

// SysStringLen gives 0 for a null BSTR as well as for an empty one, so both come out as null,
// while "abc" comes back as the same pointer. Nothing is copied, and ownership stays with the
// caller.
BSTR NullIfEmpty(BSTR text) {
    return SysStringLen(text) > 0 ? text : nullptr;
}

}  // namespace

HRESULT CXMLFFH1Communication::SendFmsStandardResponse(BSTR commreference,
                                                       FFResponseType responseType,
                                                       VARIANT_BOOL* result) {
    return Send("SendFmsStandardResponse", kStandardResponse, result, [&](Message& message) {
        message.Put(kReference, commreference);
        PutNamed(message, "responseType", responseType, kResponseTypes);
    });
}

HRESULT CXMLFFH1Communication::RecvFmsStandardResponse(BSTR* commreference,
                                                       FFResponseType* responseType,
                                                       VARIANT_BOOL* result) {
    // The lambda writes through both pointers, so they are checked before any reading starts.
    if (com::AnyNull(commreference, responseType)) return E_POINTER;
    return RecvAnswer("RecvFmsStandardResponse", kStandardResponse, result, [&](Message& message) {
        message.Get(kReference, commreference);
        GetNamed(message, "responseType", responseType, kResponseTypes, Case::Ignored);
    });
}

// Only here does an empty text remove its attribute, as a null one does.
HRESULT CXMLFFH1Communication::SendFmsInitiateError(VARIANT varChmaxFmsPduSendingCalled,
                                                    VARIANT varChmaxFmsPduReceivingCalled,
                                                    BSTR fmsFeaturesSupported, BYTE errorClass,
                                                    BYTE errorCode, VARIANT additionalCode,
                                                    BSTR additionalDescription,
                                                    VARIANT_BOOL* result) {
    return Send("SendFmsInitiateError", "FDT/fms:FmsInitiateError", result, [&](Message& message) {
        message.PutOrRemove("maxFmsPduSendingCalled", varChmaxFmsPduSendingCalled)
            .PutOrRemove("maxFmsPduReceivingCalled", varChmaxFmsPduReceivingCalled)
            .PutOrRemove("fftypes:fmsFeaturesSupported", NullIfEmpty(fmsFeaturesSupported));
        PutErrorInfo(message.Below(kCommonInfo), errorClass, errorCode, additionalCode,
                     NullIfEmpty(additionalDescription));
    });
}

HRESULT CXMLFFH1Communication::RecvFmsInitiateError(BYTE* errorClass, BYTE* errorCode,
                                                    VARIANT_BOOL* result) {
    if (com::AnyNull(errorClass, errorCode)) return E_POINTER;
    // This is the sender's top element joined with kCommonInfo, so reading starts right at
    // ErrorInfo and needs no Below. The PDU sizes, features and additional values a sender may
    // write are not handed out.
    constexpr std::string_view kInfo = "FDT/fms:FmsInitiateError/fms:CommonErrorType/fms:ErrorInfo";
    return Recv("RecvFmsInitiateError", kInfo, result, [&](Message& message) {
        message.Get("errorClass", errorClass, AsByte).Get("errorCode", errorCode, AsByte);
    });
}

HRESULT CXMLFFH1Communication::SendFmsServiceError(BSTR commreference, BYTE errorClass,
                                                   BYTE errorCode, VARIANT additionalCode,
                                                   BSTR additionalDescription,
                                                   VARIANT_BOOL* result) {
    return Send("SendFmsServiceError", kServiceError, result, [&](Message& message) {
        message.Put(kReference, commreference);
        PutErrorInfo(message.Below(kCommonInfo), errorClass, errorCode, additionalCode,
                     additionalDescription);
    });
}

HRESULT CXMLFFH1Communication::SendFmsServiceErrorOd(BSTR commreference, BYTE errorClass,
                                                     BYTE errorCode, VARIANT additionalCode,
                                                     BSTR additionalDescription,
                                                     VARIANT varboolreadAccess,
                                                     VARIANT varboolwriteAccess,
                                                     LONG odErrorTypeindex, VARIANT_BOOL* result) {
    return Send("SendFmsServiceErrorOd", kServiceError, result, [&](Message& message) {
        message.Put(kReference, commreference);
        PutErrorInfo(message.Below(kOdInfo), errorClass, errorCode, additionalCode,
                     additionalDescription);
        // kOdIndex starts again at fms:OdErrorType, so it counts from the service error element
        // and not from the ErrorInfo reached above. Index and ErrorInfo are therefore siblings.
        message.Below(kOdIndex).Put("fdt:index", odErrorTypeindex);
        PutAccessFlags(message, varboolreadAccess, varboolwriteAccess);
    });
}

// `nonOdError` is an input: the caller says which of the two forms it expects.
HRESULT CXMLFFH1Communication::RecvFmsServiceError(BSTR* commreference, VARIANT_BOOL* nonOdError,
                                                   BYTE* errorClass, BYTE* errorCode,
                                                   VARIANT* additionalCode,
                                                   BSTR* additionalDescription, VARIANT* Index,
                                                   VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, nonOdError, errorClass, errorCode, additionalCode,
                     additionalDescription, Index)) {
        return E_POINTER;
    }
    // VARIANT_TRUE is -1 and the test is for exactly that value: -1 picks the common form, while 0
    // and also 1 pick the Od form. The document itself is not asked.
    const bool common = *nonOdError == VARIANT_TRUE;
    return RecvAnswer("RecvFmsServiceError", kServiceError, result, [&](Message& message) {
        message.Get(kReference, commreference);
        message.Below(common ? kCommonInfo : kOdInfo)
            .Get("errorClass", errorClass, AsByte)
            .Get("errorCode", errorCode, AsByte)
            .GetOrEmpty("additionalCode", additionalCode)
            .GetOrNull("additionalDescription", additionalDescription);
        // The common form carries no index, so the caller gets a VT_I4 of -1 instead. The
        // assignment overwrites *Index without releasing what it held, so a VARIANT passed in must
        // own nothing.
        if (common) {
            *Index = com::Variant(VT_I4, -1).detach();
        } else {
            message.Below(kOdIndex).Get("fdt:index", Index, AsIndex);
        }
    });
}

}  // namespace zel
