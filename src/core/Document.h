#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "Bstr.h"
#include "Dom.h"
#include "Dual.h"
#include "ErrorConvention.h"
#include "Kept.h"
#include "Object.h"
#include "XMLUtilities.h"
#include "ZELFDTXML.h"

namespace zel {

// What GetXML does when the document's holder has no DOM.
enum class WithoutDom {
    Fail,           // E_FAIL
    GiveMinusOne,   // E_FAIL and the text "-1"
    GiveEmptyText,  // E_FAIL and the empty text
    Throw,          // the text of a COM error
};

// What LoadXML does with an exception that has no text of its own.
enum class LoadFault {
    Report,          // an error message to the DTM, and E_FAIL
    ReportAndClear,  // the same, with the result set to VARIANT_FALSE
    ReportAndThrow,  // that message, thrown as well
    Throw,           // `loadFaultText` thrown as it stands
};

// The small ways in which the documents differ in IXMLInit and IXMLInfo. Callers rely on each.
struct DocumentTraits {
    // These two make up the catch-all texts of the class.
    std::string_view className;
    std::string_view ending = kOneBlank;
    // Where Init's ending, or all of GetXML's text, is another one.
    std::string_view initEnding = {};
    const char* getXMLText = nullptr;

    WithoutDom getXMLWithoutDom = WithoutDom::GiveMinusOne;
    // Whether XMLErrorString hands out the empty text with its E_FAIL when there is no DOM.
    bool emptyErrorWithoutDom = false;

    // Whether LoadXML begins by setting its result to VARIANT_FALSE.
    bool loadClearsResult = false;
    LoadFault loadFault = LoadFault::Report;
    // A report is this text, the parse error and "):".
    const char* loadFaultText = "";

    // The prefixes by which the document finds names of these namespaces. A text that writes them
    // with others is refused.
    std::span<const NamespacePrefix> prefixes = {};
};

// The base of every document: a DOM that GetXML renders and LoadXML replaces.
class Document : public com::Dual<IXMLInfo>, public com::Dual<IXMLInit> {
public:
    STDMETHODIMP Init(IXMLObject* xmlo, BSTR vender, BSTR manufaturer) override;

    STDMETHODIMP GetXML(BSTR* xml) override;
    STDMETHODIMP LoadXML(BSTR xml, VARIANT_BOOL* result) override;
    STDMETHODIMP XMLErrorString(BSTR* info) override;

protected:
    explicit Document(const DocumentTraits& traits) : traits_(traits) {}

    // The work of GetXML. An override writes its members into the DOM and then calls this one,
    // which hands out the text. It runs as one edit: what it changed stays only if it succeeds and
    // the DOM still fits its schemas, and a text that does not fit is not handed out.
    virtual HRESULT Render(const xml::Document& dom, BSTR* xml);
    // For a Render that leaves the DOM as it is: a body writes into a copy of it, which is checked
    // as the DOM would be, and whose text is handed out.
    template <class Body>
    HRESULT RenderCopy(const xml::Document& dom, BSTR* xml, Body&& body) {
        const xml::Document copy(dom.Clone());
        xml::Edit edit(copy);
        const HRESULT written = body(copy);
        if (written != S_OK) return written;
        return edit.Keep() ? E_FAIL : Document::Render(copy, xml);
    }
    // The work of LoadXML before the text is parsed, and after it has loaded. Both run inside the
    // load's edit, so that what they change in a Kept member is undone when the load fails; other
    // members BeforeLoad may only forget where they concern the last load. An override
    // of ReadBack takes its members from the DOM and then calls this one, which forgets what trials
    // found and reports success.
    virtual void BeforeLoad() {}
    // Parses the text into the DOM, and validates it against the DOM's schemas.
    virtual bool LoadText(const xml::Document& dom, const std::string& text) {
        return dom.Load(text);
    }
    virtual HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result);
    // For ReadBack: refuses a text that has loaded, and says why in XMLErrorString.
    static HRESULT Refused(const xml::Document& dom, std::string reason) {
        dom.Refuse(std::move(reason));
        return E_FAIL;
    }
    // Whether a fresh document of this kind would take the text. GetXML asks it where the DOM has
    // changed outside the document's own calls, whose edits check only what they change.
    bool LoadsAfresh(const xml::Document& dom, const std::string& text);
    // For LoadsAfresh, of a text that has loaded: whether ReadBack would take it. A class whose
    // reader refuses what its schemas take, where a caller's edit can bring that about, says so.
    virtual bool Reads(const xml::Document& /*loaded*/) const { return true; }
    // Whether a text that loads, but that ReadBack fails, stays in the DOM all the same.
    virtual bool KeepsUnreadText() const { return false; }

