#include "File.h"
#include "Process.h"
#include "System.h"
#include "ZELFDT.h"

namespace zel {
namespace {

TEST(LateBinding, AScriptCallsDocumentsCollectionsAndTheDom) {
    ASSERT_EQ(Regsvr32("", ServerPath("ScriptDocuments")), 0);
    const std::string script =
        ToUtf8(os::NativePath(ZEL_SOURCE_DIRECTORY "/LateBinding.vbs").u16string());
    const Finished run = RunCommand("cscript //nologo \"" + script + '"');
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.output, testing::StartsWith(R"(protocols: 2 7
message: True
DOM: TopologyScan TT-101
edited: True
loaded: True 2
each: a
each: b
items: 2 a b
added: plain
manager: True True
failed: 80004005
thrown: 80004005 COM ERROR: ZELFDTXML, Description: )"));
}

TEST(LateBinding, AThrownTextBecomesAnExceptionOnlyForInvoke) {
    const auto document = New<IXMLDtmAuditTrail>(&IXMLManager::newXMLDtmAuditTrail);
    Variant unwritable(std::string_view("\a"));
    const auto thrown = ThrownBy([&] { document->FunctionEvent(unwritable.bstrVal); });
    ASSERT_TRUE(thrown);

    const auto functionEvent = [&](EXCEPINFO* exception) {
        DISPPARAMS arguments = {&unwritable, nullptr, 1, 0};
        return document->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &arguments, nullptr, exception,
                                nullptr);
    };
    EXCEPINFO exception = {};
    EXPECT_EQ(functionEvent(&exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_FAIL);
    EXPECT_EQ(com::TextOf(exception.bstrDescription), thrown);
    SysFreeString(exception.bstrDescription);
    EXPECT_EQ(functionEvent(nullptr), DISP_E_EXCEPTION);
}

TEST(LateBinding, TheModemTakesItsDescriptionsFromTheFdtAndFrameworkLibraries) {
    ComPtr<IDispatch> dtm;
    ASSERT_EQ(com::CreateInstance(L"ZelFDTModem2.Zelcommodem", dtm), S_OK);
    const auto call = [](IDispatch* object, const char* method) {
        const Bstr name(method);
        BSTR names[] = {name};
        DISPID id = 0;
        DISPPARAMS none = {};
        Variant result;
        com::ThrowIfFailed(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
        com::ThrowIfFailed(object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, result.put(),
                                          nullptr, nullptr));
        return com::ToLong(result);
    };
    EXPECT_EQ(call(dtm.get(), "PrepareToDelete"), VARIANT_TRUE);
    EXPECT_EQ(call(dtm.As<IDtmZelBO>().get(), "GetNParameters"), 2);
}

// The manager answers no IDispatch, but its last four slots are those of IDispatch.
TEST(LateBinding, TheManagerDescribesItsMethodsAndRunsThemByName) {
    const auto manager = NewManager().As<IXMLManager2>();
    UINT count = 0;
    EXPECT_EQ(manager->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1U);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(manager->GetTypeInfo(0, 0, info.put()), S_OK);

    std::vector<std::string> names;
    for (ComPtr<ITypeInfo> type = info; type;) {
        TYPEATTR* its = nullptr;
        com::ThrowIfFailed(type->GetTypeAttr(&its));
        std::vector<std::string> own;
        for (UINT i = 0; i < its->cFuncs; ++i) {
            FUNCDESC* method = nullptr;
            com::ThrowIfFailed(type->GetFuncDesc(i, &method));
            Bstr name;
            com::ThrowIfFailed(
                type->GetDocumentation(method->memid, name.put(), nullptr, nullptr, nullptr));
            own.push_back(std::to_string(method->memid) + ' ' + name.text());
            type->ReleaseFuncDesc(method);
        }
        const bool derived = its->cImplTypes > 0;
        type->ReleaseTypeAttr(its);
        Bstr typeName;
        com::ThrowIfFailed(
            type->GetDocumentation(MEMBERID_NIL, typeName.put(), nullptr, nullptr, nullptr));
        if (typeName.text() == "IUnknown") break;
        names.insert(names.begin(), own.begin(), own.end());
        HREFTYPE base = 0;
        ComPtr<ITypeInfo> next;
        if (derived && SUCCEEDED(type->GetRefTypeOfImplType(0, &base))) {
            com::ThrowIfFailed(type->GetRefTypeInfo(base, next.put()));
        }
        type = next;
    }
    ASSERT_EQ(names.size(), 34U);
    EXPECT_THAT(std::vector(names.begin(), names.begin() + 5),
                testing::ElementsAre("1 Init", "2 Config", "3 LoadFromXMLFile", "4 LoadXMLFile",
                                     "5 newXMLDtmInformation"));
    EXPECT_EQ(names[32], "33 newXMLUserMessage");
    EXPECT_EQ(names[33], "34 newXMLPBDPV1Communication2");

    const Bstr name("newXMLPBDPV1Communication2");
    BSTR list[] = {name};
    DISPID id = 0;
    ASSERT_EQ(manager->GetIDsOfNames(IID_NULL, list, 1, 0, &id), S_OK);
    Variant content(static_cast<LONG>(ConnectRequest));
    DISPPARAMS arguments = {&content, nullptr, 1, 0};
    Variant result;
    ASSERT_EQ(manager->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &arguments, result.put(), nullptr,
                              nullptr),
              S_OK);
    // The interface is not dual.
    ASSERT_EQ(result.vt, VT_UNKNOWN);
    const auto message = ComPtr<IUnknown>(result.punkVal).As<IXMLPBDPV1Communication>();
    EXPECT_THAT(XmlOf(message), HasSubstr("<ConnectRequest"));
}

}  // namespace
}  // namespace zel
