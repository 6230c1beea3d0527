#include "XMLFDTOperationPhase.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:FDTOperationPhaseSchema.xml"}};

constexpr DocumentTraits kTraits = {
    .className = "CXMLFDTOperationPhase",
    .ending = kTwoBlanks,
    .getXMLWithoutDom = WithoutDom::Fail,
    .loadClearsResult = true,
    .loadFaultText = "XMLDtmParameter:LoadXML(",
    .prefixes = kPrefixes,
};

}  // namespace

CXMLFDTOperationPhase::CXMLFDTOperationPhase() : DualDocument(kTraits) {}

HRESULT CXMLFDTOperationPhase::Get(FDTOperationPhase* opphase) {
    if (!opphase) return E_POINTER;
    *opphase = opphase_;
    return S_OK;
}

// The phase is only read, so the text is handed out as it was loaded: a phase that the reader does
// not know stays as it is written.
HRESULT CXMLFDTOperationPhase::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const xml::Node fdt = GetNodeByName(dom, "FDT");
    if (!fdt) return Refused(dom, "The text has no FDT element.");
    const com::Variant phase = GetTypedNodeValue(fdt, "operationPhase");
    if (phase.vt == VT_EMPTY) return Refused(dom, "The element FDT has no operationPhase.");
    opphase_ = String2OperationPhase(com::ToText(phase).value_or(""));
    return Document::ReadBack(dom, result);
}

}  // namespace zel
