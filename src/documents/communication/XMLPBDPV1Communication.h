#pragma once

#include "CommunicationDocument.h"

namespace zel {

// One PROFIBUS DP-V1 message.
class CXMLPBDPV1Communication
    : public CommunicationDocument<IXMLPBDPV1Communication2, IXMLPBDPV1Communication> {
public:
    CXMLPBDPV1Communication();

    STDMETHODIMP SendConnectRequest(BYTE api, BYTE busAddress, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvConnectResponse(BYTE* api, BYTE* busAddress, BSTR* commreference,
                                     SAFEARRAY** errorCode, VARIANT_BOOL* result) override;
    STDMETHODIMP SendDisconnectRequest(BYTE api, BYTE busAddress, BSTR commreference,
                                       VARIANT_BOOL* result) override;
    STDMETHODIMP RecvDisconnectResponse(BYTE* api, BYTE* busAddress, BSTR* commreference,
                                        SAFEARRAY** errorCode, VARIANT_BOOL* result) override;
    STDMETHODIMP SendReadRequest(BYTE slot, BYTE Index, BSTR commreference,
                                 VARIANT_BOOL* result) override;
    STDMETHODIMP RecvReadResponse(BYTE* slot, BYTE* Index, BSTR* commreference,
                                  SAFEARRAY** errorCode, SAFEARRAY** data,
                                  VARIANT_BOOL* result) override;
    STDMETHODIMP SendWriteRequest(BYTE slot, BYTE Index, BSTR commreference, SAFEARRAY** data,
                                  VARIANT_BOOL* result) override;
    STDMETHODIMP RecvWriteResponse(BYTE* slot, BYTE* Index, BSTR* commreference,
                                   SAFEARRAY** errorCode, VARIANT_BOOL* result) override;
    STDMETHODIMP SendSequenceBegin(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSequenceEnd(BSTR* commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendSequenceStart(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendAbort(VARIANT_BOOL* result) override;
    STDMETHODIMP RecvCommunicationError(BSTR* tag, BSTR* descriptor, FDTCommunicationError* err,
                                        VARIANT_BOOL* result) override;
    STDMETHODIMP GetTransactionType(CommunicationContent* transactionType,
                                    VARIANT_BOOL* result) override;
    STDMETHODIMP SendConnectResponse(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendDisconnectResponse(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendAbort(BSTR commreference, VARIANT_BOOL* result) override;
};

}  // namespace zel
