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

TEST(LateBinding, AnInterfaceOutsideTheLibrarySaysThatItHasNoDescription) {
    const auto manager = NewManager().As<IXMLManager2>();
    UINT count = 1;
    EXPECT_EQ(manager->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0U);
    ComPtr<ITypeInfo> info;
    EXPECT_EQ(manager->GetTypeInfo(0, 0, info.put()), TYPE_E_ELEMENTNOTFOUND);
}

}  // namespace
}  // namespace zel
