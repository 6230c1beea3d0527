#include "XMLDtmDeviceStatus.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr std::string_view kStatus = "FDT/DtmDeviceStatus";
constexpr std::string_view kContainer = "FDT/DtmDeviceStatus/fdt:StatusInformation";
constexpr std::string_view kModel = "FDT/DtmDeviceStatus/fdt:StatusInformation/fdt:EnumeratorEntry";

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:DTMDeviceStatusSchema.xml"}, kFdtPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmDeviceStatus",
    .initEnding = kInAssignment,
    .loadFaultText = "XMLDtmDeviceStatus:LoadXML(",
    .prefixes = kPrefixes,
};

}  // namespace

CXMLDtmDeviceStatus::CXMLDtmDeviceStatus() : DualDocument(kTraits) {}

// Each refuses a change that the document could not render.

HRESULT CXMLDtmDeviceStatus::Set(StatusFlag flag) {
    return Guarded({kTraits.className, "Set", kInAssignment}, [&] {
        return ChangeContent(content_, [&] { content_.flag = StatusFlag2String(flag); });
    });
}

HRESULT CXMLDtmDeviceStatus::AddError(LONG nr, BSTR name, BSTR description) {
    return Guarded({kTraits.className, "AddError", kInAssignment}, [&] {
        ErrorEntry entry{com::TextOf(name), com::TextOf(description), nr, {}};
        if (!CanWriteErrorEntry(Find(kModel), entry.name, entry.description)) return E_FAIL;
        return ChangeContent(content_, [&] { content_.errors.push_back(std::move(entry)); });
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
    if (RendersAsRead()) return Document::Render(dom, xml);
    return RenderCopy(dom, xml, [&](const xml::Document& copy) {
        const xml::Node status = GetNodeByName(copy, kStatus);
        if (status && !PutNodeValue(status, "fdt:statusFlag", content_.flag)) return E_FAIL;
        if (content_.errors.empty()) {
            status.RemoveChildren();
            return S_OK;
        }
        const xml::Node model = GetNodeByName(copy, kModel);
        if (!model) {
            *xml = com::NewBstr("-1");
            return E_FAIL;
        }
        return WriteErrorEntries(GetNodeByName(copy, kContainer), model, content_.errors) ? S_OK
                                                                                          : E_FAIL;
    });
}

// A text that is loaded is rendered again with its status and its entries.
HRESULT CXMLDtmDeviceStatus::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    if (!LoadsTemplate()) {
        content_.flag = GetValueAt(dom, kStatus, "fdt:statusFlag").value_or(content_.flag);
        content_.errors = ReadErrorEntries(GetNodeByName(dom, kContainer));
    }
    return Document::ReadBack(dom, result);
}

}  // namespace zel
