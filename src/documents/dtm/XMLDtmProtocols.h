#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Document.h"
#include "Kept.h"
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
    // A protocol that is counted. One read from a text keeps its UUID as the text writes it, also
    // where no table knows it and it reads as HART; one that a call gives has none.
    struct Protocol {
        BusCategory category;
        std::optional<std::string> uuid = {};
    };

    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;
    // Whether an entry with this UUID could be rendered after the others.
    bool Takes(std::string_view uuid);

    Kept<std::vector<Protocol>> protocols_;
    Kept<std::vector<std::string>> protocolStrings_;
    Patterns patterns_;
    // From a load to the next change of the lists.
    Kept<bool> loaded_ = false;
};

}  // namespace zel
