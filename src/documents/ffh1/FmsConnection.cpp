// The FMS services that open and end a connection: initiate and abort.
#include "FFH1Attributes.h"
#include "XMLFFH1Communication.h"

namespace zel {
namespace {

// Turns the arguments of the connection services into attributes and child elements of one
// message, and reads them back. Most methods go through Send or Recv with a lambda; the initiate
// request is sent through Run instead, because it brings its own policy for parts that are not
// there yet. On the way in, names become enumerators through a table or a converter function, and
// the two abort receivers differ in how they treat an unknown identifier. Attributes of the top
// element are handled before the message moves to the address or the VfdTag element.
constexpr std::string_view kInitiateRequest = "FDT/fms:FmsInitiateRequest";
constexpr std::string_view kInitiateResponse = "FDT/fms:FmsInitiateResponse";
constexpr std::string_view kAbortRequest = "FDT/fms:FmsAbortRequest";

// What the request lacks is made where its schema allows it; a value that cannot be written
// ends the method.
constexpr Policy kWholeElements = {.firstResult = VARIANT_TRUE,
                                   .missingElement = Effect::Skip,
                                   .missingAttribute = Effect::Skip,
                                   .usesInitContent = true};

// Used for reading. SendFmsInitiateRequest takes its option as text and writes it unchanged, so a
// sender is not held to these three names.
constexpr Named<FFConnectOption> kConnectOptions[] = {
    {VCRSelector, "VCRSelector"}, {NMAAccess, "NMAAccess"}, {FBAPConnect, "FBAPConnect"}};

// Peers may rely on an identifier that is no name reading as the first one.
FFAbortIdentifier IdentifierByName(std::string_view text) {
    // The result always has a value, so a caller cannot tell a real FMSUSER from a text that was
    // not recognised.
    return String2AbortIdentifier(text).value_or(FMSUSER);
}

// Tries the text as a name first and as a number second. A text of "2" that is no name becomes the
// enumerator with value 2, and a text that is neither gives an empty optional, which leaves the
// outcome to Get.
std::optional<FFAbortIdentifier> IdentifierByNameOrNumber(std::string_view text) {
    if (const auto named = String2AbortIdentifier(text)) return named;
    const auto number = NodeValue2LongIfFits(text);
    if (!number) return std::nullopt;
    // The cast does not check the range, so a number without a named enumerator still reaches the
    // caller as it is.
    return static_cast<FFAbortIdentifier>(*number);
}

}  // namespace

HRESULT CXMLFFH1Communication::SendFmsInitiateRequest(BSTR commreference, BSTR connectoption,
                                                      BSTR vfdTag, BSTR pdTag,
                                                      FFH1FmsInitiateInfo* info,
                                                      VARIANT_BOOL* result) {
    // The lambda reads the address parts through info, so null has to be caught before Run.
    if (!info) return E_POINTER;
    const auto write = [&](Message& message) {
        message.Put("connectOption", connectoption)
            .Put(kReference, commreference)
            .Put("fdt:tag", pdTag);
        PutAddress(message.Below(kAddress), info->linkId, info->nodeId, info->selector);
        message.Below("fftypes:VfdTag").Put("vfdTag", vfdTag);
    };
    // Run takes the policy as an argument. With kWholeElements, a missing address or VfdTag
    // element meets Effect::Skip.
    return Run(kWholeElements, {"SendFmsInitiateRequest", kFullStop}, kInitiateRequest, result,
               write);
}

HRESULT CXMLFFH1Communication::RecvFmsInitiateRequest(
    FFConnectOption* connectoption, BSTR* commreference, BSTR* pdTag,
    VARIANT* varLongversionOdCalling, VARIANT* varLongprofileNumberCalling,
    VARIANT* varBoolaccessProtectionSupportedCalling, BSTR* passwordAndAccessGroupsCalling,
    short* linkId, short* nodeId, short* selector, BSTR* vfdTag, VARIANT_BOOL* result) {
    if (com::AnyNull(connectoption, commreference, pdTag, varLongversionOdCalling,
                     varLongprofileNumberCalling, varBoolaccessProtectionSupportedCalling,
                     passwordAndAccessGroupsCalling, linkId, nodeId, selector, vfdTag)) {
        return E_POINTER;
    }
    return Recv("RecvFmsInitiateRequest", kInitiateRequest, result, [&](Message& message) {
        GetNamed(message, "connectOption", connectoption, kConnectOptions, Case::Exact);
        // Reference and tag are read with plain Get, the other four values with a fallback: the
        // VARIANTs can be left empty, and the password, being a BSTR, can be left null.
        message.Get(kReference, commreference)
            .Get("fdt:tag", pdTag)
            .GetOrEmpty("versionOdCalling", varLongversionOdCalling)
            .GetOrEmpty("profileNumberCalling", varLongprofileNumberCalling)
            .GetOrEmpty("accessProtectionSupportedCalling", varBoolaccessProtectionSupportedCalling)
            .GetOrNull("passwordAndAccessGroupsCalling", passwordAndAccessGroupsCalling);
        GetAddress(message, linkId, nodeId, selector, NodeValue2Short);
        // When Below finds no VfdTag element, the caller's text is preset to "-1" in a new BSTR.
        // The Get that follows runs in both cases, so the preset has to come before it.
        if (!message.Below("fftypes:VfdTag", Effect::Flag)) *vfdTag = com::NewBstr("-1");
        message.Get("vfdTag", vfdTag);
    });
}

HRESULT CXMLFFH1Communication::SendFmsInitiateResponse(
    BSTR commreference, VARIANT varShortversionOd, VARIANT varShortprofileNumberCalled,
    VARIANT varBoolaccessProtectionSupportedCalled, VARIANT varShortpasswordAndAccessGroupsCalled,
    VARIANT_BOOL* result) {
    // The reference is the one value written in every case. The four others go through
    // PutOrRemove, so an old attribute does not linger when a value is absent.
    return Send("SendFmsInitiateResponse", kInitiateResponse, result, [&](Message& message) {
        message.Put(kReference, commreference)
            .PutOrRemove("fftypes:versionOd", varShortversionOd)
            .PutOrRemove("profileNumberCalled", varShortprofileNumberCalled)
            .PutOrRemove("accessProtectionSupportedCalled", varBoolaccessProtectionSupportedCalled)
            .PutOrRemove("passwordAndAccessGroupsCalled", varShortpasswordAndAccessGroupsCalled);
    });
}

// Hands out the reference and none of the values SendFmsInitiateResponse can add. It names its own
// policy, kLenientFromTrue, where other callers of RecvReference take the default.
HRESULT CXMLFFH1Communication::RecvFmsInitiateResponse(BSTR* fmsreference, VARIANT_BOOL* result) {
    return RecvReference("RecvFmsInitiateResponse", kInitiateResponse, fmsreference, result,
                         kLenientFromTrue);
}

HRESULT CXMLFFH1Communication::SendFmsAbortRequest(BSTR commreference, BSTR abortIdentifier,
                                                   BYTE abortReason, BSTR abortDetail,
                                                   VARIANT_BOOL* result) {
    return Send("SendFmsAbortRequest", kAbortRequest, result, [&](Message& message) {
        message.Put(kReference, commreference)
            .Put("abortIdentifier", abortIdentifier)
            .Put("abortReason", abortReason)
            .PutOrRemove("abortDetail", abortDetail);
    });
}

HRESULT CXMLFFH1Communication::RecvFmsAbortRequest(BSTR* commreference,
                                                   FFAbortIdentifier* abortIdentifier,
                                                   BYTE* abortReason, BSTR* abortDetail,
                                                   VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, abortIdentifier, abortReason, abortDetail)) return E_POINTER;
    return Recv("RecvFmsAbortRequest", kAbortRequest, result, [&](Message& message) {
        // IdentifierByName turns an unknown text into FMSUSER here, whereas RecvFmsAbortIndication
        // tries such a text as a number before giving up.
        message.Get(kReference, commreference)
            .Get("abortIdentifier", abortIdentifier, IdentifierByName)
            .Get("abortReason", abortReason, AsByte)
            .Get("abortDetail", abortDetail);
    });
}

HRESULT CXMLFFH1Communication::RecvFmsAbortIndication(BSTR* commreference,
                                                      VARIANT_BOOL* locallyGenerated,
                                                      FFAbortIdentifier* abortIdentifier,
                                                      char* abortReason, BSTR* abortDetail,
                                                      VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, locallyGenerated, abortIdentifier, abortReason, abortDetail)) {
        return E_POINTER;
    }
    // Callers know the catch-all text with this lower-case a.
    return Recv("RecvFmsabortIndication", "FDT/fms:FmsAbortIndication", result,
                [&](Message& message) {
                    message.Get(kReference, commreference)
                        .Get("locallyGenerated", locallyGenerated, NodeValue2Bool)
                        .Get("abortIdentifier", abortIdentifier, IdentifierByNameOrNumber)
                        .Get("abortReason", abortReason, AsByte)
                        .Get("abortDetail", abortDetail);
                });
}

}  // namespace zel
