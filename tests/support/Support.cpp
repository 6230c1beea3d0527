/*
 * Runs the test program and gives its tests managers, document helpers, scratch directories and
 * registry settings. Main switches to a private registry and starts COM before the first test,
 * since NewManager finds its class through that registry. The document helpers work on the
 * IXMLInfo that AnyDocument has asked for. Settings objects share one registry key, which the
 * destructor of any of them deletes.
 */
#include "Support.h"

#include <filesystem>
#include <fstream>
#include <list>
#include <random>

#include "File.h"
#include "Process.h"
#include "Registry.h"

namespace zel {
namespace {

const std::string kSettings = "HKLM\\Software\\ZelFDT212";

}  // namespace

// Goes back to decimal for the flag and for what is printed later: kSucceeded shows as {0x0, -1}.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << "{0x" << std::hex << outcome.code << std::dec << ", " << outcome.result << '}';
}

ComPtr<IXMLManager> NewManager() {
    ComPtr<IXMLManager> manager;
    com::ThrowIfFailed(com::CreateInstance(OLESTR("ZelFDTXML212.XMLManager"), manager));
    com::ThrowIfFailed(Call(manager, &IXMLManager::Init, "vendor"_b, "manufacturer"_b).code);
    return manager;
}

Outcome Load(const AnyDocument& document, std::string_view text) {
    return Call(document.info, &IXMLInfo::LoadXML, Bstr(text));
}

testing::AssertionResult Loads(const AnyDocument& document, std::string_view text) {
    const Outcome outcome = Load(document, text);
    if (outcome == kSucceeded) return testing::AssertionSuccess();
    return testing::AssertionFailure() << outcome << '\n' << ErrorOf(document);
}

std::string XmlOf(const AnyDocument& document) {
    Bstr text;
    EXPECT_EQ(document.info->GetXML(text.put()), S_OK);
    return text.text();
}

// Changes the first match only. Without a match the test fails but goes on with the text
// unchanged; replace would throw at npos.
std::string Replaced(std::string text, std::string_view part, std::string_view by) {
    const std::size_t at = text.find(part);
    EXPECT_NE(at, text.npos) << part;
    if (at != text.npos) text.replace(at, part.size(), by);
    return text;
}

std::string ErrorOf(const AnyDocument& document) {
    Bstr text;
    EXPECT_EQ(document.info->XMLErrorString(text.put()), S_OK);
    return text.text();
}

Refusal RefusalOf(const AnyDocument& document) {
    Bstr text;
    const HRESULT code = document.info->GetXML(text.put());
    return {code, text ? std::optional(text.text()) : std::nullopt};
}

// Catches a char* and nothing else: an exception of another type, const char* included, passes on
// to the caller.
std::optional<std::string> ThrownBy(const std::function<void()>& call) {
    try {
        call();
        return std::nullopt;
    } catch (char* text) {
        return text;
    }
}

TemporaryDirectory::TemporaryDirectory() {
    std::filesystem::path directory;
    // create_directory answers false for a directory that already exists, so another number is
    // drawn until the directory is new and this object's own.
    do {
        directory = std::filesystem::temp_directory_path() /
                    ("zelfdt-" + std::to_string(std::random_device()()));
    } while (!create_directory(directory));
    path_ = ToUtf8(directory.u16string());
}

TemporaryDirectory::~TemporaryDirectory() {
    // With an error code remove_all reports a failure without throwing, which would end the
    // program from a destructor.
    std::error_code ignored;
    remove_all(os::NativePath(path_), ignored);
}

std::string TemporaryDirectory::Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = os::NativePath(path_ + '\\' + name);
    create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return ToUtf8(file.u16string());
}

Settings::~Settings() {
    registry::DeleteKey(kSettings);
}

void Settings::SetXMLDirectory(const std::string& path) {
    registry::SetValue(kSettings, "XMLDirectory", path);
}

void Settings::SetSchemaDirectory(const std::string& path) {
    registry::SetValue(kSettings, "SchemaDirectory", path);
}

void Settings::SetValue(const std::string& key, const std::string& value) {
    registry::SetValue(kSettings + "\\Values", key, value);
}

std::string DataDirectory() {
    return os::DirectoryOf(os::DirectoryOf(os::ModulePath())) + "\\share\\zelfdt";
}

ComPtr<IXMLManager> NewManagerWithTemplate(const std::string& file, std::string_view text) {
    // A manager reads a template when it first needs it, so the directories stay to the end.
    static std::list<TemporaryDirectory> directories;
    // A list builds each directory in place and never moves it, which a type without a copy
    // constructor needs.
    const TemporaryDirectory& directory = directories.emplace_back();
    directory.Write("Templates\\" + file, text);
    // Destroyed after NewManager has returned, so the directory is set while this manager is
    // initialised and gone for the next one.
    Settings settings;
    settings.SetXMLDirectory(directory.path());
    return NewManager();
}

}  // namespace zel

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // Declared first so that it is deleted last, after the tests and CoUninitialize are done with
    // the registry inside.
    const zel::TemporaryDirectory scratch;
    zel::UsePrivateRegistry(scratch.path());
    CoInitialize(nullptr);
    const int status = RUN_ALL_TESTS();
    CoUninitialize();
    return status;
}
