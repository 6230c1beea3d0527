#include "XMLDtmDeviceStatus.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmDeviceStatus",
    .initEnding = kInAssignment,
    .loadFaultText = "XMLDtmDeviceStatus:LoadXML(",
};

}  // namespace

CXMLDtmDeviceStatus::CXMLDtmDeviceStatus() : DualDocument(kTraits) {}

HRESULT CXMLDtmDeviceStatus::Set(StatusFlag flag) {
    flag_ = flag;
    return S_OK;
}

HRESULT CXMLDtmDeviceStatus::AddError(LONG nr, BSTR name, BSTR description) {
    return Guarded({kTraits.className, "AddError", kInAssignment}, [&] {
        errors_.push_back({com::TextOf(name), com::TextOf(description), nr});
        return S_OK;
    });
}

HRESULT CXMLDtmDeviceStatus::XMLErrorString(BSTR* info) {
    if (!info) return E_POINTER;
    return Guard("XMLErrorString", [&] {
        *info = com::NewBstr(GetParseError(Dom()));
        return S_OK;
    });
}

// Works on a copy, so that the model entry is still there the next time.
HRESULT CXMLDtmDeviceStatus::Render(const xml::Document& dom, BSTR* xml) {
    const xml::Document copy(dom.Clone());
    const xml::Node status = GetNodeByName(copy, "FDT/DtmDeviceStatus");
    if (status && !PutNodeValue(status, "fdt:statusFlag", StatusFlag2String(flag_))) return E_FAIL;
    if (errors_.empty()) {
        status.RemoveChildren();
        return Document::Render(copy, xml);
    }
    const std::string path = "FDT/DtmDeviceStatus/fdt:StatusInformation";
    const xml::Node model = GetNodeByName(copy, path + "/fdt:EnumeratorEntry");
    if (!model) {
        *xml = com::NewBstr("-1");
        return E_FAIL;
    }
    const bool written = WriteErrorEntries(GetNodeByName(copy, path), model, errors_);
    return written ? Document::Render(copy, xml) : E_FAIL;
}

}  // namespace zel
