#include "Frame.h"
#include "Guid.h"
#include "Process.h"
#include "Registry.h"
#include "Support.h"
#include "ZELFDTMODEM.h"

namespace zel {
namespace {

HRESULT CallModem(const char* name) {
    return CallExport("ZelFDTModem2", name);
}

TEST(ModemModule, RegistersOneClassWithItsCategories) {
    const std::string clsid = "{304C4A22-4221-472F-9E74-A1660D92864A}";
    const std::string key = "HKCR\\CLSID\\" + clsid;
    const std::string library = "HKCR\\TypeLib\\{E7617F38-38A1-4631-B9A0-094AB8D7F315}\\2.c";
    ASSERT_EQ(CallModem("DllUnregisterServer"), S_OK);
    for (const std::string& gone : {key, library, std::string("HKCR\\ZelFDTModem2.Zelcommodem")}) {
        EXPECT_FALSE(registry::SubKeys(gone)) << gone;
    }
    ASSERT_EQ(CallModem("DllRegisterServer"), S_OK);

    EXPECT_EQ(registry::GetValue("HKCR\\ZelFDTModem2.Zelcommodem.1\\CLSID"), clsid);
    EXPECT_EQ(registry::GetValue(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(registry::GetValue(library), "ZelFDTModem Typbibliothek");
    const std::string categoriesKey = key + "\\Implemented Categories";
    std::vector<std::string> categories = registry::SubKeys(categoriesKey).value();
    for (std::string& id : categories) id += registry::GetValue(categoriesKey + '\\' + id).value();
    EXPECT_THAT(categories, testing::UnorderedElementsAre(
                                "{036D1490-387B-11D4-86E1-00E0987270B9}FDT DTM",
                                "{036D1491-387B-11D4-86E1-00E0987270B9}FDT DTM Device",
                                "{2863cd30-9f49-4c1e-8309-d30f28c03647}FDT FIELDBUS Zelcom",
                                "{036D1493-387B-11D4-86E1-00E0987270B9}FDT DTM Channel",
                                "{036D1494-387B-11D4-86E1-00E0987270B9}FDT DTM Communication"));

    CLSID persisted{};
    Frame::NewModem().As<IPersistStreamInit>()->GetClassID(&persisted);
    EXPECT_EQ(com::FormatGuid(persisted), clsid);
    ComPtr<IClassFactory> factory;
    EXPECT_EQ((CallExport<REFCLSID, REFIID, void**>(
                  "ZelFDTModem2", "DllGetClassObject", CLSID_ZelcomChannel,
                  com::IidOf<IClassFactory>(), factory.put_void())),
              CLASS_E_CLASSNOTAVAILABLE);
}

TEST(ModemModule, StaysLoadedForAChannelThatOutlivesItsDtm) {
    auto channel = Frame().channel;
    EXPECT_EQ(CallModem("DllCanUnloadNow"), S_FALSE);
    channel = nullptr;
    EXPECT_EQ(CallModem("DllCanUnloadNow"), S_OK);
}

}  // namespace
}  // namespace zel
