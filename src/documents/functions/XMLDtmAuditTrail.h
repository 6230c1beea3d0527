#pragma once

#include "Document.h"

namespace zel {

// One event for the frame application's audit trail. Each event replaces the one before.
class CXMLDtmAuditTrail : public DualDocument<IXMLDtmAuditTrail> {
public:
    CXMLDtmAuditTrail();

    STDMETHODIMP FunctionEvent(BSTR event) override;
    STDMETHODIMP VariableEvent(BSTR name, BSTR oldvalue, BSTR newvalue) override;
    STDMETHODIMP DeviceStatusEvent(StatusFlag flag, short nr, BSTR event,
                                   BSTR description) override;
    STDMETHODIMP VariableEvent2(BSTR name, BSTR description, BSTR oldvalue, BSTR newvalue,
                                BSTR status) override;

private:
    // Makes a new element of this name the only event, and has it filled.
    template <class Fill>
    HRESULT Record(std::string_view method, std::string_view name, Fill fill);
};

}  // namespace zel
