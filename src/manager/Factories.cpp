// Each kind of document with its schemas and its template.
#include "TemplateNames.h"
#include "XMLBTMCommunication.h"
#include "XMLBtmInit.h"
#include "XMLDeviceParameters.h"
#include "XMLDtmAuditTrail.h"
#include "XMLDtmDeviceStatus.h"
#include "XMLDtmDocumentation.h"
#include "XMLDtmFunctionCall.h"
#include "XMLDtmFunctions.h"
#include "XMLDtmInformation.h"
#include "XMLDtmInit.h"
#include "XMLDtmItemInfoList.h"
#include "XMLDtmItemList.h"
#include "XMLDtmItemSelection.h"
#include "XMLDtmOnlineCompare.h"
#include "XMLDtmPONavigation.h"
#include "XMLDtmParameter.h"
#include "XMLDtmProtocols.h"
#include "XMLDtmTopology.h"
#include "XMLFDTChannelParameter.h"
#include "XMLFDTOperationPhase.h"
#include "XMLFDTUserInformation.h"
#include "XMLFFH1Communication.h"
#include "XMLHartCommunication.h"
#include "XMLManager.h"
#include "XMLPBDPV1Communication.h"
#include "XMLUserMessage.h"
#include "XMLZelcomCommunication.h"

