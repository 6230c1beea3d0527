#pragma once

#include "Document.h"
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

    StatusFlag flag_ = fdtStatusInvalid;
    std::vector<ErrorEntry> errors_;
};

}  // namespace zel
