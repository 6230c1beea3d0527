// The documents in which the DTM describes itself.
#include "DTMBO.h"
#include "DocumentCalls.h"
#include "Guid.h"

namespace ZelFDT {

using com::Bstr;
using com::ThrowIfFailed;
using com::ToVariantBool;

void DTMBO::LoadFile(const std::string& file, const com::ComPtr<IXMLInfo>& document) {
    Require(Succeeds(manager_, &IXMLManager::LoadFromXMLFile, Bstr(file), document.get()),
            "can't load " + file);
}

HRESULT DTMBO::IDtmInformation_GetInformation(BSTR* result) {
    return Give(result, [&] {
        DtmVersionInfo identity;
        OnDTMBOGetVersionInformation(identity);
        const auto document = NewDocument(GetXMLManager(), &IXMLManager::newXMLDtmInformation);
        LoadFile(OnDTMBOGetDtmInformationFile(), document.As<IXMLInfo>());
        ThrowIfFailed(
            document->Set(Bstr(identity.deviceTypeName), Bstr(identity.version), identity.date));
        return Render(document);
    });
}

FunctionList DTMBO::CurrentFunctions() {
    FunctionList list;
    Require(OnDTMBOGetFunctions(&list), "can't list the functions");
    const auto unavailable = [online = isonline()](const auto& entry) {
        return !(online ? entry.online : entry.offline);
    };
    std::erase_if(list.groups, unavailable);
    std::erase_if(list.functions, unavailable);
    return list;
}

// The functions are the same in every phase.
HRESULT DTMBO::IDtm_GetFunctions(BSTR /*operationPhase*/, BSTR* result) {
    return Give(result, [&] {
        const FunctionList list = CurrentFunctions();
        const auto document = NewDocument(GetXMLManager(), &IXMLManager::newXMLDtmFunctions);
        ThrowIfFailed(document->Clear());
        for (const auto& group : list.groups) {
            ThrowIfFailed(document->AddGroup(VARIANT_FALSE, Bstr(group.parent), Bstr(group.name),
                                             Bstr(group.label), Bstr(group.help),
                                             group.applicationId));
        }
        for (const auto& function : list.functions) {
            ThrowIfFailed(document->AddFunction(
                VARIANT_FALSE, function.id, Bstr(function.group), Bstr(function.name),
                Bstr(function.label), Bstr(function.help), function.applicationIds,
                ToVariantBool(function.hasGui), ToVariantBool(function.toggle),
                ToVariantBool(function.checked), ToVariantBool(function.enabled),
                ToVariantBool(function.hidden), ToVariantBool(function.separator)));
        }
        return Render(document);
    });
}

HRESULT DTMBO::IDtmZelBO_getNavigationDocument(BSTR* result) {
    return Give(result, [&] {
        const FunctionList list = CurrentFunctions();
        const auto document = NewDocument(GetXMLManager(), &IXMLManager::newXMLDtmPONavigation);
        LoadFile(OnDTMBOGetNavigationFile(), document.As<IXMLInfo>());
        for (const auto& function : list.functions) {
            ThrowIfFailed(document->Set(Bstr(function.name), Bstr(function.group),
                                        Bstr(OnDTMBOGetActiveXProgId(function.id)), function.icon,
                                        function.id));
        }
        return Render(document);
    });
}

std::string DTMBO::ActiveXProgId(BSTR functionCall) {
    const auto call = NewDocument(GetXMLManager(), &IXMLManager::newXMLDtmFunctionCall);
    LoadText(call, functionCall);
    LONG functionId = 0;
    FDTOperationPhase phase = fdtnoOperationPhaseSelected;
    FDTApplicationId applicationId = fdtnoAppIdSelected;
    ThrowIfFailed(call->Get(&functionId, &phase, &applicationId));
    return OnDTMBOGetActiveXProgId(functionId);
}

HRESULT DTMBO::IDtmActiveXInformation_GetActiveXProgId(BSTR functionCall, BSTR* result) {
    return Give(result, [&] { return Bstr(ActiveXProgId(functionCall)); });
}

HRESULT DTMBO::IDtmActiveXInformation_GetActiveXGuid(BSTR functionCall, BSTR* result) {
    return Give(result, [&] {
        const std::string progId = ActiveXProgId(functionCall);
        if (progId.empty()) return Bstr("");
        CLSID clsid{};
        Require(SUCCEEDED(CLSIDFromProgID(Bstr(progId), &clsid)), progId + " is not registered");
        return Bstr(com::FormatGuid(clsid));
    });
}

// There is one documentation, whatever the function: the list of the parameters.
HRESULT DTMBO::IDtmDocumentation_GetDocumentation(BSTR /*functionCall*/, BSTR* result) {
    return Give(result, [&] {
        const auto document = NewDocument(GetXMLManager(), &IXMLManager::newXMLDtmDocumentation);
        LoadFile(OnDTMBOGetDocumentationFile(), document.As<IXMLInfo>());
        for (const DevParam& parameter : parameters_) {
            ThrowIfFailed(document->AddVariable(Bstr(parameter.name), Bstr(parameter.text()),
                                                Bstr(DescriptionOf(parameter))));
        }
        return Render(document);
    });
}

HRESULT DTMBO::IDtmZelBO_GetDeviceStatusLayout(short* rows, short* columns, short* summary,
                                               short* style, VARIANT_BOOL* result) {
    if (com::AnyNull(rows, columns, summary, style, result)) return E_POINTER;
    *result = ToVariantBool(OnDTMBOGetDeviceStatusLayout(*rows, *columns, *summary, *style));
    return S_OK;
}

}  // namespace ZelFDT
