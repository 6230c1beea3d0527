// The documents of ZELFDTXML, for callers that want a failure thrown as a com::Error.
#pragma once

#include <string>
#include <tuple>

#include "Bstr.h"
#include "ComPtr.h"
#include "ZELFDTXML.h"

namespace zel {

inline void Require(bool condition, const std::string& failure) {
    if (!condition) throw com::Error(E_FAIL, failure);
}

// Whether a method whose last parameter is a result flag reports success in both ways.
template <class Object, class Method, class... Arguments>
bool Succeeds(const com::ComPtr<Object>& object, Method method, Arguments&&... arguments) {
    VARIANT_BOOL result = VARIANT_FALSE;
    return object && SUCCEEDED((object.get()->*method)(arguments..., &result)) && result;
}

// What the parameters of a factory end with.
template <class... Parameters>
using DocumentOf = std::remove_pointer_t<std::remove_pointer_t<
    std::tuple_element_t<sizeof...(Parameters) - 1, std::tuple<Parameters...>>>>;

template <class... Parameters, class... Arguments>
auto NewDocument(IXMLManager* manager,
                 HRESULT (STDMETHODCALLTYPE IXMLManager::*factory)(Parameters...),
                 Arguments... arguments) {
    com::ComPtr<DocumentOf<Parameters...>> document;
    const HRESULT result = (manager->*factory)(arguments..., document.put());
    Require(SUCCEEDED(result) && document, "can't make a document: check templates and schemas");
    return document;
}

// The documents disagree about their HRESULT, so only the result flag counts.
template <class Document>
void LoadText(const com::ComPtr<Document>& document, BSTR text) {
    const auto info = document.template As<IXMLInfo>();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    info->LoadXML(text, &loaded);
    if (loaded) return;
    com::Bstr reason;
    info->XMLErrorString(reason.put());
    throw com::Error(E_FAIL, "can't load the document: " + reason.text());
}

template <class Document>
com::Bstr Render(const com::ComPtr<Document>& document) {
    com::Bstr text;
    const HRESULT result = document.template As<IXMLInfo>()->GetXML(text.put());
    Require(SUCCEEDED(result), "can't render a document");
    return text;
}

}  // namespace zel
