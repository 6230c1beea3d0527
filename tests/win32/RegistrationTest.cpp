// Registration, loading and unloading by the system's own means.
#include <thread>

#include "File.h"
#include "Frame.h"
#include "Process.h"
#include "Registry.h"
#include "System.h"

namespace zel {
namespace {

const std::string kXmlLibrary = "HKCR\\TypeLib\\{B71F2AB2-40CE-4961-8752-B9CE6E919D06}\\2.c";
const std::string kVorlithLibrary = "HKCR\\TypeLib\\{3ABD12D4-6A6F-4A81-A0CC-F23483577F48}\\1.0";

TEST(Regsvr32, RegistersAndUnregistersEachServer) {
    // The keys that name the server's file.
    const std::pair<std::string, std::vector<std::string>> servers[] = {
        {"fdt100", {"HKCR\\TypeLib\\{036D1471-387B-11D4-86E1-00E0987270B9}\\1.2\\0\\win64"}},
        {"Vorlith", {kVorlithLibrary + "\\0\\win64"}},
        {"ZELFDTXML",
         {kXmlLibrary + "\\409\\win64",
          "HKCR\\CLSID\\{72AFAE94-7664-4E4B-A97E-29035FF3AB67}\\InprocServer32"}},
        {"ZelFDTCOM212", {"HKCR\\CLSID\\{5D0C7A41-2F6E-4B83-9C15-7E4AD26038BF}\\InprocServer32"}},
    };
    for (const auto& [server, keys] : servers) {
        SCOPED_TRACE(server);
        EXPECT_EQ(Regsvr32("/u", ServerPath(server)), 0);
        for (const std::string& key : keys) EXPECT_FALSE(registry::SubKeys(key)) << key;
        EXPECT_EQ(Regsvr32("", ServerPath(server)), 0);
        for (const std::string& key : keys) EXPECT_EQ(registry::GetValue(key), ServerPath(server));
    }
    // What COM needs to take the dual interfaces into another apartment.
    EXPECT_EQ(
        registry::GetValue("HKCR\\Interface\\{6FB2A1E2-CD75-400C-910B-302ABBD167B2}\\TypeLib"),
        "{3ABD12D4-6A6F-4A81-A0CC-F23483577F48}");
}

HRESULT CallCopy(const std::string& path, const char* entry) {
    const Library dll(LoadLibraryW(os::NativePath(path).c_str()), FreeLibrary);
    void* address = reinterpret_cast<void*>(GetProcAddress(dll.get(), entry));
    return address ? reinterpret_cast<HRESULT(WINAPI*)()>(address)() : CO_E_DLLNOTFOUND;
}

TEST(VorlithCopy, RefusesAPathThatIsTooLong) {
    const TemporaryDirectory directory;
    const std::string copy =
        directory.Write(std::string(240, 'd') + "\\Copy.dll", BytesOf(ServerPath("Vorlith")));
    EXPECT_EQ(CallCopy(copy, "DllRegisterServer"), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
}

TEST(VorlithCopy, FallsBackToTheLibraryFileBesideIt) {
    const std::string built = ServerPath("Vorlith");
    const std::string library = ResourceOf(MapDll(built), L"TYPELIB", 1);
    std::string damaged = BytesOf(built);
    damaged.replace(damaged.find(library), library.size(), library.size(), '\0');

    const TemporaryDirectory directory;
    const std::string copy = directory.Write("ä.b\\Copy.dll", damaged);
    const auto registered = [] { return registry::GetValue(kVorlithLibrary + "\\0\\win64"); };

    EXPECT_EQ(CallCopy(copy, "DllRegisterServer"), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(CallCopy(copy, "DllUnregisterServer"), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(registered(), built);

    const std::string file = directory.Write("ä.b\\Copy.tlb", library);
    EXPECT_EQ(CallCopy(copy, "DllRegisterServer"), S_OK);
    EXPECT_EQ(registered(), file);
    EXPECT_EQ(CallCopy(copy, "DllUnregisterServer"), S_OK);
    EXPECT_EQ(registered(), std::nullopt);

    EXPECT_EQ(Regsvr32("", built), 0);
}

// A thread that has parsed and thrown must be able to end after the DLL is gone.
TEST(Unloading, AServerGoesWhenItIsIdleAndComesBack) {
    const auto useAndUnload = [] {
        CoInitialize(nullptr);
        {
            const auto document = New<IXMLDtmAuditTrail>(&IXMLManager::newXMLDtmAuditTrail);
            CoFreeUnusedLibrariesEx(0, 0);
            UINT count = 0;
            EXPECT_EQ(document->GetTypeInfoCount(&count), S_OK);
            EXPECT_TRUE(ThrownBy([&] { document->FunctionEvent("\a"_b); }));
        }
        CoFreeUnusedLibrariesEx(0, 0);
        CoUninitialize();
    };
    useAndUnload();
    EXPECT_EQ(GetModuleHandleW(L"ZELFDTXML.dll"), nullptr);
    std::thread(useAndUnload).join();
    EXPECT_EQ(GetModuleHandleW(L"ZELFDTXML.dll"), nullptr);
}

// No worker thread and no window class may stay behind.
TEST(Unloading, TheModemGoesAfterAScanAndComesBack) {
    for (int round = 0; round < 2; ++round) {
        {
            Frame frame;
            frame.SetParameter("port", "COM200");
            ASSERT_TRUE(frame.Scan());
            frame.Await();
        }
        CoFreeUnusedLibrariesEx(0, 0);
        EXPECT_EQ(GetModuleHandleW(L"ZelFDTModem2.dll"), nullptr);
    }
}

}  // namespace
}  // namespace zel
