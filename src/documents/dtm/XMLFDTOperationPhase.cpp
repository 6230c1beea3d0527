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

HRESULT CXMLFDTOperationPhase::Render(const xml::Document& dom, BSTR* xml) {
    const xml::Node fdt = GetNodeByName(dom, "FDT");
    if (!fdt || !PutNodeValueIfPresent(fdt, "operationPhase", OperationPhase2String(opphase_))) {
        return E_FAIL;
    }
    return Document::Render(dom, xml);
}

HRESULT CXMLFDTOperationPhase::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const xml::Node fdt = GetNodeByName(dom, "FDT");
    const com::Variant phase = fdt ? GetTypedNodeValue(fdt, "operationPhase") : com::Variant();
    if (phase.vt == VT_EMPTY) return E_FAIL;
    opphase_ = String2OperationPhase(com::ToText(phase).value_or(""));
    return Document::ReadBack(dom, result);
}

}  // namespace zel
