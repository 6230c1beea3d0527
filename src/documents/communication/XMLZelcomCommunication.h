#pragma once

#include "CommandDocument.h"

namespace zel {

// One message of the Zelcom protocol.
class CXMLZelcomCommunication : public CommandDocument<IXMLZelcomCommunication> {
public:
    CXMLZelcomCommunication();

    STDMETHODIMP SendConnectRequest(BSTR tag, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvConnectRequest(BSTR* tag, VARIANT_BOOL* result) override;
    STDMETHODIMP SendConnectResponse(BSTR tag, SAFEARRAY** tranId, BSTR commreference,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP RecvConnectResponse(BSTR* tag, SAFEARRAY** tranId, BSTR* commreference,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP SendDataExchangeRequest(BSTR uuid, BYTE commandnumber, VARIANT_BOOL issecure,
                                         LONG replylength, LONG delayTime, SAFEARRAY** data,
                                         VARIANT_BOOL* result) override;
    STDMETHODIMP RecvDataExchangeRequest(BSTR* uuid, BYTE* commandnumber, VARIANT_BOOL* issecure,
                                         LONG* replylength, LONG* delayTime, SAFEARRAY** data,
                                         VARIANT_BOOL* result) override;
    STDMETHODIMP SendDataExchangeResponse(BSTR uuid, BYTE commandnumber, SAFEARRAY** data,
                                          ZelcomDataExchangeInfo* info,
                                          VARIANT_BOOL* result) override;
    STDMETHODIMP RecvDataExchangeResponse(BSTR* uuid, BYTE* commandnumber, SAFEARRAY** data,
                                          ZelcomDataExchangeInfo* info,
                                          VARIANT_BOOL* result) override;
    STDMETHODIMP RecvCommunicationError(BSTR* tag, BSTR* descriptor, FDTCommunicationError* err,
                                        VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSequenceBegin(BSTR* uuid, LONG* sequenecTime, LONG* delayTime,
                                   VARIANT_BOOL* result) override;
};

}  // namespace zel
