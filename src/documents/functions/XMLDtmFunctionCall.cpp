#include "XMLDtmFunctionCall.h"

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

void WriteApplicationId(const xml::Document& dom, const xml::Node& call, FDTApplicationId id) {
    const std::string_view name = AppId2String(id);
    const auto present = dom.ElementsByTagName(kApplicationId);
    if (name.empty()) {
        for (const xml::Node& element : present) element.parent().RemoveChild(element);
    } else if (present.empty()) {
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

HRESULT CXMLDtmFunctionCall::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const xml::Node call = GetNodeByName(dom, kCall);
    const auto functionId = call ? GetNodeValue(call, kFunctionId) : std::nullopt;
    const auto ids = GetXML2ApplicationIds(dom.ElementsByTagName(kApplicationId));
    if (!functionId || !ids) return E_FAIL;
    call_.functionId = Variant2Long(*functionId);

    // A missing or unknown phase leaves the earlier one; an empty text withdraws it.
    if (const auto name = GetNodeValue(call, kPhase)) {
        const FDTOperationPhase phase = String2OperationPhase(*name);
        if (name->empty() || phase != fdtnoOperationPhaseSelected) call_.phase = phase;
    }
    call_.appId = ids->empty() ? fdtnoAppIdSelected : ids->front();
    return Document::ReadBack(dom, result);
}

}  // namespace zel
