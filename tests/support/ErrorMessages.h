// A DTM's events interface that keeps the error messages that it is sent.
#pragma once

#include <string>
#include <vector>

#include "Bstr.h"
#include "Dual.h"
#include "Object.h"
#include "ZELFDTXML.h"

namespace zel {

class ErrorMessages : public com::Dual<IDtmEvents> {
public:
    using Interfaces = com::Answers<IDtmEvents>;

    STDMETHODIMP OnParameterChanged(BSTR, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP OnScanResponse(BSTR, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP OnPreparedToReleaseCommunication(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP OnPreparedToRelease(BSTR) override { return E_NOTIMPL; }
    // Each as "TAG|TEXT".
    STDMETHODIMP OnErrorMessage(BSTR systemTag, BSTR errorMessage) override {
        messages.push_back(com::TextOf(systemTag) + '|' + com::TextOf(errorMessage));
        return E_FAIL;
    }

    std::vector<std::string> messages;
};

}  // namespace zel
