#pragma once

#include "Bstr.h"
#include "Dom.h"
#include "Dual.h"
#include "Object.h"
#include "ZELFDTXML.h"

namespace zel {

// Holds the DOM of one document, and the way to the caller's error messages.
class CXMLObject : public com::Dual<IXMLObject> {
public:
    using Interfaces = com::Answers<IXMLObject, IDispatch>;

    STDMETHODIMP Init(IDtmEvents* DtmEvents, BSTR tag, IXMLDOMSchemaCollection* schemaCache,
                      VARIANT_BOOL* result) override;
    STDMETHODIMP get_DOM(IXMLDOMDocument** pVal) override;
    STDMETHODIMP Error(BSTR msg) override;

private:
    com::ComPtr<IXMLDOMDocument> domDocument_;
    com::ComPtr<IDtmEvents> dtmEvents_;
    com::Bstr tag_;
};

// Null without a holder, and for one that has no DOM of ours.
xml::Document DomOf(IXMLObject* holder);

}  // namespace zel
