#pragma once

#include "CommandDocument.h"

namespace zel {

// One HART message.
class CXMLHartCommunication : public CommandDocument<IXMLHartCommunication> {
public:
    CXMLHartCommunication();

    STDMETHODIMP SendConnectRequest(BSTR tag, HartConnectInfo* info, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvConnectRequest(BSTR* tag, HartConnectInfo* info,
                                    VARIANT_BOOL* result) override;
    STDMETHODIMP SendConnectResponse(BSTR tag, BSTR commreference, HartConnectInfo* info,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP RecvConnectResponse(BSTR* tag, BSTR* commreference, HartConnectInfo* info,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP SendDataExchangeRequest(BSTR uuid, BYTE commandnumber, SAFEARRAY** data,
                                         VARIANT_BOOL* result) override;
    STDMETHODIMP RecvDataExchangeRequest(BSTR* uuid, BYTE* commandnumber, SAFEARRAY** data,
                                         VARIANT_BOOL* result) override;
    STDMETHODIMP SendDataExchangeResponse(BSTR uuid, BYTE commandnumber, SAFEARRAY** data,
                                          HartDataExchangeInfo* info,
                                          VARIANT_BOOL* result) override;
    STDMETHODIMP RecvDataExchangeResponse(BSTR* uuid, BYTE* commandnumber, SAFEARRAY** data,
                                          HartDataExchangeInfo* info,
                                          VARIANT_BOOL* result) override;
    STDMETHODIMP RecvCommunicationError(BSTR* tag, BSTR* descriptor, FDTCommunicationError* err,
                                        VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSequenceBegin(BSTR* uuid, LONG* sequenecTime, LONG* delayTime,
                                   VARIANT_BOOL* result) override;

private:
    HRESULT ReadReference(BSTR* result) const override;
};

}  // namespace zel
