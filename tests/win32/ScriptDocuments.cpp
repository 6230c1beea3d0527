// Hands documents and the manager to a script, which cannot ask for an interface.
#include "Bstr.h"
#include "Object.h"
#include "RegistryScript.h"
#include "Server.h"
#include "Variant.h"
#include "ZELFDTXML.h"

namespace zel {
namespace {

using com::ComPtr;
using com::ThrowIfFailed;
using com::Variant;

constexpr CLSID CLSID_Documents = {
    0x8E3F1B64, 0x52A7, 0x4C09, {0xB3, 0xD8, 0x16, 0x6A, 0xF0, 0x2C, 0x97, 0x4E}};

template <class Interface, auto Factory, auto... Arguments>
Variant NewDocument(const Variant& /*argument*/) {
    ComPtr<IXMLManager> manager;
    ThrowIfFailed(com::CreateInstance(OLESTR("ZelFDTXML212.XMLManager"), manager));
    VARIANT_BOOL result = VARIANT_FALSE;
    ThrowIfFailed(manager->Init(com::Bstr("vendor"), com::Bstr("manufacturer"), &result));
    ComPtr<Interface> document;
    ThrowIfFailed((manager.get()->*Factory)(Arguments..., document.put()));
    return Variant(document.template As<IDispatch>().get());
}

// IXMLManager2 ends with the methods of IDispatch, which a script can only reach in their usual
// slots. This forwards to them.
class ManagerDispatch : public IDispatch {
public:
    using Interfaces = com::Answers<IDispatch>;

    explicit ManagerDispatch(ComPtr<IXMLManager2> manager) : manager_(std::move(manager)) {}

    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        return manager_->GetTypeInfoCount(count);
    }
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return manager_->GetTypeInfo(index, locale, info);
    }
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                               DISPID* ids) override {
        return manager_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* arguments,
                        VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override {
        return manager_->Invoke(id, iid, locale, flags, arguments, result, exception, badArgument);
    }

private:
    ComPtr<IXMLManager2> manager_;
};

Variant Manager(const Variant& /*argument*/) {
    ComPtr<IXMLManager2> manager;
    ThrowIfFailed(com::CreateInstance(OLESTR("ZelFDTXML212.XMLManager"), manager));
    return Variant(com::Create<ManagerDispatch>(std::move(manager)).get());
}

Variant InfoOf(const Variant& document) {
    return Variant(ComPtr<IDispatch>(document.pdispVal).As<IXMLInfo>().get());
}

constexpr std::pair<std::wstring_view, Variant (*)(const Variant&)> kMethods[] = {
    {L"NewAuditTrail", NewDocument<IXMLDtmAuditTrail, &IXMLManager::newXMLDtmAuditTrail>},
    {L"NewProtocols", NewDocument<IXMLDtmProtocols, &IXMLManager::newXMLDtmProtocols>},
    {L"NewTopology", NewDocument<IXMLDtmTopology, &IXMLManager::newXMLDtmTopology, bcHart>},
    {L"NewDescription", NewDocument<IXMLDeviceParameters, &IXMLManager::newXMLDeviceParameters>},
    {L"NewHartMessage",
     NewDocument<IXMLHartCommunication, &IXMLManager::newXMLHartCommunication, ConnectRequest>},
    {L"InfoOf", InfoOf},
    {L"Manager", Manager},
};

class Documents : public IDispatch {
public:
    using Interfaces = com::Answers<IDispatch>;

    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
        for (*id = 0; *id < std::ssize(kMethods); ++*id) {
            if (kMethods[*id].first == *names) return S_OK;
        }
        return DISP_E_UNKNOWNNAME;
    }

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT* result,
                        EXCEPINFO*, UINT*) override {
        return com::ResultOf([&] {
            const Variant argument = arguments->cArgs > 0 ? Variant(*arguments->rgvarg) : Variant();
            *result = kMethods[id].second(argument).detach();
            return S_OK;
        });
    }
};

}  // namespace

const com::Server& com::ThisServer() {
    static const Server server = {
        std::nullopt, CreatableClass{CLSID_Documents, "ZelFDTTest.Documents", kRegistryScript,
                                     CreateForClient<Documents>}};
    return server;
}

}  // namespace zel
