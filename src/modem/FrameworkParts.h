// The framework's interfaces of the DTM.
#pragma once

#include "Dual.h"
#include "Part.h"

namespace zel {

// Carries the log mask calls to the business object. bo() is still pure virtual here and in the
// two classes below, so a derived class has to supply it before an object can exist. The lambdas
// capture their arguments by reference, which relies on OnOwnThread running the body to its end
// before it returns; a body kept for later would read a dead stack frame.
class DtmZelDebugPart : public Part<com::Dual<IDtmZelDebug, &kFrameworkLibrary>> {
public:
    // The pointer goes on untested, so it is the business object's method that decides what a null
    // gives.
    STDMETHODIMP get_logmask(LONG* mask) override {
        return OnOwnThread([&] { return bo().IDtmZelDebug_get_logmask(mask); });
    }
    // By the Automation convention, get_ and put_ are the two halves of one property, here
    // logmask: out by pointer, in by value. A change of its type has to reach both.
    STDMETHODIMP put_logmask(LONG mask) override {
        return OnOwnThread([&] { return bo().IDtmZelDebug_put_logmask(mask); });
    }
};

// One DTMBO serves the parts, so its methods carry the interface name as a prefix, here IZelFDT_.
// That keeps them apart from methods of the same name that belong to another interface.
class ZelFDTPart : public Part<com::Dual<IZelFDT, &kFrameworkLibrary>> {
public:
    STDMETHODIMP SetDDBinPath(BSTR path) override {
        return OnOwnThread([&] { return bo().IZelFDT_SetDDBinPath(path); });
    }
    // No reference is added here. By the COM rules the caller's own reference covers the call, and
    // code that keeps the stream longer has to add one.
    STDMETHODIMP InheritLoad(IUnknown* stream) override {
        return OnOwnThread([&] { return bo().IZelFDT_InheritLoad(stream); });
    }
    // The interface method has no argument, but the business object's takes a flag. This entry
    // fixes it to true, so a caller cannot ask for false through it.
    STDMETHODIMP SetToInherited() override {
        return OnOwnThread([&] { return bo().IZelFDT_SetToInherited(true); });
    }
};

// Has no data members: whatever one call leaves for the next lives in the business object. Each
// method overrides one of IDtmZelBO, which fixes the slots of the binary interface, so the order
// of the methods here does not matter to clients. Because of override, a signature that drifts
// from the interface fails to compile instead of adding a new method.
class DtmZelBOPart : public Part<com::Dual<IDtmZelBO, &kFrameworkLibrary>> {
public:
    // Nothing here counts the calls or pairs them with Detach; a second Attach goes through just
    // like the first.
    STDMETHODIMP Attach() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_Attach(); });
    }
    STDMETHODIMP Detach() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_Detach(); });
    }
    // Differs from its neighbours: bo().isonline() gives a plain value and no HRESULT, so the body
    // tests the pointer, converts the value and makes up the HRESULT itself. The client number has
    // no influence: clients 1 and 7 get the same answer.
    STDMETHODIMP isonline(LONG /*client*/, VARIANT_BOOL* result) override {
        return OnOwnThread([&] {
            // Has to stand before the write below. A VARIANT_BOOL holds true as -1, which is why
            // the value is converted there and not stored as a bool, which would give 1.
            if (!result) return E_POINTER;
            *result = com::ToVariantBool(bo().isonline());
            // The lambda's return type is deduced, so both returns need the same type. E_POINTER
            // and S_OK are both HRESULTs; a plain 0 here would not compile.
            return S_OK;
        });
    }
    STDMETHODIMP get_pollingAddress(LONG* address) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_get_pollingAddress(address); });
    }
    STDMETHODIMP put_pollingAddress(LONG address) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_put_pollingAddress(address); });
    }
    STDMETHODIMP getLanguageId(LONG* result) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getLanguageId(result); });
    }
    // With no argument and no out pointer, the HRESULT is all that the caller gets back. The same
    // holds for the other methods with an empty parameter list.
    STDMETHODIMP InvokeFunction() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_InvokeFunction(); });
    }
    STDMETHODIMP runningFid() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_runningFid(); });
    }
    // By the COM rules the name stays the caller's, and a string handed back through the out
    // pointer becomes the caller's to free with SysFreeString.
    STDMETHODIMP getParameterDescription(BSTR name, BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getParameterDescription(name, result); });
    }
    // As with a returned string, the caller owns what arrives, here to be released with
    // VariantClear, since a VARIANT may hold a string or an interface.
    STDMETHODIMP getParameterValue(BSTR name, VARIANT* result) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getParameterValue(name, result); });
    }
    // The VARIANT comes by value, but that copies only the structure: a string or an interface in
    // it still belongs to the caller and must not be freed on this path. The caller has two
    // answers to look at, the HRESULT and the VARIANT_BOOL.
    STDMETHODIMP setParameterValue(BSTR name, VARIANT value, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_setParameterValue(name, value, result); });
    }
    STDMETHODIMP getParameterAsString(BSTR name, BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getParameterAsString(name, result); });
    }
    // The lambda refers to the two BSTR pointers in this frame. No text is copied here, so both
    // strings have to stay valid until the call returns.
    STDMETHODIMP setParameterAsString(BSTR name, BSTR value, VARIANT_BOOL* result) override {
        return OnOwnThread(
            [&] { return bo().IDtmZelBO_setParameterAsString(name, value, result); });
    }
    // The three methods for the actual value and the three for the stored one below have the same
    // shape, but each goes to a business object method of its own. A change to one group does not
    // reach the other.
    STDMETHODIMP isActualParameterValue() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_isActualParameterValue(); });
    }
    STDMETHODIMP getActualParameterValue() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getActualParameterValue(); });
    }
    STDMETHODIMP getActualParameterAsString() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getActualParameterAsString(); });
    }
    STDMETHODIMP isStorageParameterValue() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_isStorageParameterValue(); });
    }
    STDMETHODIMP getStorageParameterValue() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getStorageParameterValue(); });
    }
    STDMETHODIMP getStorageParameterAsString() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getStorageParameterAsString(); });
    }
    // Unlike the actual and stored forms above, the default forms take a name and an out pointer,
    // with the same ownership as getParameterValue and getParameterAsString.
    STDMETHODIMP getDefaultParameterValue(BSTR name, VARIANT* result) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getDefaultParameterValue(name, result); });
    }
    STDMETHODIMP getDefaultParameterAsString(BSTR name, BSTR* result) override {
        return OnOwnThread(
            [&] { return bo().IDtmZelBO_getDefaultParameterAsString(name, result); });
    }
    STDMETHODIMP GetParameterLabel() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetParameterLabel(); });
    }
    STDMETHODIMP GetParameterUnit(BSTR name, BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetParameterUnit(name, result); });
    }
    STDMETHODIMP GetParameterMaxLength() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetParameterMaxLength(); });
    }
    STDMETHODIMP GetParameterEnumQualifiers() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetParameterEnumQualifiers(); });
    }
    STDMETHODIMP getParamList() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getParamList(); });
    }
    STDMETHODIMP notifyParamChange() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_notifyParamChange(); });
    }
    STDMETHODIMP VerifyParameters() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_VerifyParameters(); });
    }
    // A client can walk the parameters with this count and GetParameterName. Each call is a
    // separate trip through OnOwnThread, and nothing here holds the count steady between them.
    STDMETHODIMP GetNParameters(LONG* result) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetNParameters(result); });
    }
    // The index is not tested against the count here. It is a signed LONG, so a negative one also
    // gets as far as the business object.
    STDMETHODIMP GetParameterName(LONG index, BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetParameterName(index, result); });
    }
    STDMETHODIMP GetParameterNames() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetParameterNames(); });
    }
    STDMETHODIMP setParameterModified() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_setParameterModified(); });
    }
    // Uploads and downloads each have a List, an All and a Group form, six methods in total. They
    // share no code here, so a change to one has to be considered for the other five.
    STDMETHODIMP UploadParameterListStart() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_UploadParameterListStart(); });
    }
    STDMETHODIMP UploadParameterAllStart() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_UploadParameterAllStart(); });
    }
    STDMETHODIMP UploadParameterGroupStart() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_UploadParameterGroupStart(); });
    }
    STDMETHODIMP DownloadParameterListStart() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_DownloadParameterListStart(); });
    }
    STDMETHODIMP DownloadParameterAllStart() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_DownloadParameterAllStart(); });
    }
    STDMETHODIMP DownloadParameterGroupStart() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_DownloadParameterGroupStart(); });
    }
    STDMETHODIMP RegisterCyclicParameter() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_RegisterCyclicParameter(); });
    }
    // This layer keeps no pause count, so two pauses and one resume reach the business object as
    // exactly those three calls.
    STDMETHODIMP PauseMeasurement() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_PauseMeasurement(); });
    }
    STDMETHODIMP ResumeMeasurement() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_ResumeMeasurement(); });
    }
    STDMETHODIMP GetLastDeviceStatus() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetLastDeviceStatus(); });
    }
    // The start and the end are separate trips to the business object, so other calls may run
    // between them. A client that never sends the end gets no help from this layer, which does not
    // know that a transaction is open.
    STDMETHODIMP AuditTrailStartTransaction() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_AuditTrailStartTransaction(); });
    }
    STDMETHODIMP AuditTrailEndTransaction() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_AuditTrailEndTransaction(); });
    }
    STDMETHODIMP AuditTrailEnabled() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_AuditTrailEnabled(); });
    }
    STDMETHODIMP AuditTrailFunctionEvent() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_AuditTrailFunctionEvent(); });
    }
    STDMETHODIMP AuditTrailDeviceStatusEvent() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_AuditTrailDeviceStatusEvent(); });
    }
    STDMETHODIMP GetAuditTrailAttributes() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetAuditTrailAttributes(); });
    }
    STDMETHODIMP SetAuditTrailAttributes() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_SetAuditTrailAttributes(); });
    }
    STDMETHODIMP RegisterCallbackFunctions() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_RegisterCallbackFunctions(); });
    }
    // The part does not remember the lock, and does not give it back when it is destroyed. The
    // matching UnLockDataSet has to come from the caller.
    STDMETHODIMP LockDataSet() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_LockDataSet(); });
    }
    STDMETHODIMP UnLockDataSet() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_UnLockDataSet(); });
    }
    STDMETHODIMP DataSetAnotherLocked() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_DataSetAnotherLocked(); });
    }
    STDMETHODIMP DataSetLockFailed() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_DataSetLockFailed(); });
    }
    STDMETHODIMP GetNTrendParameters() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetNTrendParameters(); });
    }
    STDMETHODIMP GetTrendParameter() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetTrendParameter(); });
    }
    STDMETHODIMP GetCyclicParameters() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetCyclicParameters(); });
    }
    // VARIANT_BOOL is a typedef of short, so all five pointers have the same type. Exchanging
    // result with one of the others would compile without a word, and only the order of the
    // arguments keeps them apart.
    STDMETHODIMP GetDeviceStatusLayout(short* rows, short* columns, short* summary, short* style,
                                       VARIANT_BOOL* result) override {
        return OnOwnThread([&] {
            return bo().IDtmZelBO_GetDeviceStatusLayout(rows, columns, summary, style, result);
        });
    }
    STDMETHODIMP GetDeviceStatusEntries() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetDeviceStatusEntries(); });
    }
    STDMETHODIMP GetDeviceStatusEntry() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetDeviceStatusEntry(); });
    }
    STDMETHODIMP GetHelpfile() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetHelpfile(); });
    }
    // By the Automation convention a null BSTR stands for an empty string. It is passed on as it
    // came, so code that reads the text has to allow for it.
    STDMETHODIMP TraceMessage(LONG flags, BSTR text) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_TraceMessage(flags, text); });
    }
    STDMETHODIMP GetProtocolParamlength() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetProtocolParamlength(); });
    }
    STDMETHODIMP GetDataLength() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetDataLength(); });
    }
    STDMETHODIMP DeviceCommandStart() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_DeviceCommandStart(); });
    }
    STDMETHODIMP getNavigationDocument(BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getNavigationDocument(result); });
    }
    STDMETHODIMP GetUserInformation(BSTR* result) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetUserInformation(result); });
    }
    STDMETHODIMP PrivateDialogEnabled() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_PrivateDialogEnabled(); });
    }
    STDMETHODIMP OpenActiveXControlRequest() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_OpenActiveXControlRequest(); });
    }
    STDMETHODIMP CloseActiveXControlRequest() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_CloseActiveXControlRequest(); });
    }
    STDMETHODIMP getCompareDTM() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getCompareDTM(); });
    }
    // The four access methods differ by Get or Set and by OP or RW only. Each has to keep calling
    // its own namesake, since a mix-up between them would compile.
    STDMETHODIMP GetParameterSecAttrOPAccess() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetParameterSecAttrOPAccess(); });
    }
    STDMETHODIMP SetParameterSecAttrOPAccess() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_SetParameterSecAttrOPAccess(); });
    }
    STDMETHODIMP GetParameterSecAttrRWAccess() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetParameterSecAttrRWAccess(); });
    }
    STDMETHODIMP SetParameterSecAttrRWAccess() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_SetParameterSecAttrRWAccess(); });
    }
    // The same care applies to the four status methods, whose names differ only by All and
    // AndValue.
    STDMETHODIMP getParamStatus() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getParamStatus(); });
    }
    STDMETHODIMP getParamAllStatus() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getParamAllStatus(); });
    }
    STDMETHODIMP getParamStatusAndValue() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getParamStatusAndValue(); });
    }
    STDMETHODIMP getParamAllStatusAndValue() override {
        return OnOwnThread([&] { return bo().IDtmZelBO_getParamAllStatusAndValue(); });
    }
    // The state comes back by pointer, and the HRESULT tells whether the call worked, so a client
    // should look at the HRESULT before it uses the state.
    STDMETHODIMP GetParamInheritState(BSTR name, InheritState* state) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetParamInheritState(name, state); });
    }
    // There is no VARIANT_BOOL here as in setParameterValue, so a refusal can show in the HRESULT
    // only.
    STDMETHODIMP SetParamInheritState(BSTR name, InheritState state) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_SetParamInheritState(name, state); });
    }
    // A client that reads the behaviour, changes it and writes it back makes two trips. What
    // another caller sets between them is overwritten.
    STDMETHODIMP GetDownloadBehaviour(BSTR name, DownloadBehaviour* behaviour) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetDownloadBehaviour(name, behaviour); });
    }
    STDMETHODIMP SetDownloadBehaviour(BSTR name, DownloadBehaviour behaviour) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_SetDownloadBehaviour(name, behaviour); });
    }
    STDMETHODIMP GetUploadBehaviour(BSTR name, UploadBehaviour* behaviour) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_GetUploadBehaviour(name, behaviour); });
    }
    // The enum arrives from the client by value and is not tested for its range here, as in the
    // other two setters above.
    STDMETHODIMP SetUploadBehaviour(BSTR name, UploadBehaviour behaviour) override {
        return OnOwnThread([&] { return bo().IDtmZelBO_SetUploadBehaviour(name, behaviour); });
    }
};

}  // namespace zel
