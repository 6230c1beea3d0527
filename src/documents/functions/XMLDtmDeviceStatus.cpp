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

// Each refuses a change that the document could not render. Once a trial has found that the
// content renders, a call judges only what it adds, so that each costs the same however many
// entries there are.

HRESULT CXMLDtmDeviceStatus::Set(StatusFlag flag) {
    return Guarded({kTraits.className, "Set", kInAssignment}, [&] {
        return Edited(nullptr, E_FAIL, [&] {
            // Each status has a name that the attribute takes.
            flag_ = std::string(StatusFlag2String(flag));
            return JudgeChange(true);
        });
    });
}

HRESULT CXMLDtmDeviceStatus::AddError(LONG nr, BSTR name, BSTR description) {
    return Guarded({kTraits.className, "AddError", kInAssignment}, [&] {
        ErrorEntry entry{com::TextOf(name), com::TextOf(description), nr, {}};
        const xml::Node model = Find(kModel);
        if (!CanWriteErrorEntry(model, entry.name, entry.description)) return E_FAIL;
        return Edited(nullptr, E_FAIL, [&] {
            // The first entry changes what is rendered around the entries too.
            const bool more = !errors_->empty();
            if (more && KnownToRender() && !FitsAsEntry(Dom(), Find(kContainer), model, entry)) {
                return E_FAIL;
            }
            errors_.Push(std::move(entry));
            return JudgeChange(more);
        });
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
        if (status && !PutNodeValue(status, "fdt:statusFlag", *flag_)) return E_FAIL;
        if (errors_->empty()) {
            status.RemoveChildren();
            return S_OK;
        }
        const xml::Node model = GetNodeByName(copy, kModel);
        if (!model) {
            *xml = com::NewBstr("-1");
            return E_FAIL;
        }
        return WriteErrorEntries(GetNodeByName(copy, kContainer), model, *errors_) ? S_OK : E_FAIL;
    });
}

// A text that is loaded is rendered again with its status and its entries.
HRESULT CXMLDtmDeviceStatus::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    if (!LoadsTemplate()) {
        flag_ = GetValueAt(dom, kStatus, "fdt:statusFlag").value_or(*flag_);
        errors_ = ReadErrorEntries(GetNodeByName(dom, kContainer));
    }
    return Document::ReadBack(dom, result);
}

}  // namespace zel
