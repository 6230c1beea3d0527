/*
 * Keeps an empty DOM bound to the caller's schemas, together with the event sink and tag that
 * error messages go to. Init has to run first, as the other methods only pass on what it stored.
 * DomOf leads back from a COM holder to the document behind its DOM.
 */
#include "XMLObject.h"

#include "DomFace.h"
#include "ErrorConvention.h"

namespace zel {

HRESULT CXMLObject::Init(IDtmEvents* DtmEvents, BSTR tag, IXMLDOMSchemaCollection* schemaCache,
                         VARIANT_BOOL* result) {
    if (!result) return E_POINTER;
    return Guarded({"CXMLObject", "Init", kTwoBlanks}, [&] {
        const auto dom = xml::Document::New(xml::SchemasBehind(schemaCache));
        domDocument_ = xml::FaceOf(dom).As<IXMLDOMDocument>();
        dtmEvents_ = DtmEvents;
        tag_ = com::Bstr(tag);
        *result = VARIANT_TRUE;
        return S_OK;
    });
}

HRESULT CXMLObject::get_DOM(IXMLDOMDocument** pVal) {
    if (!pVal) return E_POINTER;
    *pVal = domDocument_.copy();
    return S_OK;
}

HRESULT CXMLObject::Error(BSTR msg) {
    return Guarded({"CXMLObject", "Error", kTwoBlanks}, [&] {
        // Without a sink the message is dropped, and the caller still gets S_OK.
        if (dtmEvents_) dtmEvents_->OnErrorMessage(tag_, msg);
        return S_OK;
    });
}

xml::Document DomOf(IXMLObject* holder) {
    com::ComPtr<IXMLDOMDocument> face;
    if (holder) holder->get_DOM(face.put());
    return xml::Document(xml::NodeBehind(face.get()));
}

}  // namespace zel
