// The DLLs of both builds as files, which is all that can be checked of the 32-bit ones here.
#include <windows.h>
// After windows.h, which it needs.
#include <dbghelp.h>

#include "File.h"
#include "System.h"
#include "Wide.h"

namespace zel {
namespace {

using testing::Contains;
using testing::StartsWith;
using testing::UnorderedElementsAreArray;

class Image {
public:
    explicit Image(const std::string& path) : bytes_(BytesOf(path)) {}

    WORD Machine() { return ImageNtHeader(bytes_.data())->FileHeader.Machine; }

    std::vector<std::string> Exports() {
        const auto* table = Directory<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT);
        std::vector<std::string> names;
        for (DWORD name : std::span(At<DWORD>(table->AddressOfNames), table->NumberOfNames)) {
            names.emplace_back(At<char>(name));
        }
        return names;
    }

    std::vector<std::string> ImportedDlls() {
        const auto* entry = Directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT);
        std::vector<std::string> names;
        for (; entry->Name != 0; ++entry) names.push_back(ToLower(At<char>(entry->Name)));
        return names;
    }

private:
    template <class T>
    const T* Directory(WORD index) {
        ULONG size = 0;
        return static_cast<T*>(ImageDirectoryEntryToData(bytes_.data(), FALSE, index, &size));
    }
    template <class T>
    const T* At(DWORD address) {
        return static_cast<T*>(
            ImageRvaToVa(ImageNtHeader(bytes_.data()), bytes_.data(), address, nullptr));
    }

    std::string bytes_;
};

class VersionInfo {
public:
    explicit VersionInfo(const std::string& path) {
        const std::wstring file = os::ToWide(path);
        bytes_.resize(GetFileVersionInfoSizeW(file.c_str(), nullptr));
        if (!GetFileVersionInfoW(file.c_str(), 0, bytes_.size(), bytes_.data())) {
            throw std::runtime_error("no version in " + path);
        }
    }

    template <class T>
    const T* Find(const std::string& path) const {
        void* value = nullptr;
        UINT size = 0;
        const bool found = VerQueryValueW(bytes_.data(), os::ToWide(path).c_str(), &value, &size);
        return found ? static_cast<T*>(value) : nullptr;
    }

private:
    Bytes bytes_;
};

std::string Dotted(DWORD high, DWORD low) {
    return std::to_string(HIWORD(high)) + '.' + std::to_string(LOWORD(high)) + '.' +
           std::to_string(HIWORD(low)) + '.' + std::to_string(LOWORD(low));
}

class DllFile : public testing::TestWithParam<int> {
protected:
    static std::string Path(const std::string& server) { return BuiltDll(GetParam(), server); }
};
INSTANTIATE_TEST_SUITE_P(Bits, DllFile, testing::Values(32, 64), testing::PrintToStringParamName());

TEST_P(DllFile, ExportsItsEntryPointsUndecorated) {
    for (const std::string server : kServers) {
        SCOPED_TRACE(server);
        Image image(Path(server));
        EXPECT_EQ(image.Machine(),
                  GetParam() == 32 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64);
        std::vector<std::string> expected = {"DllCanUnloadNow", "DllGetClassObject",
                                             "DllRegisterServer", "DllUnregisterServer"};
        if (server == "Vorlith") expected.emplace_back("DllMain");
        std::vector<std::string> exports = image.Exports();
        std::erase_if(exports, [](const std::string& name) {
            return name.find("6ZelFDT") != std::string::npos;  // The framework's members.
        });
        EXPECT_THAT(exports, UnorderedElementsAreArray(expected));
    }
}

TEST_P(DllFile, FindsWhatItNeedsBesideItAndSharesTheRunTime) {
    const std::set<std::string> system = {"advapi32.dll", "kernel32.dll", "msvcrt.dll",
                                          "ole32.dll",    "oleaut32.dll", "user32.dll"};
    for (const std::string server : kServers) {
        const std::string directory = os::DirectoryOf(Path(server));
        std::vector<std::string> needed = Image(Path(server)).ImportedDlls();
        EXPECT_THAT(needed, Contains(StartsWith("libgcc_s_"))) << server;
        EXPECT_THAT(needed, Contains("libstdc++-6.dll")) << server;
        for (std::size_t i = 0; i < needed.size(); ++i) {
            if (system.contains(needed[i])) continue;
            for (const std::string& further : Image(directory + '\\' + needed[i]).ImportedDlls()) {
                if (std::ranges::count(needed, further) == 0) needed.push_back(further);
            }
        }
    }
}

TEST_P(DllFile, CarriesItsScriptAndItsStrings) {
    const auto text = [](const Library& dll, UINT id) {
        wchar_t buffer[100] = {};
        LoadStringW(dll.get(), id, buffer, std::size(buffer));
        return os::FromWide(buffer);
    };
    const Library xml = MapDll(Path("ZELFDTXML"));
    EXPECT_THAT(ResourceOf(xml, L"REGISTRY", 103), HasSubstr("ForceRemove %CLASSID%"));
    EXPECT_EQ(text(xml, 100), "ZELFDTXML");
    EXPECT_EQ(text(xml, 101),
              "System memory is not sufficiant to create object using new operator");

    EXPECT_THAT(ResourceOf(MapDll(Path("ZelFDTModem2")), L"REGISTRY", 104),
                HasSubstr("Implemented Categories"));

    const Library vorlith = MapDll(Path("Vorlith"));
    EXPECT_THAT(ResourceOf(vorlith, L"REGISTRY", 101), HasSubstr("NoRemove AppID"));
    EXPECT_EQ(text(vorlith, 100), "Vorlith");
}

TEST_P(DllFile, CarriesItsVersion) {
    const struct {
        const char* server;
        const char* version;
        std::string translation;
        std::map<std::string, std::string> texts;
    } dlls[] = {
        {"ZELFDTXML",
         "2.0.2.0",
         "040904B0",
         {{"FileDescription", "ZELFDTXML Module"},
          {"ProductName", "ZELFDTXML Module"},
          {"InternalName", "ZELFDTXML"},
          {"OriginalFilename", "ZELFDTXML.DLL"},
          {"FileVersion", "V2.0.2 (Release)"},
          {"ProductVersion", "V2.0.2 (Release)"}}},
        {"ZelFDTModem2",
         "2.0.2.0",
         "040704B0",
         {{"FileDescription", "ZelFDTModem2 Module"},
          {"ProductName", "Serial Modem"},
          {"InternalName", "ZelFDTModem2"},
          {"OriginalFilename", "ZelFDTModem2.DLL"},
          {"FileVersion", "V2.0.2 (Release)"},
          {"ProductVersion", "V2.0.2 (Release)"}}},
        {"Vorlith",
         "1.0.0.1",
         "040904B0",
         {{"InternalName", "Vorlith.dll"},
          {"OriginalFilename", "Vorlith.dll"},
          {"OLESelfRegister", ""}}},
    };
    for (const auto& [server, version, translation, texts] : dlls) {
        SCOPED_TRACE(server);
        const VersionInfo info(Path(server));
        const auto* fixed = info.Find<VS_FIXEDFILEINFO>("\\");
        ASSERT_TRUE(fixed);
        EXPECT_EQ(Dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS), version);
        EXPECT_EQ(Dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS), version);
        EXPECT_EQ(fixed->dwFileType, DWORD{VFT_DLL});
        for (const auto& [key, text] : texts) {
            const auto* found = info.Find<wchar_t>("\\StringFileInfo\\" + translation + '\\' + key);
            EXPECT_EQ(found ? os::FromWide(found) : "missing", text) << key;
        }
    }
}

}  // namespace
}  // namespace zel
