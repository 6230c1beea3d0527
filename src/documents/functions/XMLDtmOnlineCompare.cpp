#include "XMLDtmOnlineCompare.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmOnlineCompare",
    .initEnding = kInAssignment,
    .getXMLWithoutDom = WithoutDom::Fail,
    .loadFaultText = "XMLDtmOnlineCompare:LoadXML(",
};

}  // namespace

CXMLDtmOnlineCompare::CXMLDtmOnlineCompare() : DualDocument(kTraits) {}

HRESULT CXMLDtmOnlineCompare::Set(VARIANT_BOOL isequal) {
    isequal_ = isequal == VARIANT_TRUE;
    failure_.reset();
    return S_OK;
}

HRESULT CXMLDtmOnlineCompare::SetCommError(FDTCommunicationError err, BSTR tag) {
    failure_ = Failure{err, com::TextOf(tag)};
    return S_OK;
}

HRESULT CXMLDtmOnlineCompare::AddError(short nr, BSTR name, BSTR description) {
    return Guarded({kTraits.className, "AddError", kInAssignment}, [&] {
        errors_.push_back({com::TextOf(name), com::TextOf(description), nr});
        return S_OK;
    });
}

// Works on a copy, so that the result and its model entry are still there the next time.
HRESULT CXMLDtmOnlineCompare::Render(const xml::Document& dom, BSTR* xml) {
    const xml::Document copy(dom.Clone());
    const xml::Node fdt = GetNodeByName(copy, "FDT");
    const xml::Node result = GetNodeByName(copy, "CompareResult");
    if (!fdt || !result) return E_FAIL;
    if (!failure_) return WriteResult(copy, result) ? Document::Render(copy, xml) : E_FAIL;

    fdt.RemoveChild(result);
    const bool written = fdt.Append(xml::Node::NewElement("fdt:CommunicationError"))
                             .Add("communicationError", CommError2String(failure_->error))
                             .TryAdd("tag", failure_->tag);
    return written ? Document::Render(copy, xml) : E_FAIL;
}

bool CXMLDtmOnlineCompare::WriteResult(const xml::Document& dom, const xml::Node& result) const {
    if (!PutNodeValue(result, "statusFlag", isequal_ ? "equal" : "notEqual")) return false;
    if (errors_.empty()) {
        result.RemoveChildren();
        return true;
    }
    const xml::Node model = GetNodeByName(dom, "fdt:StatusInformation/fdt:EnumeratorEntry");
    return model && WriteErrorEntries(GetNodeByName(dom, "fdt:StatusInformation"), model, errors_);
}

}  // namespace zel
