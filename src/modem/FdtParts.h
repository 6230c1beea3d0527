// The FDT interfaces of the DTM, and its persistence.
#pragma once

#include "Dual.h"
#include "Libraries.h"
#include "Part.h"

namespace zel {

class DtmPart : public Part<com::Dual<IDtm, &kFdtLibrary>> {
public:
    STDMETHODIMP Environment(BSTR systemTag, IUnknown* container, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtm_Environment(systemTag, container, result); });
    }
    STDMETHODIMP InitNew(BSTR deviceType, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtm_InitNew(deviceType, result); });
    }
    STDMETHODIMP Config(BSTR userInfo, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtm_Config(userInfo, result); });
    }
    STDMETHODIMP SetCommunication(IFdtCommunication* communication, VARIANT_BOOL* result) override {
        return OnOwnThread([&] {
            const auto events = bo().GetDtm().As<IFdtCommunicationEvents>();
            return bo().IDtm_SetCommunication(communication, events.get(), result);
        });
    }
    STDMETHODIMP PrepareToRelease(VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtm_PrepareToRelease(result); });
    }
    STDMETHODIMP PrepareToReleaseCommunication(VARIANT_BOOL* result) override {
        return OnOwnThread(
            [&] { return bo().IDtm_PrepareToReleaseCommunication(result, false, true); });
    }
    STDMETHODIMP ReleaseCommunication(VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtm_ReleaseCommunication(result); });
    }
    STDMETHODIMP PrepareToDelete(VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtm_PrepareToDelete(result); });
    }
    STDMETHODIMP SetLanguage(LONG languageId, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtm_SetLanguage(languageId, result); });
    }
    STDMETHODIMP GetFunctions(BSTR operationPhase, BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtm_GetFunctions(operationPhase, result); });
    }
    STDMETHODIMP InvokeFunctionRequest(BSTR invokeId, BSTR functionCall,
                                       VARIANT_BOOL* result) override {
        return OnOwnThread(
            [&] { return bo().IDtm_InvokeFunctionRequest(invokeId, functionCall, result); });
    }
    STDMETHODIMP PrivateDialogEnabled(VARIANT_BOOL enabled, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtm_PrivateDialogEnabled(enabled, result); });
    }
};

class DtmInformationPart : public Part<com::Dual<IDtmInformation, &kFdtLibrary>> {
public:
    STDMETHODIMP GetInformation(BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtmInformation_GetInformation(result); });
    }
};

class DtmActiveXInformationPart : public Part<com::Dual<IDtmActiveXInformation, &kFdtLibrary>> {
public:
    STDMETHODIMP GetActiveXGuid(BSTR functionCall, BSTR* result) override {
        return OnOwnThread(
            [&] { return bo().IDtmActiveXInformation_GetActiveXGuid(functionCall, result); });
    }
    STDMETHODIMP GetActiveXProgId(BSTR functionCall, BSTR* result) override {
        return OnOwnThread(
            [&] { return bo().IDtmActiveXInformation_GetActiveXProgId(functionCall, result); });
    }
};

class DtmParameterPart : public Part<com::Dual<IDtmParameter, &kFdtLibrary>> {
public:
    STDMETHODIMP GetParameters(BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtmParameter_GetParameters(result, false, true); });
    }
    STDMETHODIMP SetParameters(BSTR parameters, VARIANT_BOOL* result) override {
        return OnOwnThread([&] {
            return bo().IDtmParameter_SetParameters(parameters, result, false, false, true);
        });
    }
};

class FdtEventsPart : public Part<com::Dual<IFdtEvents, &kFdtLibrary>> {
public:
    STDMETHODIMP OnChildParameterChanged(BSTR systemTag) override {
        return OnOwnThread([&] { return bo().IFdtEvents_OnChildParameterChanged(systemTag); });
    }
    STDMETHODIMP OnParameterChanged(BSTR systemTag, BSTR parameter) override {
        return OnOwnThread(
            [&] { return bo().IFdtEvents_OnParameterChanged(systemTag, parameter); });
    }
    STDMETHODIMP OnLockDataSet(BSTR systemTag, BSTR userName) override {
        return OnOwnThread([&] { return bo().IFdtEvents_OnLockDataSet(systemTag, userName); });
    }
    STDMETHODIMP OnUnlockDataSet(BSTR systemTag, BSTR userName, VARIANT_BOOL* result) override {
        return OnOwnThread(
            [&] { return bo().IFdtEvents_OnUnlockDataSet(systemTag, userName, result); });
    }
};

class DtmChannelPart : public Part<com::Dual<IDtmChannel, &kFdtLibrary>> {
public:
    STDMETHODIMP GetChannels(IFdtChannelCollection** result) override {
        return OnOwnThread([&] { return bo().IDtmChannel_GetChannels(result); });
    }
};

