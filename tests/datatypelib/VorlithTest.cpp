/*
 * Calls the exports of the server library directly and looks at what they return and write to the
 * registry. It offers no class factory, and registering concerns its type library alone. The
 * registry test relies on its order: unregister first, so that whatever is found later comes from
 * the registration.
 */
#include "File.h"
#include "Process.h"
#include "Registry.h"
#include "Support.h"

namespace zel {
namespace {

constexpr const char* kServer = "Vorlith";

TEST(Vorlith, HasNoClasses) {
    const auto getFactory = [](void** factory) {
        return CallExport<REFCLSID, REFIID, void**>(kServer, "DllGetClassObject", CLSID_XMLManager,
                                                    com::IidOf<IClassFactory>(), factory);
    };
    // Starts as a pointer that is not null, so that the test sees it being cleared.
    void* factory = &factory;
    EXPECT_EQ(getFactory(&factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(getFactory(nullptr), E_POINTER);
    EXPECT_EQ(CallExport(kServer, "DllCanUnloadNow"), S_OK);
}

TEST(Vorlith, RegistersItsLibraryAndLeavesAppIdAlone) {
    const std::string library = "HKCR\\TypeLib\\{3ABD12D4-6A6F-4A81-A0CC-F23483577F48}";
    const std::string appId = "HKCR\\AppID\\Vorlith.DLL";
    // The key is made before unregistering and deleted before registering, which shows that
    // neither call touches it.
    registry::CreateKey(appId);
    ASSERT_EQ(CallExport(kServer, "DllUnregisterServer"), S_OK);
    EXPECT_FALSE(registry::SubKeys(library));
    EXPECT_TRUE(registry::SubKeys(appId));

    registry::DeleteKey(appId);
    ASSERT_EQ(CallExport(kServer, "DllRegisterServer"), S_OK);
    EXPECT_FALSE(registry::SubKeys(appId));
    const std::string version = library + "\\1.0";
    const std::string file = ServerPath(kServer);
    EXPECT_EQ(registry::GetValue(version), "SingleDataAccessLib 1.0 Type Library");
    EXPECT_EQ(registry::GetValue(version + "\\HELPDIR"), os::DirectoryOf(file));
    // The name of this key depends on the platform, so it is read instead of assumed.
    const std::string system = registry::SubKeys(version + "\\0").value().at(0);
    EXPECT_EQ(registry::GetValue(version + "\\0\\" + system), file);
}

}  // namespace
}  // namespace zel
