#pragma once

#include <optional>

#include "Document.h"
#include "Kept.h"
#include "StatusInformation.h"

namespace zel {

// How a DTM's data compare with those in the device, or why they could not be compared.
class CXMLDtmOnlineCompare : public DualDocument<IXMLDtmOnlineCompare> {
public:
    CXMLDtmOnlineCompare();

    // The later of these two decides which of the two is rendered.
    STDMETHODIMP Set(VARIANT_BOOL isequal) override;
    STDMETHODIMP SetCommError(FDTCommunicationError err, BSTR tag) override;
    STDMETHODIMP AddError(short nr, BSTR name, BSTR description) override;

private:
    struct Failure {
        FDTCommunicationError error;
        std::string tag;
        // An error that was read from a text is written back as it was read.
        xml::Node read;
    };
    // The outcome of the comparison, or why there is none.
    struct Outcome {
        bool isequal = false;
        std::optional<Failure> failure;
    };

    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;
    bool WriteResult(const xml::Node& result) const;

    // What GetXML renders.
    Kept<Outcome> outcome_;
    // The template's entry is only the model of the others.
    Kept<std::vector<ErrorEntry>> errors_;
};

}  // namespace zel
