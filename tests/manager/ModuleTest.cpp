/*
 * Tests the server DLL from the outside, through its exports and through COM, rather than through
 * the documents it makes. The tests share two things: the module's count of live objects and
 * locks, and its entries in the registry. Each test therefore has to release what it holds, and
 * the registration test ends with the server registered again.
 */
#include "File.h"
#include "Object.h"
#include "Process.h"
#include "Registry.h"
#include "Support.h"

namespace zel {
namespace {

using com::IidOf;

constexpr const char* kServer = "ZELFDTXML";

// The parameter types are spelled out because deduction would drop the references, and the call
// would no longer match the signature of the export.
HRESULT GetFactory(REFCLSID clsid, void** factory) {
    return CallExport<REFCLSID, REFIID, void**>(kServer, "DllGetClassObject", clsid,
                                                IidOf<IClassFactory>(), factory);
}

TEST(Module, HasOneFactoryForItsOneClass) {
    ComPtr<IClassFactory> first;
    ComPtr<IClassFactory> second;
    ASSERT_EQ(GetFactory(CLSID_XMLManager, first.put_void()), S_OK);
    ASSERT_EQ(GetFactory(CLSID_XMLManager, second.put_void()), S_OK);
    EXPECT_EQ(first.get(), second.get());
    // The class id of a document gets no factory; the module offers one for the manager's class.
    EXPECT_EQ(GetFactory(CLSID_XMLDtmInformation, second.put_void()), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(GetFactory(CLSID_XMLManager, nullptr), E_POINTER);
}

TEST(Module, StaysLoadedForDocumentsFactoriesAndLocks) {
    auto document = New<IXMLFDTOperationPhase>(&IXMLManager::newXMLFDTOperationPhase);
    // The manager that made the document is not kept here, so the document alone must hold the
    // module.
    EXPECT_EQ(CallExport(kServer, "DllCanUnloadNow"), S_FALSE);
    document = nullptr;
    EXPECT_EQ(CallExport(kServer, "DllCanUnloadNow"), S_OK);

    // The first round leaves a lock behind, so the module stays loaded though the factory is gone.
    // The second round calls LockServer with false, which takes that lock back, and the module may
    // unload.
    for (const bool lock : {true, false}) {
        ComPtr<IClassFactory> factory;
        GetFactory(CLSID_XMLManager, factory.put_void());
        EXPECT_EQ(CallExport(kServer, "DllCanUnloadNow"), S_FALSE);
        factory->LockServer(lock);
        factory = nullptr;
        EXPECT_EQ(CallExport(kServer, "DllCanUnloadNow"), lock ? S_FALSE : S_OK);
    }
}

// Answers IUnknown and nothing else, which is all that an outer object needs here.
struct Outer : IUnknown {
    using Interfaces = com::Answers<IUnknown>;
};

TEST(Module, TheManagerCanBeAggregated) {
    const ComPtr<IUnknown> outer = com::Create<Outer>().get();
    ComPtr<IUnknown> inner;
    const auto create = [&](REFIID iid) {
        return CoCreateInstance(CLSID_XMLManager, outer.get(), CLSCTX_ALL, iid, inner.put_void());
    };
    // COM lets an aggregated object be created through IUnknown alone, since the outer object
    // needs the inner one's own IUnknown to control its lifetime.
    EXPECT_EQ(create(IidOf<IXMLManager>()), CLASS_E_NOAGGREGATION);
    ASSERT_EQ(create(IidOf<IUnknown>()), S_OK);
    EXPECT_EQ(inner.As<IUnknown>().get(), inner.get());
    // Interfaces other than the inner IUnknown must pass QueryInterface on to the outer object, so
    // asking IXMLManager for IUnknown leads to outer and not to inner.
    EXPECT_EQ(inner.As<IXMLManager>().As<IUnknown>().get(), outer.get());
}

TEST(Module, RegistersAndUnregisters) {
    const std::string clsid = "{72AFAE94-7664-4E4B-A97E-29035FF3AB67}";
    const std::string libid = "{B71F2AB2-40CE-4961-8752-B9CE6E919D06}";
    const std::string name = "ZelFDTXML212.XMLManager";
    const std::string classKey = "HKCR\\CLSID\\" + clsid;
    // Keys with their default values. The same list serves both directions: the keys must be gone
    // after unregistering and hold these values after registering.
    const std::pair<std::string, std::string> defaults[] = {
        {"HKCR\\" + name, name},
        {"HKCR\\" + name + "\\CLSID", clsid},
        {"HKCR\\" + name + "\\CurVer", name + ".1"},
        {"HKCR\\" + name + ".1", name},
        {"HKCR\\" + name + ".1\\CLSID", clsid},
        {classKey, name},
        {classKey + "\\ProgID", name + ".1"},
        {classKey + "\\VersionIndependentProgID", name},
        {classKey + "\\InprocServer32", ServerPath("ZELFDTXML")},
        {classKey + "\\TypeLib", libid},
        {"HKCR\\TypeLib\\" + libid + "\\2.c", "ZELFDTXML 1.0 Type Library"},
    };

    ASSERT_EQ(CallExport(kServer, "DllUnregisterServer"), S_OK);
    for (const auto& [key, value] : defaults) EXPECT_FALSE(registry::SubKeys(key)) << key;
    // Unregistering must remove the server's own keys and leave their common parent in place.
    EXPECT_TRUE(registry::SubKeys("HKCR\\CLSID"));
    EXPECT_THROW(NewManager(), com::Error);

    // A leftover below the class key. Registering must clear it, which the exact list of subkeys
    // at the end checks.
    registry::CreateKey(classKey + "\\Stale");
    ASSERT_EQ(CallExport(kServer, "DllRegisterServer"), S_OK);
    for (const auto& [key, value] : defaults) EXPECT_EQ(registry::GetValue(key), value);
    EXPECT_EQ(registry::GetValue(classKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_THAT(registry::SubKeys(classKey).value(),
                testing::UnorderedElementsAre("ProgID", "VersionIndependentProgID", "Programmable",
                                              "InprocServer32", "TypeLib"));
}

}  // namespace
}  // namespace zel
