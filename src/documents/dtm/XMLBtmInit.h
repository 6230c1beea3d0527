#pragma once

#include "Document.h"
#include "Kept.h"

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
    HRESULT Write(const xml::Document& dom, BSTR name, BSTR bc, BSTR bcname, LONG languageid);
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    Kept<com::Bstr> name_{com::Bstr(std::string_view())};
    Kept<com::Bstr> bc_{com::Bstr(std::string_view())};
    Kept<com::Bstr> bcname_{com::Bstr(std::string_view())};
    Kept<LONG> languageid_{0};
};

}  // namespace zel
