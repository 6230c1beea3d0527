#pragma once

#include "Document.h"
#include "Kept.h"
#include "StatusInformation.h"

namespace zel {

// The state of a device, with the conditions that it reports.
class CXMLDtmDeviceStatus : public DualDocument<IXMLDtmDeviceStatus> {
public:
    CXMLDtmDeviceStatus();

    STDMETHODIMP Set(StatusFlag flag) override;
    STDMETHODIMP AddError(LONG nr, BSTR name, BSTR description) override;

    // Unlike the other documents, this one throws when there is no DOM.
    STDMETHODIMP XMLErrorString(BSTR* info) override;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    // What GetXML renders. The status as it is written; a loaded text may hold any.
    Kept<std::string> flag_{std::string(StatusFlag2String(fdtStatusInvalid))};
    // The template's entry is only the model of the others.
    Kept<std::vector<ErrorEntry>> errors_;
};

}  // namespace zel
