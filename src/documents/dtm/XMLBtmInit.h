#pragma once

#include "Document.h"

namespace zel {

// The block type that a block type manager is started for.
class CXMLBtmInit : public com::Dual<IXMLBtmInit>, public Document {
public:
    // Late-bound callers get IXMLInfo, although the own interface is dual.
    using Interfaces =
        com::Answers<IXMLBtmInit, IXMLInfo, IXMLInit, com::Through<IDispatch, IXMLInfo>>;

    CXMLBtmInit();

    STDMETHODIMP Get(BSTR* name, BSTR* bc, BSTR* bcname, LONG* languageid) override;
    STDMETHODIMP Set(BSTR name, BSTR bc, BSTR bcname, LONG languageid) override;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    com::Bstr name_{std::string_view()};
    com::Bstr bc_{std::string_view()};
    com::Bstr bcname_{std::string_view()};
    LONG languageid_ = 0;
};

}  // namespace zel
