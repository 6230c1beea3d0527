#pragma once

#include "CommunicationDocument.h"

namespace zel {

// One Foundation Fieldbus H1 message.
class CXMLFFH1Communication : public CommunicationDocument<IXMLFFH1Communication, IXMLFFH1CommInit>,
                              public com::Dual<IXMLFFH1CommInit> {
public:
    CXMLFFH1Communication();

    STDMETHODIMP SetContent(CommunicationContent cont) override;
    STDMETHODIMP GetTransactionType(CommunicationContent* transactionType,
                                    VARIANT_BOOL* result) override;
    STDMETHODIMP SendCommunicationError(BSTR tag, FDTCommunicationError err, BSTR errorCode,
                                        BSTR descriptor, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvCommunicationError(BSTR* tag, BSTR* descriptor, FDTCommunicationError* err,
                                        VARIANT_BOOL* result) override;
    STDMETHODIMP SendTransactionRequest(IXMLDOMNode* fmsnode, CommunicationContent cc,
                                        BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvTransactionResponse(IXMLDOMNode** fmsnode, CommunicationContent* cc,
                                         BSTR* commreference, VARIANT_BOOL* result) override;

    // Connection.cpp
    STDMETHODIMP SendConnectRequest(VARIANT_BOOL* result) override;
    STDMETHODIMP RecvConnectRequest(VARIANT_BOOL* result) override;
    STDMETHODIMP SendConnectResponse(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvConnectResponse(BSTR* commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendDisconnectRequest(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvDisconnectRequest(BSTR* commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendDisconnectResponse(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvDisconnectResponse(BSTR* commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendAbort(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvAbort(BSTR* commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendSequenceBegin(BSTR commreference, VARIANT varLongsequenecTime,
                                   VARIANT varLongdelayTime, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSequenceBegin(BSTR* commreference, VARIANT* varLongsequenceTime,
                                   VARIANT* varLongdelayTime, VARIANT_BOOL* result) override;
    STDMETHODIMP SendSequenceStart(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSequenceStart(BSTR* commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendSequenceEnd(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSequenceEnd(BSTR* commreference, VARIANT_BOOL* result) override;

    // FmsConnection.cpp
    STDMETHODIMP SendFmsInitiateRequest(BSTR commreference, BSTR connectoption, BSTR vfdTag,
                                        BSTR pdTag, FFH1FmsInitiateInfo* info,
                                        VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsInitiateRequest(FFConnectOption* connectoption, BSTR* commreference,
                                        BSTR* pdTag, VARIANT* varLongversionOdCalling,
                                        VARIANT* varLongprofileNumberCalling,
                                        VARIANT* varBoolaccessProtectionSupportedCalling,
                                        BSTR* passwordAndAccessGroupsCalling, short* linkId,
                                        short* nodeId, short* selector, BSTR* vfdTag,
                                        VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsInitiateResponse(BSTR commreference, VARIANT varShortversionOd,
                                         VARIANT varShortprofileNumberCalled,
                                         VARIANT varBoolaccessProtectionSupportedCalled,
                                         VARIANT varShortpasswordAndAccessGroupsCalled,
                                         VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsInitiateResponse(BSTR* fmsreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsAbortRequest(BSTR commreference, BSTR abortIdentifier, BYTE abortReason,
                                     BSTR abortDetail, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsAbortRequest(BSTR* commreference, FFAbortIdentifier* abortIdentifier,
                                     BYTE* abortReason, BSTR* abortDetail,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsAbortIndication(BSTR* commreference, VARIANT_BOOL* locallyGenerated,
                                        FFAbortIdentifier* abortIdentifier, char* abortReason,
                                        BSTR* abortDetail, VARIANT_BOOL* result) override;

    // FmsAccess.cpp
    STDMETHODIMP SendFmsReadRequest(BSTR commreference, ULONG Index, ULONG subindex,
                                    VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsReadRequest(BSTR* commreference, VARIANT* varLongsubIndex,
                                    VARIANT* varboolreadAccess, VARIANT* varboolwriteAccess,
                                    VARIANT* varLongindex, VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsReadResponse(BSTR commreference, BSTR communicationData,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsReadResponse(BSTR* commreference, BSTR* data,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsWriteRequest(BSTR commreference, ULONG Index, ULONG subindex, BSTR* data,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsWriteRequest(BSTR* commreference, VARIANT* varLongsubIndex,
                                     VARIANT* varboolreadAccess, VARIANT* varboolwriteAccess,
                                     VARIANT* varLongindex, BSTR* communicationData,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsGetOdRequest(BSTR commreference, FFGetOdRequestType ReqType,
                                     VARIANT_BOOL allAttributes, VARIANT_BOOL startFlag,
                                     VARIANT requestId, VARIANT readAccess, VARIANT writeAccess,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsGetOdRequest(BSTR* commreference, FFGetOdRequestType* type,
                                     VARIANT_BOOL* allAttributes, VARIANT_BOOL* startFlag,
                                     VARIANT* requestId, VARIANT* readAccess, VARIANT* writeAccess,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsGetOdResponse(BSTR commreference, VARIANT_BOOL moreFollows,
                                      BYTE numberOfObjectDescriptions, BSTR communicationData,
                                      VARIANT_BOOL* result) override;

    // FmsDevice.cpp
    STDMETHODIMP SendFmsIdentifyRequest(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsIdentifyRequest(BSTR* commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsIdentifyResponse(BSTR commreference, BSTR vendor, BSTR modelName,
                                         BSTR revision, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsIdentifyResponse(BSTR* commreference, BSTR* vendor, BSTR* modelName,
                                         BSTR* revision, VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsStatusRequest(BSTR commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsStatusRequest(BSTR* commreference, VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsStatusResponse(BSTR commreference, FFLogicalStatus logicalStatus,
                                       FFPhysicalStatus physicalStatus, BSTR localDetail,
                                       VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsStatusResponse(BSTR* commreference, FFLogicalStatus* logicalStatus,
                                       FFPhysicalStatus* physicalStatus, VARIANT* localDetail,
                                       VARIANT_BOOL* result) override;

    // FmsAnswers.cpp
    STDMETHODIMP SendFmsStandardResponse(BSTR commreference, FFResponseType responseType,
                                         VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsStandardResponse(BSTR* commreference, FFResponseType* responseType,
                                         VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsInitiateError(VARIANT varChmaxFmsPduSendingCalled,
                                      VARIANT varChmaxFmsPduReceivingCalled,
                                      BSTR fmsFeaturesSupported, BYTE errorClass, BYTE errorCode,
                                      VARIANT additionalCode, BSTR additionalDescription,
                                      VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsInitiateError(BYTE* errorClass, BYTE* errorCode,
                                      VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsServiceError(BSTR commreference, BYTE errorClass, BYTE errorCode,
                                     VARIANT additionalCode, BSTR additionalDescription,
                                     VARIANT_BOOL* result) override;
    STDMETHODIMP SendFmsServiceErrorOd(BSTR commreference, BYTE errorClass, BYTE errorCode,
                                       VARIANT additionalCode, BSTR additionalDescription,
                                       VARIANT varboolreadAccess, VARIANT varboolwriteAccess,
                                       LONG odErrorTypeindex, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvFmsServiceError(BSTR* commreference, VARIANT_BOOL* nonOdError,
                                     BYTE* errorClass, BYTE* errorCode, VARIANT* additionalCode,
                                     BSTR* additionalDescription, VARIANT* Index,
                                     VARIANT_BOOL* result) override;

    // SmDevice.cpp
    STDMETHODIMP SendSmStandardResponse(BSTR commreference, FFReasonCode reasonCode,
                                        FFSmServiceID smServiceID, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSmStandardResponse(BSTR* commreference, FFReasonCode* reasonCode,
                                        FFSmServiceID* smServiceID, VARIANT_BOOL* result) override;
    STDMETHODIMP SendSmSetPDTagRequest(BSTR commreference, BSTR tag, short nodeId, BSTR deviceId,
                                       VARIANT_BOOL clearPDTag, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSmSetPDTagRequest(BSTR* commreference, BSTR* tag, short* nodeId, BSTR* devID,
                                       VARIANT_BOOL* clearPDTag, VARIANT_BOOL* result) override;
    STDMETHODIMP SendSmSetAddressRequest(BSTR commreference, BSTR tag, short nodeId,
                                         BYTE smAPClockSyncInterval, BYTE smPrimaryAPTimePublisher,
                                         VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSmSetAddressRequest(BSTR* commreference, BSTR* tag, short* nodeId,
                                         char* smAPClockSyncInterval,
                                         char* smPrimaryAPTimePublisher,
                                         VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSmClearAddressRequest(BSTR* commreference, BSTR* tag, short* nodeId,
                                           BSTR* devID, VARIANT_BOOL* result) override;
    STDMETHODIMP SendSmIdentifyRequest(BSTR commreference, short linkId, short nodeId,
                                       short selector, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSmIdentifyRequest(BSTR* commreference, short* linkId, short* nodeId,
                                       short* selector, VARIANT_BOOL* result) override;
    STDMETHODIMP SendSmIdentifyResponse(BSTR commreference, BSTR pdTag, BSTR devID,
                                        VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSmIdentifyResponse(BSTR* commreference, BSTR* tag, BSTR* devID,
                                        VARIANT_BOOL* result) override;

    // SmFindTag.cpp
    STDMETHODIMP GetSmFindTagQueryType(SmFindTagQueryType* type, VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSmFindTagQueryPhysicalDevice(BSTR* commreference, short* linkId, short* nodeId,
                                                  short* selector, BSTR* tag,
                                                  VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSmFindTagQueryVFD(BSTR* commreference, short* linkId, short* nodeId,
                                       short* selector, BSTR* tag, BSTR* vfdTag,
                                       VARIANT_BOOL* result) override;
    STDMETHODIMP RecvSmFindTagQueryFB(BSTR* commreference, short* linkId, short* nodeId,
                                      short* selector, BSTR* tag, LONG* elementId,
                                      VARIANT_BOOL* result) override;
    STDMETHODIMP SendSmFindTagReplyPhysicalDevice(BSTR commreference, short srcLinkId,
                                                  short srcNodeId, short srcSelector,
                                                  short destLinkId, short destNodeId,
                                                  short destSelector, BSTR devID, BYTE devAdr,
                                                  VARIANT_BOOL* result) override;
    STDMETHODIMP SendSmFindTagReplyVFD(BSTR commreference, short srcLinkId, short srcNodeId,
                                       short srcSelector, short destLinkId, short destNodeId,
                                       short destSelector, LONG vfdRef, VARIANT_BOOL moreVCRL,
                                       short versionOd, LONG listCount, LONG Index, BYTE devAdr,
                                       VARIANT_BOOL* result) override;
    STDMETHODIMP SendSmFindTagReplyFB(BSTR commreference, short srcLinkId, short srcNodeId,
                                      short srcSelector, short destLinkId, short destNodeId,
                                      short destSelector, LONG vfdRef, VARIANT_BOOL moreVCRL,
                                      short versionOd, VARIANT_BOOL objReadAccess,
                                      VARIANT_BOOL objWiteAccess, LONG objIndex, LONG listCount,
                                      BSTR indexList, VARIANT_BOOL* result) override;

private:
    // As Recv, for the answers whose flag is VARIANT_TRUE even when their message is missing.
    template <class Body>
    HRESULT RecvAnswer(const Method& method, std::string_view path, VARIANT_BOOL* result,
                       Body&& body) const {
        return Run(kLenientFromTrue, method, path, result, body);
    }

    HRESULT ReadReference(BSTR* result) const override;
};

}  // namespace zel
