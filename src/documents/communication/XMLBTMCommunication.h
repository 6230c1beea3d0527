/*
 * Declares the document behind IXMLBTMCommunication, with Recv methods that read a message from
 * the DOM and Send methods that fill one in. Loading, content and the result flag come from the
 * base classes.
 */
#pragma once

#include "CommunicationDocument.h"

namespace zel {

// One message that a block type manager receives or answers with.
class CXMLBTMCommunication : public CommunicationDocument<IXMLBTMCommunication> {
public:
    // The content reads CommError until SetContent changes it.
    CXMLBTMCommunication();

    STDMETHODIMP RecvConnectRequest(BSTR* tag, LONG* Index, VARIANT_BOOL* result) override;
    STDMETHODIMP SendConnectResponse(BSTR tag, LONG Index, BSTR commreference,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP RecvDisconnectRequest(BSTR* commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendDisconnectResponse(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvTransactionRequest(IXMLDOMNode** fmsnode, CommunicationContent* cc,
                                        BSTR* commreference, VARIANT_BOOL* result) override;
    // The content argument is ignored; the node's own element decides what is sent.
    STDMETHODIMP SendTransactionResponse(IXMLDOMNode* fmsnode, CommunicationContent cc,
                                         BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendCommunicationError(FDTCommunicationError err, BSTR tag,
                                        VARIANT_BOOL* result) override;

private:
    // Reached through get_CommunicationReference in the base.
    HRESULT ReadReference(BSTR* result) const override;
};

}  // namespace zel