class FdtCommunicationEventsPart : public Part<com::Dual<IFdtCommunicationEvents, &kFdtLibrary>> {
public:
    STDMETHODIMP OnAbort(BSTR communicationReference) override {
        return OnOwnThread(
            [&] { return bo().IFdtCommunicationEvents_OnAbort(communicationReference); });
    }
    STDMETHODIMP OnConnectResponse(BSTR invokeId, BSTR response) override {
        return OnOwnThread(
            [&] { return bo().IFdtCommunicationEvents_OnConnectResponse(invokeId, response); });
    }
    STDMETHODIMP OnDisconnectResponse(BSTR invokeId, BSTR response) override {
        return OnOwnThread(
            [&] { return bo().IFdtCommunicationEvents_OnDisconnectResponse(invokeId, response); });
    }
    STDMETHODIMP OnTransactionResponse(BSTR invokeId, BSTR response) override {
        return OnOwnThread(
            [&] { return bo().IFdtCommunicationEvents_OnTransactionResponse(invokeId, response); });
    }
};

class DtmDocumentationPart : public Part<com::Dual<IDtmDocumentation, &kFdtLibrary>> {
public:
    STDMETHODIMP GetDocumentation(BSTR functionCall, BSTR* result) override {
        return OnOwnThread(
            [&] { return bo().IDtmDocumentation_GetDocumentation(functionCall, result); });
    }
};

class DtmOnlineDiagnosisPart : public Part<com::Dual<IDtmOnlineDiagnosis, &kFdtLibrary>> {
public:
    STDMETHODIMP Compare(BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtmOnlineDiagnosis_Compare(result); });
    }
    STDMETHODIMP GetDeviceStatus(BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtmOnlineDiagnosis_GetDeviceStatus(result); });
    }
};

class DtmDiagnosisPart : public Part<com::Dual<IDtmDiagnosis, &kFdtLibrary>> {
public:
    STDMETHODIMP Verify(VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtmDiagnosis_Verify(result); });
    }
    STDMETHODIMP InitCompare(BSTR systemTag, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtmDiagnosis_InitCompare(systemTag, result); });
    }
    STDMETHODIMP Compare(VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtmDiagnosis_Compare(result); });
    }
    STDMETHODIMP ReleaseCompare(VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtmDiagnosis_ReleaseCompare(result); });
    }
};

class DtmImportExportPart : public Part<com::Dual<IDtmImportExport, &kFdtLibrary>> {
public:
    STDMETHODIMP Import(IUnknown* stream, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtmImportExport_Import(stream, result); });
    }
    STDMETHODIMP Export(IUnknown* stream, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtmImportExport_Export(stream, result); });
    }
};

class PersistStreamInitPart : public Part<IPersistStreamInit> {
public:
    STDMETHODIMP GetClassID(CLSID* clsid) override {
        return OnOwnThread([&] {
            if (!clsid) return E_POINTER;
            *clsid = bo().GetCLSID();
            return S_OK;
        });
    }
    STDMETHODIMP IsDirty() override {
        return OnOwnThread([&] { return bo().IPersist_IsDirty(); });
    }
    STDMETHODIMP Load(IStream* stream) override {
        return OnOwnThread([&] { return bo().IPersist_Load(stream); });
    }
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override {
        return OnOwnThread([&] { return bo().IPersist_Save(stream, clearDirty); });
    }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override {
        return OnOwnThread([&] { return bo().IPersist_GetSizeMax(size); });
    }
    STDMETHODIMP InitNew() override {
        return OnOwnThread([&] { return bo().IPersist_InitNew(); });
    }
};

class DtmSingleDeviceDataAccessPart
    : public Part<com::Dual<IDtmSingleDeviceDataAccess, &kSingleDataAccessLibrary>> {
public:
    STDMETHODIMP CancelRequest(BSTR invokeId, VARIANT_BOOL* result) override {
        return OnOwnThread(
            [&] { return bo().IDtmSingleDeviceDataAccess_CancelRequest(invokeId, result); });
    }
    STDMETHODIMP ItemListRequest(BSTR invokeId) override {
        return OnOwnThread(
            [&] { return bo().IDtmSingleDeviceDataAccess_ItemListRequest(invokeId); });
    }
    STDMETHODIMP ReadRequest(BSTR invokeId, BSTR itemSelectionList) override {
        return OnOwnThread([&] {
            return bo().IDtmSingleDeviceDataAccess_ReadRequest(invokeId, itemSelectionList);
        });
    }
    STDMETHODIMP WriteRequest(BSTR invokeId, BSTR itemList) override {
        return OnOwnThread(
            [&] { return bo().IDtmSingleDeviceDataAccess_WriteRequest(invokeId, itemList); });
    }
};

class DtmSingleInstanceDataAccessPart
    : public Part<com::Dual<IDtmSingleInstanceDataAccess, &kSingleDataAccessLibrary>> {
public:
    STDMETHODIMP GetItemList(BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtmSingleInstanceDataAccess_GetItemList(result); });
    }
    STDMETHODIMP Read(BSTR itemSelectionList, BSTR* result) override {
        return OnOwnThread(
            [&] { return bo().IDtmSingleInstanceDataAccess_Read(itemSelectionList, result); });
    }
    STDMETHODIMP Write(BSTR itemList, BSTR* result) override {
        return OnOwnThread(
            [&] { return bo().IDtmSingleInstanceDataAccess_Write(itemList, result); });
    }
};

}  // namespace zel
