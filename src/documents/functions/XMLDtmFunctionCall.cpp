#include "XMLDtmFunctionCall.h"

#include <algorithm>

#include "Text.h"
#include "Variant.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {
    {"", "x-schema:DTMFunctionCallSchema.xml"},
    {"func", "x-schema:DTMFunctionsSchema.xml"},
    {"ops", "x-schema:FDTOperationPhaseSchema.xml"},
    kAppIdPrefix,
};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmFunctionCall",
    .ending = kInAssignment,
    .loadFaultText = "XMLDtmFunctionCall:LoadXML(",
    .prefixes = kPrefixes,
};

constexpr std::string_view kCall = "FDT/FDTFunctionCall";
constexpr std::string_view kFunctionId = "func:functionId";
constexpr std::string_view kPhase = "ops:operationPhase";
constexpr std::string_view kApplicationId = "appId:ApplicationId";
constexpr std::string_view kPhaseNamespace = "x-schema:FDTOperationPhaseSchema.xml";

// These two leave nothing of an earlier call behind for a value that has no name.

void WritePhase(const xml::Node& call, FDTOperationPhase phase) {
    const std::string_view name = OperationPhase2String(phase);
    if (phase == fdtnoOperationPhaseSelected || name.empty()) return call.RemoveAttribute(kPhase);
    // Readers look the phase up by its prefix, which a loaded text may have bound to another
    // namespace; the call then binds it again for itself.
    BindPrefix(call, {"ops", kPhaseNamespace});
    call.Add(kPhase, name);
}

// A call carries one application id: the first that a text holds takes it, and the others go.
void WriteApplicationId(const xml::Document& dom, const xml::Node& call, FDTApplicationId id) {
    const std::string_view name = AppId2String(id);
    const auto present = dom.ElementsByTagName(kApplicationId);
    for (std::size_t each = name.empty() ? 0 : 1; each < present.size(); ++each) {
        present[each].parent().RemoveChild(present[each]);
    }
    if (name.empty()) return;
    if (present.empty()) {
        call.Append(CreateApplicationIdElement(id));
    } else {
        present.front().Add("applicationId", name);
    }
}

}  // namespace

CXMLDtmFunctionCall::CXMLDtmFunctionCall() : DualDocument(kTraits) {}

// A phase or an application id that has no name could not travel, and is refused, as is a call
// that the loaded text could not hold.
HRESULT CXMLDtmFunctionCall::Set(LONG functionId, FDTOperationPhase phase, FDTApplicationId appId) {
    if ((phase != fdtnoOperationPhaseSelected && OperationPhase2String(phase).empty()) ||
        (appId != fdtnoAppIdSelected && AppId2String(appId).empty())) {
        return E_FAIL;
    }
    return Guard("Set", [&] {
        return ChangeContent(call_, [&] { call_ = {appId, phase, functionId}; });
    });
}

HRESULT CXMLDtmFunctionCall::Get(LONG* functionId, FDTOperationPhase* phase,
                                 FDTApplicationId* appId) {
    if (com::AnyNull(functionId, phase, appId)) return E_POINTER;
    *functionId = call_.functionId;
    *phase = call_.phase;
    *appId = call_.appId;
    return S_OK;
}

// A loaded call is rendered as it was read until the next Set, so that it keeps what it left out.
HRESULT CXMLDtmFunctionCall::Render(const xml::Document& dom, BSTR* xml) {
    if (RendersAsRead()) return Document::Render(dom, xml);
    const xml::Node call = GetNodeByName(dom, kCall);
    if (!call || !PutNodeValueIfPresent(call, kFunctionId, call_.functionId)) return E_FAIL;
    WritePhase(call, call_.phase);
    WriteApplicationId(dom, call, call_.appId);
    return Document::Render(dom, xml);
}

// A text that a DTM could not run as it was meant is refused: one that names no function, or one
// whose function, phase or application id has no value here.
HRESULT CXMLDtmFunctionCall::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const xml::Node call = GetNodeByName(dom, kCall);
    if (!call) return Refused(dom, "The text has no FDT/FDTFunctionCall.");
    const auto functionText = GetNodeValue(call, kFunctionId);
    if (!functionText) return Refused(dom, "The FDT/FDTFunctionCall has no func:functionId.");
    // The conversion rounds a fraction, but a text beyond 32 bits, or one that is no number,
    // names no function.
    const auto functionId = com::ToLong(*functionText);
    if (!functionId) {
        return Refused(dom,
                       "The func:functionId " + Quoted(*functionText) + " is no 32-bit number.");
    }
    const auto elements = dom.ElementsByTagName(kApplicationId);
    const auto ids = GetXML2ApplicationIds(elements);
    if (!ids) {
        const auto unknown = std::ranges::find_if(
            elements, [](const xml::Node& element) { return !GetXML2ApplicationIds({element}); });
        const std::string name = unknown == elements.end()
                                     ? std::string()
                                     : GetNodeValue(*unknown, "applicationId").value_or("");
        return Refused(dom, "The text names the unknown application id " + Quoted(name) + ".");
    }

    // A call without a phase, or with an empty one, names none.
    const std::string phaseText = GetNodeValue(call, kPhase).value_or("");
    const FDTOperationPhase phase = String2OperationPhase(phaseText);
    if (!phaseText.empty() && phase == fdtnoOperationPhaseSelected) {
        return Refused(
            dom, "The ops:operationPhase " + Quoted(phaseText) + " names no operation phase.");
    }
    call_ = {ids->empty() ? fdtnoAppIdSelected : ids->front(), phase, *functionId};
    return Document::ReadBack(dom, result);
}

}  // namespace zel
