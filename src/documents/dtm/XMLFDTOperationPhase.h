#pragma once

#include "Document.h"

namespace zel {

// The phase of operation that the frame application is in.
class CXMLFDTOperationPhase : public DualDocument<IXMLFDTOperationPhase> {
public:
    CXMLFDTOperationPhase();

    STDMETHODIMP Get(FDTOperationPhase* opphase) override;

private:
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    FDTOperationPhase opphase_ = fdtnoOperationPhaseSelected;
};

}  // namespace zel
