/*
 * Renders a document's DOM to text and replaces the DOM from text, both inside edits that can be
 * undone. GetXML and LoadXML set the frame, while the virtual Render, LoadText and ReadBack do the
 * work that a derived class may change. Init has to come first, because the DOM is reached through
 * the object that it stores. A successful load also sets the flags that later trials of a change
 * work with.
 */
#include "Document.h"

#include <new>
#include <utility>

#include "DomFace.h"
#include "XMLObject.h"
#include "XMLUtilities.h"

namespace zel {

HRESULT Document::Init(IXMLObject* xmlo, BSTR /*vender*/, BSTR /*manufaturer*/) {
    const auto ending = traits_.initEnding.empty() ? traits_.ending : traits_.initEnding;
    return Guarded({traits_.className, "Init", ending}, [&] {
        xmlObject_ = xmlo;
        return S_OK;
    });
}

HRESULT Document::GetXML(BSTR* xml) {
    if (!xml) return E_POINTER;
    const CatchAll usual(traits_.className, "GetXML", traits_.ending);
    return Guarded(traits_.getXMLText ? traits_.getXMLText : usual, [&] {
        if (const xml::Document dom = Dom()) {
            com::Bstr text;
            HRESULT rendered = S_OK;
            // Where the DOM has changed outside the document's calls, the text is checked whole,
            // and what the rendering wrote stays only if it passes.
            const bool whole = dom.ChangedOutside();
            xml::Edit wholly(dom);
            // `rendered` keeps Render's own result apart from `checked`, since Edited also answers
            // E_FAIL when a successful rendering does not fit the schemas. Edited closes its own
            // edit here, so only the outer one can still undo the rendering afterwards.
            HRESULT checked =
                Edited(nullptr, E_FAIL, [&] { return rendered = Render(dom, text.put()); });
            if (whole && checked == S_OK && !LoadsAfresh(dom, text.text())) checked = E_FAIL;
            if (checked == S_OK) {
                wholly.KeepAsIs();
                if (whole) dom.CheckedWhole();
            }
            // A class may hand out its text with a failure, but never one that does not fit.
            if (text && !(rendered == S_OK && checked != S_OK)) *xml = text.detach();
            return checked;
        }
        switch (traits_.getXMLWithoutDom) {
            case WithoutDom::Fail: break;
            case WithoutDom::GiveMinusOne: *xml = com::NewBstr("-1"); break;
            case WithoutDom::GiveEmptyText: *xml = com::NewBstr(""); break;
            case WithoutDom::Throw: throw com::Error(E_POINTER);
        }
        return E_FAIL;
    });
}

HRESULT Document::LoadXML(BSTR xml, VARIANT_BOOL* result) {
    if (!result) return E_POINTER;
    if (traits_.loadClearsResult) *result = VARIANT_FALSE;
    try {
        const xml::Document dom = Dom();
        // A text that does not load, or lacks what the document needs, changes nothing.
        xml::Edit edit(dom);
        BeforeLoad();
        if (!dom || !LoadText(dom, com::TextOf(xml))) return E_FAIL;
        if (const auto name = NameWithOtherPrefix(dom, traits_.prefixes)) {
            return Refused(dom, "The text writes " + *name +
                                    " with a prefix other than the one by which this document"
                                    " reads its namespace.");
        }
        const HRESULT read = ReadBack(dom, result);
        if (read == S_OK && *result == VARIANT_TRUE) {
            // The exchange gives the old flag: the first successful load leaves asRead_ false and
            // sets templateRead_, the second makes asRead_ true. It comes after ReadBack, which
            // can therefore still ask LoadsTemplate about the load in progress.
            asRead_ = std::exchange(templateRead_, true);
            edit.KeepAsIs();
        } else if (KeepsUnreadText()) {
            edit.KeepAsIs();
        }
        return read;
    } catch (...) {
        // Comes back only for an exception without a text of its own; the edit has been undone by
        // then.
        RethrowIfKnown();
    }
    if (traits_.loadFault == LoadFault::Throw) ThrowText(traits_.loadFaultText);
    if (traits_.loadFault == LoadFault::ReportAndClear) *result = VARIANT_FALSE;
    const std::string report = Report(traits_.loadFaultText);
    if (traits_.loadFault == LoadFault::ReportAndThrow) ThrowText(report);
    return E_FAIL;
}

HRESULT Document::XMLErrorString(BSTR* info) {
    if (!info) return E_POINTER;
    return Guarded({traits_.className, "XMLErrorString", kOneBlank}, [&] {
        const xml::Document dom = Dom();
        // Without a DOM the call fails either way, and `info` stays untouched unless the class
        // asks for the empty text.
        if (dom || traits_.emptyErrorWithoutDom)
            *info = com::NewBstr(dom ? GetParseError(dom) : "");
        return dom ? S_OK : E_FAIL;
    });
}

HRESULT Document::Render(const xml::Document& dom, BSTR* xml) {
    *xml = com::NewBstr(dom.Xml());
    return S_OK;
}

HRESULT Document::ReadBack(const xml::Document& /*dom*/, VARIANT_BOOL* result) {
    if (*knownToRender_) knownToRender_ = false;
    *result = VARIANT_TRUE;
    return S_OK;
}

HRESULT Document::JudgeChange(bool known) {
    // The trial is skipped only if the caller vouches for this kind of change and an earlier trial
    // since the last load succeeded; otherwise a full rendering decides.
    if (!(known && *knownToRender_)) {
        if (!RendersChange()) return E_FAIL;
        knownToRender_ = true;
    }
    LeaveAsRead();
    return S_OK;
}

bool Document::LoadsAfresh(const xml::Document& dom, const std::string& text) {
    const xml::Document fresh = xml::Document::New(dom.schemas());
    return LoadText(fresh, text) && !NameWithOtherPrefix(fresh, traits_.prefixes) && Reads(fresh);
}

bool Document::RendersChange() {
    const xml::Document dom = Dom();
    if (!dom) return true;
    // Cleared for the trial, so that a Render that asks RendersAsRead writes the changed members
    // instead of repeating the text it read.
    const bool asRead = std::exchange(asRead_, false);
    bool rendered = false;
    try {
        // Never kept, so whatever the trial rendering writes is undone on leaving the block, even
        // after success.
        const xml::Edit trial(dom);
        com::Bstr text;
        rendered = Edited(nullptr, E_FAIL, [&] { return Render(dom, text.put()); }) == S_OK;
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the change, so it reaches the caller; the flag
        // is restored here because the line after the handlers is skipped.
        asRead_ = asRead;
        throw;
    } catch (...) {
        // GetXML would throw.
    }
    asRead_ = asRead;
    return rendered;
}

xml::Document Document::Dom() const {
    return DomOf(xmlObject_.get());
}

xml::Node Document::Find(std::string_view path) const {
    const xml::Document dom = Dom();
    return dom ? GetNodeByName(dom, path) : xml::Node();
}

HRESULT Document::GiveDom(IDispatch** dom) const {
    if (!dom) return E_POINTER;
    *dom = xml::FaceOf(Dom()).detach();
    return S_OK;
}

std::string Document::Report(std::string_view prefix) {
    com::Bstr parseError;
    XMLErrorString(parseError.put());
    std::string report = std::string(prefix) + parseError.text() + "):";
    if (xmlObject_) xmlObject_->Error(com::Bstr(report));
    return report;
}

}  // namespace zel