namespace zel {

template <class Class, class Interface, class Then>
HRESULT CXMLManager::Make(const Recipe& recipe, Interface** xmldoc, Then then) {
    if (!xmldoc) return E_POINTER;
    return Guarded({"CXMLManager", recipe.factory, kTwoBlanks}, [&] {
        auto document = com::Create<Class>();
        if (!newXMLfactory(document.get(), recipe)) return E_FAIL;
        then(*document.get());
        *xmldoc = document.detach();
        return S_OK;
    });
}

HRESULT CXMLManager::newXMLDtmInformation(IXMLDtmInformation** xmldoc) {
    const Recipe recipe = {"newXMLDtmInformation",
                           {"DTMInformationSchema.xml", "FDTApplicationIdSchema.xml",
                            "FDTDataTypesSchema.xml", "FdtFFDataTypesSchema.xml"},
                           "DtmInformationTemplate.xml"};
    return Make<CXMLDtmInformation>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmParameter(IXMLDtmParameter** xmldoc) {
    const Recipe recipe = {
        "newXMLDtmParameter",
        {"DTMParameterSchema.xml", "FdtFFH1ManagementSchema.xml", "FDTDataTypesSchema.xml",
         "FdtFFDataTypesSchema.xml", "FDTApplicationIdSchema.xml"},
        "DtmParameterTemplate.xml"};
    return Make<CXMLDtmParameter>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDeviceParameters(IXMLDeviceParameters** xmldoc) {
    const Recipe recipe = {"newXMLDeviceParameters",
                           {"FDTDataTypesSchema.xml", "FdtFFDataTypesSchema.xml",
                            "FdtFFH1ManagementSchema.xml", "FdtFFFmsSchema.xml"},
                           ""};
    return Make<CXMLDeviceParameters>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmFunctions(IXMLDtmFunctions** xmldoc) {
    const Recipe recipe = {
        "newXMLDtmFunctions",
        {"DTMFunctionsSchema.xml", "FDTApplicationIdSchema.xml", "FDTDataTypesSchema.xml"},
        "DtmFunctionsTemplate.xml"};
    return Make<CXMLDtmFunctions>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLHartCommunication(CommunicationContent Content,
                                             IXMLHartCommunication** xmldoc) {
    const Recipe recipe = {"newXMLHartCommunication",
                           {"FDTDataTypesSchema.xml", "FDTHARTCommunicationSchema.xml"},
                           HartTemplate(Content)};
    return Make<CXMLHartCommunication>(recipe, xmldoc,
                                       [&](auto& document) { document.SetContent(Content); });
}

HRESULT CXMLManager::newXMLDtmFunctionCall(IXMLDtmFunctionCall** xmldoc) {
    const Recipe recipe = {
        "newXMLDtmFunctionCall",
        {"DTMFunctionCallSchema.xml", "FDTApplicationIdSchema.xml", "FDTDataTypesSchema.xml",
         "FDTOperationPhaseSchema.xml", "DTMFunctionsSchema.xml"},
        "DtmFunctionCallTemplate.xml"};
    return Make<CXMLDtmFunctionCall>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmInit(IXMLDtmInit** xmldoc) {
    const Recipe recipe = {
        "newXMLDtmInit",
        {"DTMInitSchema.xml", "DTMInformationSchema.xml", "FDTDataTypesSchema.xml"},
        "DtmInitTemplate.xml"};
    return Make<CXMLDtmInit>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmPONavigation(IXMLDtmPONavigation** xmldoc) {
    const Recipe recipe = {
        "newXMLDtmPONavigation", {"FDTDataTypesSchema.xml"}, "navigationtemplate.xml"};
    return Make<CXMLDtmPONavigation>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmTopology(BusCategory bc, IXMLDtmTopology** xmldoc) {
    const Recipe recipe = {
        "newXMLDtmTopology",
        {"DTMTopologyScanSchemaFF.xml", "FDTHARTCommunicationSchema.xml", "DtmFFSchema.xml",
         "FdtFFHseCommunicationSchema.xml", "FdtFFH1CommunicationSchema.xml", "FdtFFFmsSchema.xml",
         "FdtFFBlockSchema.xml", "DTMInformationSchema.xml", "DTMHARTDeviceSchema.xml",
         "DTMProfibusDeviceSchema.xml", "BtmDataTypesSchema.xml", "FdtFFDataTypesSchema.xml",
         "FDTDataTypesSchema.xml", "FDTProfibusDPV1CommunicationSchema.xml"},
        TopologyTemplate(bc)};
    return Make<CXMLDtmTopology>(recipe, xmldoc, [&](auto& document) { document.SetBC(bc); });
}

HRESULT CXMLManager::newXMLDtmProtocols(IXMLDtmProtocols** xmldoc) {
    const Recipe recipe = {"newXMLDtmProtocols",
                           {"FDTDataTypesSchema.xml", "DTMProtocolsSchema.xml"},
                           "DtmProtocolsTemplate.xml"};
    return Make<CXMLDtmProtocols>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmAuditTrail(IXMLDtmAuditTrail** xmldoc) {
    const Recipe recipe = {"newXMLDtmAuditTrail",
                           {"DTMAuditTrailSchema.xml", "FDTDataTypesSchema.xml"},
                           "DtmAuditTrailTemplate.xml"};
    return Make<CXMLDtmAuditTrail>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmDeviceStatus(IXMLDtmDeviceStatus** xmldoc) {
    const Recipe recipe = {"newXMLDtmDeviceStatus",
                           {"DTMDeviceStatusSchema.xml", "FDTDataTypesSchema.xml"},
                           "DtmDeviceStatusTemplate.xml"};
    return Make<CXMLDtmDeviceStatus>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmOnlineCompare(IXMLDtmOnlineCompare** xmldoc) {
    const Recipe recipe = {"newXMLDtmOnlineCompare",
                           {"DTMOnlineCompareSchema.xml", "FDTDataTypesSchema.xml"},
                           "DtmOnlineCompareTemplate.xml"};
    return Make<CXMLDtmOnlineCompare>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmDocumentation(IXMLDtmDocumentation** xmldoc) {
    const Recipe recipe = {
        "newXMLDtmDocumentation",
        {"DTMDocumentationSchema.xml", "DTMInformationSchema.xml", "FDTDataTypesSchema.xml"},
        ""};
    return Make<CXMLDtmDocumentation>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLZelcomCommunication(CommunicationContent Content,
                                               IXMLZelcomCommunication** xmldoc) {
    const Recipe recipe = {"newXMLZelcomCommunication",
                           {"FDTDataTypesSchema.xml", "FDTZelcomCommunicationSchema.xml"},
                           ZelcomTemplate(Content)};
    return Make<CXMLZelcomCommunication>(recipe, xmldoc,
                                         [&](auto& document) { document.SetContent(Content); });
}

HRESULT CXMLManager::newXMLFDTUserInformation(IXMLFDTUserInformation** xmldoc) {
    const Recipe recipe = {"newXMLFDTUserInformation",
                           {"FDTDataTypesSchema.xml", "FDTUserInformationSchema.xml"},
                           "FDTUserInformationTemplate.xml"};
    return Make<CXMLFDTUserInformation>(recipe, xmldoc);
}

HRESULT CXMLManager::newIXMLFDTHartChannelParameter(IXMLFDTHartChannelParameter** xmldoc) {
    const Recipe recipe = {"newIXMLFDTHartChannelParameter",
                           {"FDTHARTChannelParameterSchema.xml", "FDTDataTypesSchema.xml"},
                           "FDTHARTChannelParameterTemplate.xml"};
    return Make<CXMLFDTHartChannelParameter>(recipe, xmldoc);
}

HRESULT CXMLManager::newIXMLFDTZelcomChannelParameter(IXMLFDTZelcomChannelParameter** xmldoc) {
    const Recipe recipe = {"newIXMLFDTZelcomChannelParameter",
                           {"FDTZelcomChannelParameterSchema.xml", "FDTDataTypesSchema.xml"},
                           "FDTZelcomChannelParameterTemplate.xml"};
    return Make<CXMLFDTZelcomChannelParameter>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLFDTOperationPhase(IXMLFDTOperationPhase** xmldoc) {
    const Recipe recipe = {"newXMLFDTOperationPhase",
                           {"FDTOperationPhaseSchema.xml"},
                           "FDTOperationPhaseTemplate.xml"};
    return Make<CXMLFDTOperationPhase>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLFFH1Communication(CommunicationContent Content,
                                             IXMLFFH1Communication** xmldoc) {
    const Recipe recipe = {"newXMLFFH1Communication",
                           {"FDTDataTypesSchema.xml", "FdtFFFmsSchema.xml",
                            "FdtFFDataTypesSchema.xml", "FdtFFH1CommunicationSchema.xml"},
                           FFH1Template(Content)};
    return Make<CXMLFFH1Communication>(recipe, xmldoc,
                                       [&](auto& document) { document.SetContent(Content); });
}

HRESULT CXMLManager::newIXMLFDTFFChannelParameter(IXMLFDTFFChannelParameter** xmldoc) {
    const Recipe recipe = {
        "newIXMLFDTFFChannelParameter",
        {"FdtFFChannelParameterSchema.xml", "FDTDataTypesSchema.xml", "FdtFFDataTypesSchema.xml"},
        "FdtFFChannelParameterTemplate.xml"};
    return Make<CXMLFDTFFChannelParameter>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLBtmInit(IXMLBtmInit** xmldoc) {
    const Recipe recipe = {
        "newXMLBtmInit",
        {"BtmInitSchema.xml", "FDTDataTypesSchema.xml", "BtmDataTypesSchema.xml"},
        "BtmInitTemplate.xml"};
    return Make<CXMLBtmInit>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLBTMCommunication(VARIANT_BOOL loadtemplate, CommunicationContent Content,
                                            IXMLBTMCommunication** xmldoc) {
    const Recipe recipe = {
        "newXMLBTMCommunication",
        {"FDTDataTypesSchema.xml", "FdtFFDataTypesSchema.xml", "BtmDataTypesSchema.xml",
         "FdtFFFmsSchema.xml", "BtmFFCommunicationSchema.xml"},
        loadtemplate != VARIANT_FALSE ? BTMTemplate(Content) : ""};
    return Make<CXMLBTMCommunication>(recipe, xmldoc,
                                      [&](auto& document) { document.SetContent(Content); });
}

HRESULT CXMLManager::newXMLPBDPV1Communication(CommunicationContent Content,
                                               IXMLPBDPV1Communication** xmldoc) {
    const Recipe recipe = {"newXMLPBDPV1Communication",
                           {"FDTDataTypesSchema.xml", "FDTProfibusDPV1CommunicationSchema.xml"},
                           PBDPV1Template(Content)};
    return Make<CXMLPBDPV1Communication>(recipe, xmldoc,
                                         [&](auto& document) { document.SetContent(Content); });
}

HRESULT CXMLManager::newIXMLFDTPBDPV1ChannelParameter(IXMLFDTPBDPV1ChannelParameter** xmldoc) {
    const Recipe recipe = {"newIXMLFDTPBDPV1ChannelParameter",
                           {"FDTProfibusChannelParameterSchema.xml", "FDTDataTypesSchema.xml"},
                           "FDTProfibusChannelParameterTemplate.xml"};
    return Make<CXMLFDTPBDPV1ChannelParameter>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmItemInfoList(IXMLDtmItemInfoList** xmldoc) {
    const Recipe recipe = {"newXMLDtmItemInfoList",
                           {"DTMItemListSchema.xml", "FDTDataTypesSchema.xml"},
                           "DtmItemInfoListTemplate.xml"};
    return Make<CXMLDtmItemInfoList>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmItemSelection(IXMLDtmItemSelection** xmldoc) {
    const Recipe recipe = {"newXMLDtmItemSelection",
                           {"DTMItemListSchema.xml", "FDTDataTypesSchema.xml"},
                           "DtmItemSelectionTemplate.xml"};
    return Make<CXMLDtmItemSelection>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLDtmItemList(IXMLDtmItemList** xmldoc) {
    const Recipe recipe = {"newXMLDtmItemList",
                           {"DTMItemListSchema.xml", "FDTDataTypesSchema.xml"},
                           "DtmItemListTemplate.xml"};
    return Make<CXMLDtmItemList>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLUserMessage(IXMLUserMessage** xmldoc) {
    const Recipe recipe = {"newXMLUserMessage",
                           {"FDTUserMessageSchema.xml", "FDTDataTypesSchema.xml"},
                           "DTMUserMessageTemplate.xml"};
    return Make<CXMLUserMessage>(recipe, xmldoc);
}

HRESULT CXMLManager::newXMLPBDPV1Communication2(CommunicationContent Content,
                                                IXMLPBDPV1Communication** xmldoc) {
    return newXMLPBDPV1Communication(Content, xmldoc);
}

}  // namespace zel
