#pragma once

#include "Framework.h"

namespace ZelFDT {

// The methods of DTMBO that mean nothing for a modem. They concern a field device and its data, a
// channel above the DTM, data sets that are shared or inherited, or a user interface.
struct ZELFDT_API Unsupported {
    static HRESULT IDtm_InvokeFunctionRequest(BSTR, BSTR, VARIANT_BOOL*) { return E_NOTIMPL; }

    static HRESULT IFdtEvents_OnChildParameterChanged(BSTR) { return E_NOTIMPL; }
    static HRESULT IFdtEvents_OnParameterChanged(BSTR, BSTR) { return E_NOTIMPL; }
    static HRESULT IFdtEvents_OnLockDataSet(BSTR, BSTR) { return E_NOTIMPL; }
    static HRESULT IFdtEvents_OnUnlockDataSet(BSTR, BSTR, VARIANT_BOOL*) { return E_NOTIMPL; }

    static HRESULT IFdtCommunicationEvents_OnAbort(BSTR) { return E_NOTIMPL; }
    static HRESULT IFdtCommunicationEvents_OnConnectResponse(BSTR, BSTR) { return E_NOTIMPL; }
    static HRESULT IFdtCommunicationEvents_OnDisconnectResponse(BSTR, BSTR) { return E_NOTIMPL; }
    static HRESULT IFdtCommunicationEvents_OnTransactionResponse(BSTR, BSTR) { return E_NOTIMPL; }

    static HRESULT IDtmOnlineDiagnosis_Compare(BSTR*) { return E_NOTIMPL; }
    static HRESULT IDtmOnlineDiagnosis_GetDeviceStatus(BSTR*) { return E_NOTIMPL; }

    static HRESULT IDtmDiagnosis_Verify(VARIANT_BOOL*) { return E_NOTIMPL; }
    static HRESULT IDtmDiagnosis_InitCompare(BSTR, VARIANT_BOOL*) { return E_NOTIMPL; }
    static HRESULT IDtmDiagnosis_Compare(VARIANT_BOOL*) { return E_NOTIMPL; }
    static HRESULT IDtmDiagnosis_ReleaseCompare(VARIANT_BOOL*) { return E_NOTIMPL; }

    static HRESULT IDtmSingleDeviceDataAccess_CancelRequest(BSTR, VARIANT_BOOL*) {
        return E_NOTIMPL;
    }
    static HRESULT IDtmSingleDeviceDataAccess_ItemListRequest(BSTR) { return E_NOTIMPL; }
    static HRESULT IDtmSingleDeviceDataAccess_ReadRequest(BSTR, BSTR) { return E_NOTIMPL; }
    static HRESULT IDtmSingleDeviceDataAccess_WriteRequest(BSTR, BSTR) { return E_NOTIMPL; }

    static HRESULT IDtmSingleInstanceDataAccess_GetItemList(BSTR*) { return E_NOTIMPL; }
    static HRESULT IDtmSingleInstanceDataAccess_Read(BSTR, BSTR*) { return E_NOTIMPL; }
    static HRESULT IDtmSingleInstanceDataAccess_Write(BSTR, BSTR*) { return E_NOTIMPL; }

    static HRESULT IZelFDT_InheritLoad(IUnknown*) { return E_NOTIMPL; }
    static HRESULT IZelFDT_SetToInherited(bool) { return E_NOTIMPL; }

    static HRESULT IDtmZelBO_Attach() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_Detach() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_get_pollingAddress(LONG*) { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_put_pollingAddress(LONG) { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_InvokeFunction() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_runningFid() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_isActualParameterValue() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_getActualParameterValue() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_getActualParameterAsString() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_isStorageParameterValue() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_getStorageParameterValue() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_getStorageParameterAsString() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetParameterLabel() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetParameterMaxLength() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetParameterEnumQualifiers() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_getParamList() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_notifyParamChange() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_VerifyParameters() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetParameterNames() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_setParameterModified() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_UploadParameterListStart() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_UploadParameterAllStart() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_UploadParameterGroupStart() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_DownloadParameterListStart() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_DownloadParameterAllStart() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_DownloadParameterGroupStart() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_RegisterCyclicParameter() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_PauseMeasurement() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_ResumeMeasurement() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetLastDeviceStatus() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_AuditTrailStartTransaction() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_AuditTrailEndTransaction() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_AuditTrailEnabled() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_AuditTrailFunctionEvent() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_AuditTrailDeviceStatusEvent() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetAuditTrailAttributes() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_SetAuditTrailAttributes() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_RegisterCallbackFunctions() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_LockDataSet() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_UnLockDataSet() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_DataSetAnotherLocked() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_DataSetLockFailed() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetNTrendParameters() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetTrendParameter() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetCyclicParameters() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetDeviceStatusEntries() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetDeviceStatusEntry() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetHelpfile() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetProtocolParamlength() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetDataLength() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_DeviceCommandStart() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_PrivateDialogEnabled() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_OpenActiveXControlRequest() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_CloseActiveXControlRequest() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_getCompareDTM() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetParameterSecAttrOPAccess() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_SetParameterSecAttrOPAccess() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetParameterSecAttrRWAccess() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_SetParameterSecAttrRWAccess() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_getParamStatus() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_getParamAllStatus() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_getParamStatusAndValue() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_getParamAllStatusAndValue() { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetParamInheritState(BSTR, InheritState*) { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_SetParamInheritState(BSTR, InheritState) { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetDownloadBehaviour(BSTR, DownloadBehaviour*) { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_SetDownloadBehaviour(BSTR, DownloadBehaviour) { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_GetUploadBehaviour(BSTR, UploadBehaviour*) { return E_NOTIMPL; }
    static HRESULT IDtmZelBO_SetUploadBehaviour(BSTR, UploadBehaviour) { return E_NOTIMPL; }
};

}  // namespace ZelFDT