    // The first text that a document loads is its template, which only frames what the calls
    // build. A document that renders a later one as it was read, until a call changes the content,
    // asks these. The first is meant for ReadBack.
    bool LoadsTemplate() const { return !templateRead_; }
    bool RendersAsRead() const { return asRead_; }
    // For a call that changes the content.
    void LeaveAsRead() { asRead_ = false; }
    // Whether GetXML would succeed once a call has changed the content, for a call that refuses a
    // change that could not be rendered. The DOM stays as it is; without one, there is nothing to
    // judge.
    bool RendersChange();
    // For a call that has changed what GetXML renders: keeps the change if GetXML would succeed.
    // `known` says that it would wherever it did before the change, which holds once a trial has
    // found so since the last load.
    HRESULT JudgeChange(bool known);
    bool KnownToRender() const { return *knownToRender_; }
    // For a call that changes the members that Render writes: makes the change, and keeps it only
    // if GetXML would then succeed. Otherwise the members are as they were, and the call fails.
    template <class Members, class Change>
    HRESULT ChangeContent(Members& members, Change&& change) {
        Members before = members;
        try {
            change();
            if (RendersChange()) {
                LeaveAsRead();
                return S_OK;
            }
        } catch (...) {
            members = std::move(before);
            throw;
        }
        members = std::move(before);
        return E_FAIL;
    }

    // Null if there is none.
    xml::Document Dom() const;
    // The first element on a path; null if there is none, or no DOM.
    xml::Node Find(std::string_view path) const;
    // For the DOM properties.
    HRESULT GiveDom(IDispatch** dom) const;
    // Sends the DTM the prefix, the parse error and "):", and gives that text back.
    std::string Report(std::string_view prefix);

    // Runs the body of a method under the error convention.
    template <class Body>
    HRESULT Guard(std::string_view method, Body&& body) const {
        return Guarded({traits_.className, method, traits_.ending}, body);
    }
    // The same for a body that works on the DOM; without one the result is E_FAIL.
    template <class Body>
    HRESULT WithDom(std::string_view method, Body&& body) const {
        return Guard(method, [&] {
            const xml::Document dom = Dom();
            return dom ? Edited(nullptr, E_FAIL, [&] { return body(dom); }) : E_FAIL;
        });
    }
    // The same for a body that sets a result flag; a misfit answers `misfit` and VARIANT_FALSE.
    template <class Body>
    HRESULT WithDom(std::string_view method, VARIANT_BOOL* result, HRESULT misfit,
                    Body&& body) const {
        return Guard(method, [&] {
            const xml::Document dom = Dom();
            return dom ? Edited(result, misfit, [&] { return body(dom); }) : E_FAIL;
        });
    }

    // Runs a body that may change the DOM as one edit. What it changed stays only if it reports
    // success, S_OK and VARIANT_TRUE in `result` if there is one, and the document still fits its
    // schemas. Otherwise all is undone, also when the body throws, and a misfit answers `misfit`
    // with VARIANT_FALSE in `result`.
    template <class Body>
    HRESULT Edited(VARIANT_BOOL* result, HRESULT misfit, Body&& body) const {
        xml::Edit edit(Dom());
        const HRESULT done = body();
        if (done != S_OK || (result && *result != VARIANT_TRUE)) return done;
        if (!edit.Keep()) return done;
        if (result) *result = VARIANT_FALSE;
        return misfit;
    }

private:
    const DocumentTraits& traits_;
    com::ComPtr<IXMLObject> xmlObject_;
    bool templateRead_ = false;
    bool asRead_ = false;
    Kept<bool> knownToRender_{false};
};

// A document whose own interface is dual, and answers for IDispatch.
template <class Own>
class DualDocument : public com::Dual<Own>, public Document {
public:
    using Interfaces = com::Answers<Own, IXMLInfo, IXMLInit, com::Through<IDispatch, Own>>;

protected:
    using Document::Document;
};

// A document whose own interface is not dual, so that IXMLInfo answers for IDispatch.
template <class Own>
class PlainDocument : public Own, public Document {
public:
    using Interfaces = com::Answers<Own, IXMLInfo, IXMLInit, com::Through<IDispatch, IXMLInfo>>;

protected:
    using Document::Document;
};

}  // namespace zel
