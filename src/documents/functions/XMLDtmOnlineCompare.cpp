#include "XMLDtmOnlineCompare.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr std::string_view kResult = "CompareResult";
constexpr std::string_view kContainer = "fdt:StatusInformation";
constexpr std::string_view kModel = "fdt:StatusInformation/fdt:EnumeratorEntry";
constexpr std::string_view kError = "fdt:CommunicationError";

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:DTMOnlineCompareSchema.xml"}, kFdtPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmOnlineCompare",
    .initEnding = kInAssignment,
    .getXMLWithoutDom = WithoutDom::Fail,
    .loadFaultText = "XMLDtmOnlineCompare:LoadXML(",
    .prefixes = kPrefixes,
};

}  // namespace

CXMLDtmOnlineCompare::CXMLDtmOnlineCompare() : DualDocument(kTraits) {}

// Each refuses a change that the document could not render.

HRESULT CXMLDtmOnlineCompare::Set(VARIANT_BOOL isequal) {
    return ChangeContent(content_, [&] {
        content_.isequal = isequal == VARIANT_TRUE;
        content_.failure.reset();
    });
}

HRESULT CXMLDtmOnlineCompare::SetCommError(FDTCommunicationError err, BSTR tag) {
    Failure failure{err, com::TextOf(tag), {}};
    if (CommError2String(err).empty() || !IsWritableText(failure.tag)) return E_FAIL;
    return ChangeContent(content_, [&] { content_.failure = std::move(failure); });
}

HRESULT CXMLDtmOnlineCompare::AddError(short nr, BSTR name, BSTR description) {
    return Guarded({kTraits.className, "AddError", kInAssignment}, [&] {
        ErrorEntry entry{com::TextOf(name), com::TextOf(description), nr, {}};
        if (!CanWriteErrorEntry(Find(kModel), entry.name, entry.description)) return E_FAIL;
        return ChangeContent(content_, [&] { content_.errors.push_back(std::move(entry)); });
    });
}

// Works on a copy, so that the result and its model entry are still there the next time.
HRESULT CXMLDtmOnlineCompare::Render(const xml::Document& dom, BSTR* xml) {
    if (RendersAsRead()) return Document::Render(dom, xml);
    return RenderCopy(dom, xml, [&](const xml::Document& copy) {
        const xml::Node fdt = GetNodeByName(copy, "FDT");
        const xml::Node result = GetNodeByName(copy, kResult);
        if (!fdt) return E_FAIL;
        if (!content_.failure) return result && WriteResult(copy, result) ? S_OK : E_FAIL;

        // The error takes the place of the result, or of the error that a loaded text held.
        for (const xml::Node& child : fdt.Children()) {
            if (child == result || child.name() == kError) fdt.RemoveChild(child);
        }
        if (content_.failure->read) {
            fdt.Append(content_.failure->read.Clone());
        } else {
            const xml::Node error = fdt.Append(xml::Node::NewElement(kError));
            BindPrefix(error, kFdtPrefix);
            error.Add("communicationError", CommError2String(content_.failure->error))
                .Add("tag", content_.failure->tag);
        }
        return S_OK;
    });
}

// A text that is loaded is rendered again in its form, with its entries.
HRESULT CXMLDtmOnlineCompare::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    if (!LoadsTemplate()) {
        content_ = {};
        if (const xml::Node compared = GetNodeByName(dom, kResult)) {
            content_.isequal = GetNodeValue(compared, "statusFlag") == "equal";
            content_.errors = ReadErrorEntries(GetNodeByName(compared, kContainer));
        } else if (const xml::Node error = GetNodeByName(dom, kError)) {
            const std::string text = GetNodeValue(error, "communicationError").value_or("");
            content_.failure =
                Failure{String2CommError(text), GetNodeValue(error, "tag").value_or(""), error};
        }
    }
    return Document::ReadBack(dom, result);
}

bool CXMLDtmOnlineCompare::WriteResult(const xml::Document& dom, const xml::Node& result) const {
    if (!PutNodeValue(result, "statusFlag", content_.isequal ? "equal" : "notEqual")) return false;
    if (content_.errors.empty()) {
        result.RemoveChildren();
        return true;
    }
    const xml::Node model = GetNodeByName(dom, kModel);
    return model && WriteErrorEntries(GetNodeByName(dom, kContainer), model, content_.errors);
}

}  // namespace zel
