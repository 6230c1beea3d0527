#pragma once

#include "Document.h"

namespace zel {

// The frame application's request to carry out one of a DTM's functions.
class CXMLDtmFunctionCall : public DualDocument<IXMLDtmFunctionCall> {
public:
    CXMLDtmFunctionCall();

    STDMETHODIMP Set(LONG functionId, FDTOperationPhase phase, FDTApplicationId appId) override;
    STDMETHODIMP Get(LONG* functionId, FDTOperationPhase* phase, FDTApplicationId* appId) override;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    struct Call {
        FDTApplicationId appId = fdtnoAppIdSelected;
        FDTOperationPhase phase = fdtnoOperationPhaseSelected;
        LONG functionId = 0;
    };
    Call call_;
};

}  // namespace zel
