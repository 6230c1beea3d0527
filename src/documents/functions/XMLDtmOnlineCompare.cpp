#include "XMLDtmOnlineCompare.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr std::string_view kResult = "CompareResult";
// Below the result, where a reader finds the entries.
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

xml::Node Below(const xml::Node& result, std::string_view path) {
    return result ? GetNodeByName(result, path) : xml::Node();
}

// Whether a reader takes the error as the text's: no result, and no other error before it.
bool ReadsAsTheError(const xml::Document& dom, const xml::Node& error) {
    return !GetNodeByName(dom, kResult) && GetNodeByName(dom, kError) == error;
}

}  // namespace

CXMLDtmOnlineCompare::CXMLDtmOnlineCompare() : DualDocument(kTraits) {}

// Each refuses a change that the document could not render. Once a trial has found that the
// content renders, a call judges only what it adds, so that each costs the same however many
// entries there are.

HRESULT CXMLDtmOnlineCompare::Set(VARIANT_BOOL isequal) {
    return Edited(nullptr, E_FAIL, [&] {
        // Both results have a name that the attribute takes.
        const bool known = !outcome_->failure;
        outcome_ = Outcome{isequal == VARIANT_TRUE, std::nullopt};
        return JudgeChange(known);
    });
}

HRESULT CXMLDtmOnlineCompare::SetCommError(FDTCommunicationError err, BSTR tag) {
    Failure failure{err, com::TextOf(tag), {}};
    if (CommError2String(err).empty() || !IsWritableText(failure.tag)) return E_FAIL;
    return Edited(nullptr, E_FAIL, [&] {
        outcome_.Change([&](Outcome& outcome) { outcome.failure = std::move(failure); });
        return JudgeChange(false);
    });
}

HRESULT CXMLDtmOnlineCompare::AddError(short nr, BSTR name, BSTR description) {
    return Guarded({kTraits.className, "AddError", kInAssignment}, [&] {
        ErrorEntry entry{com::TextOf(name), com::TextOf(description), nr, {}};
        const bool rendered = !outcome_->failure;
        const xml::Node result = rendered ? Find(kResult) : xml::Node();
        const xml::Node model = Below(result, kModel);
        // An error in place of the result renders no entries.
        if (rendered ? !CanWriteErrorEntry(model, entry.name, entry.description)
                     : !IsWritableText(entry.name) || !IsWritableText(entry.description)) {
            return E_FAIL;
        }
        return Edited(nullptr, E_FAIL, [&] {
            // The first entry changes what is rendered around the entries too.
            const bool known = !rendered || !errors_->empty();
            if (rendered && known && KnownToRender() &&
                !FitsAsEntry(Dom(), Below(result, kContainer), model, entry)) {
                return E_FAIL;
            }
            errors_.Push(std::move(entry));
            return JudgeChange(known);
        });
    });
}

// Works on a copy, so that the result and its model entry are still there the next time.
HRESULT CXMLDtmOnlineCompare::Render(const xml::Document& dom, BSTR* xml) {
    if (RendersAsRead()) return Document::Render(dom, xml);
    return RenderCopy(dom, xml, [&](const xml::Document& copy) {
        const xml::Node fdt = GetNodeByName(copy, "FDT");
        const xml::Node result = GetNodeByName(copy, kResult);
        if (!fdt) return E_FAIL;
        const std::optional<Failure>& failure = outcome_->failure;
        if (!failure) return result && WriteResult(result) ? S_OK : E_FAIL;

        // The error takes the place of every result, and of the error that a loaded text held.
        for (const xml::Node& child : fdt.Children()) {
            if (child.name() == kResult || child.name() == kError) fdt.RemoveChild(child);
        }
        xml::Node error;
        if (failure->read) {
            error = fdt.Append(failure->read.Clone());
        } else {
            error = fdt.Append(xml::Node::NewElement(kError));
            BindPrefix(error, kFdtPrefix);
            error.Add("communicationError", CommError2String(failure->error))
                .Add("tag", failure->tag);
        }
        // A result or an error elsewhere would be read in its place.
        return ReadsAsTheError(copy, error) ? S_OK : E_FAIL;
    });
}

// A text that is loaded is rendered again in its form, with its entries.
HRESULT CXMLDtmOnlineCompare::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    if (!LoadsTemplate()) {
        Outcome outcome;
        std::vector<ErrorEntry> errors;
        if (const xml::Node compared = GetNodeByName(dom, kResult)) {
            outcome.isequal = GetNodeValue(compared, "statusFlag") == "equal";
            errors = ReadErrorEntries(GetNodeByName(compared, kContainer));
        } else if (const xml::Node error = GetNodeByName(dom, kError)) {
            const std::string text = GetNodeValue(error, "communicationError").value_or("");
            outcome.failure =
                Failure{String2CommError(text), GetNodeValue(error, "tag").value_or(""), error};
        }
        outcome_ = std::move(outcome);
        errors_ = std::move(errors);
    }
    return Document::ReadBack(dom, result);
}

// The entries are those below the result, where a reader finds them.
bool CXMLDtmOnlineCompare::WriteResult(const xml::Node& result) const {
    if (!PutNodeValue(result, "statusFlag", outcome_->isequal ? "equal" : "notEqual")) {
        return false;
    }
    if (errors_->empty()) {
        result.RemoveChildren();
        return true;
    }
    const xml::Node model = GetNodeByName(result, kModel);
    return model && WriteErrorEntries(GetNodeByName(result, kContainer), model, *errors_);
}

}  // namespace zel
