#pragma once

#include <string>
#include <vector>

#include "Document.h"
#include "Patterns.h"

namespace zel {

// The protocols of a DTM. Those given as texts are written after the others, and are not counted.
class CXMLDtmProtocols : public DualDocument<IXMLDtmProtocols> {
public:
    CXMLDtmProtocols();

    STDMETHODIMP SetClear() override;
    STDMETHODIMP SetProtocol(BusCategory bc) override;
    STDMETHODIMP GetNProtocols(short* nprot) override;
    STDMETHODIMP GetProtocol(short nprot, BusCategory* bc) override;
    STDMETHODIMP SetProtocolString(BSTR bcstr) override;

    STDMETHODIMP Init(IXMLObject* xmlo, BSTR vender, BSTR manufaturer) override;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    std::vector<BusCategory> protocols_;
    std::vector<std::string> protocolStrings_;
    Patterns patterns_;
    // From a load to the next change of the lists.
    bool loaded_ = false;
};

}  // namespace zel
