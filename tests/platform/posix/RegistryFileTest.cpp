// The registry file as its users write it by hand.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "Registry.h"
#include "Support.h"

namespace zel {
namespace {

using testing::ContainsRegex;
using testing::Optional;

// A path that cannot be opened gives an empty text, not an error. The unnamed stream lives until
// the end of the statement, so its buffer is still open while it is copied.
std::string ReadFile(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Puts the registrations back when the test is done.
class RegistryFile : public testing::Test {
protected:
    // Only the content comes back, and it goes to path_, not to wherever ZELFDT_REGISTRY points by
    // then. A test that changes that variable has to set it back itself, or later tests work on
    // another file.
    ~RegistryFile() override { WriteFile(path_, registered_); }

    // Starts from registered_ and not from what the file holds now, so a second call drops the
    // text of the first and any change made in between.
    std::string Append(std::string_view text) {
        WriteFile(path_, registered_ + std::string(text));
        return path_;
    }

    // Has to stand before registered_: members are initialised in this order, and registered_
    // reads the file that path_ names.
    const std::string path_ = registry::Location();
    const std::string registered_ = ReadFile(path_);
};

TEST_F(RegistryFile, ReadsCarriageReturnsAndBlanksAsAnIniReaderDoes) {
    std::string crlf;
    for (const char c : registered_) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteFile(path_, crlf);
    // NewManager throws where the class is not found, so the registrations have to be readable
    // with \r\n line ends too.
    EXPECT_TRUE(NewManager());

    const TemporaryDirectory own;
    own.Write("file.xml", "<own/>");
    // Blanks at the ends of a key, name or value are dropped and those within are kept: "  a  b  =
    // c  d \t" has to give the name "a  b" and the value "c  d". These lines end in \r\n while the
    // registrations before them are back as they were.
    Append("\r\n  [ HKLM\\Software\\ZelFDT212 ]  \r\n\tXMLDirectory = " + own.path() +
           " \r\n; a comment = no value\r\n# another=none\r\n  a  b  =  c  d \t\r\nempty=\r\n");
    const std::string key = R"(HKLM\Software\ZelFDT212)";
    EXPECT_THAT(registry::GetValue(key, "XMLDirectory"), Optional(own.path()));
    EXPECT_THAT(registry::GetValue(key, "a  b"), Optional(std::string("c  d")));
    EXPECT_THAT(registry::GetValue(key, "empty"), Optional(std::string()));
    // Read as a value, the line "; a comment = no value" would have this name, the part before its
    // equals sign.
    EXPECT_FALSE(registry::GetValue(key, "; a comment"));
    EXPECT_FALSE(registry::GetValue(key, "# another"));

    Bstr text;
    EXPECT_EQ(NewManager()->LoadXMLFile("file.xml"_b, text.put()), S_OK);
    EXPECT_EQ(text.text(), "<own/>");
}

TEST_F(RegistryFile, ReadsACommentAfterAKeyAndAByteOrderMark) {
    const TemporaryDirectory own;
    own.Write("file.xml", "<own/>");
    const std::string settings = R"([HKLM\Software\ZelFDT212]  ; my folders)"
                                 "\r\nXMLDirectory=" +
                                 own.path() + "\r\n";
    // With a comment after every key, and the mark before the first one.
    std::string commented = "\xEF\xBB\xBF" + settings;
    std::istringstream lines(registered_);
    for (std::string line; std::getline(lines, line);) {
        commented += line + (line.starts_with('[') ? " # noted\n" : "\n");
    }
    WriteFile(path_, commented);

    Bstr text;
    EXPECT_EQ(NewManager()->LoadXMLFile("file.xml"_b, text.put()), S_OK);
    EXPECT_EQ(text.text(), "<own/>");
    EXPECT_EQ(registry::Fault(), "");

    registry::SetValue(R"(HKLM\Software\ZelFDT212)", "Added", "1");
    const std::string written = ReadFile(path_);
    EXPECT_THAT(written, testing::StartsWith("\xEF\xBB\xBF"));
    // The new value goes directly below its key, ahead of XMLDirectory, and the comment on the key
    // line stays. That line went in with \r\n and is expected back with \n alone.
    EXPECT_THAT(written, HasSubstr("[HKLM\\Software\\ZelFDT212]  ; my folders\nAdded=1\n"));
    EXPECT_THAT(written, HasSubstr("[HKCR\\ZelFDTXML212.XMLManager] # noted\n"));
}

TEST_F(RegistryFile, WritesThroughALinkAndKeepsTheMode) {
    const TemporaryDirectory scratch;
    const std::string file = scratch.Write("real/registry.txt", registered_);
    chmod(file.c_str(), 0600);
    // Relative links, the second to a file that is not there yet.
    const std::string link = scratch.path() + "/link.txt";
    const std::string early = scratch.path() + "/early.txt";
    // The target of a relative link counts from the directory of the link, not from the working
    // directory, so both links lead into the scratch directory's real folder.
    std::filesystem::create_symlink("real/registry.txt", link);
    std::filesystem::create_symlink("real/new.txt", early);
    for (const std::string& named : {link, early}) {
        setenv("ZELFDT_REGISTRY", named.c_str(), 1);
        registry::SetValue(R"(HKLM\Software\ZelTest)", "a", "b");
        EXPECT_TRUE(std::filesystem::is_symlink(named));
    }
    setenv("ZELFDT_REGISTRY", path_.c_str(), 1);

    EXPECT_THAT(ReadFile(file), HasSubstr("[HKLM\\Software\\ZelTest]\na=b\n"));
    // The file did not exist before, so each key above the written one gets a line of its own,
    // from HKLM down.
    EXPECT_EQ(ReadFile(scratch.path() + "/real/new.txt"),
              "[HKLM]\n[HKLM\\Software]\n"
              "[HKLM\\Software\\ZelTest]\na=b\n");
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    EXPECT_FALSE(std::filesystem::exists(file + ".new"));
}

// A client that finds no class learns why from the thread's error info.
TEST_F(RegistryFile, SaysWhyAClassIsNotFound) {
    const TemporaryDirectory scratch;
    std::filesystem::create_directory(scratch.path() + "/folder.txt");
    // Turns =/opt/lib/libX.so into =/moved/libX.so. The dot does not match a line end, so a match
    // stays within its line.
    const std::string moved =
        std::regex_replace(registered_, std::regex("=/.*/(lib\\w+\\.so)"), "=/moved/$1");
    const struct {
        std::string file;
        std::optional<std::string> text;
        HRESULT code;
        std::string reason;
    } cases[] = {
        {"missing.txt", std::nullopt, CO_E_CLASSSTRING,
         "ZelFDTXML212.XMLManager is not registered in FILE: it does not exist"},
        {"folder.txt", std::nullopt, CO_E_CLASSSTRING,
         "ZelFDTXML212.XMLManager is not registered in FILE: it is a folder"},
        {"malformed.txt", "; fine\n[HKCR\\ZelFDTXML212.XMLManager\\CLSID\n", CO_E_CLASSSTRING,
         "ZelFDTXML212.XMLManager is not registered in FILE: its line 2 is neither a key, a value "
         "nor a comment: [HKCR\\ZelFDTXML212.XMLManager\\CLSID"},
        {"moved.txt", moved, CO_E_DLLNOTFOUND,
         "FILE names /moved/libZELFDTXML.so for the class {72AFAE94-7664-4E4B-A97E-29035FF3AB67}, "
         "which does not load (/moved/libZELFDTXML.so: cannot open shared object file: No such "
         "file or directory); after moving an installation, register its servers again"},
    };
    for (const auto& [name, text, code, reason] : cases) {
        const std::string file = scratch.path() + "/" + name;
        if (text) WriteFile(file, *text);
        setenv("ZELFDT_REGISTRY", file.c_str(), 1);
        ComPtr<IXMLManager> manager;
        const HRESULT result = com::CreateInstance(OLESTR("ZelFDTXML212.XMLManager"), manager);
        ComPtr<IErrorInfo> info;
        Bstr description;
        // GetErrorInfo also takes the error object off the thread, so a case cannot pass with the
        // reason left by the one before. The description is asked for only if there is an object.
        const bool described = GetErrorInfo(0, info.put()) == S_OK &&
                               SUCCEEDED(info->GetDescription(description.put()));
        // Set back ahead of the checks, because ASSERT_TRUE leaves the test at once when it fails.
        setenv("ZELFDT_REGISTRY", path_.c_str(), 1);
        EXPECT_EQ(result, code) << name;
        ASSERT_TRUE(described) << name;
        std::string expected = reason;
        expected.replace(expected.find("FILE"), 4, file);
        EXPECT_EQ(description.text(), expected);
    }

    ComPtr<IXMLManager> manager;
    EXPECT_EQ(com::CreateInstance(OLESTR("ZelFDTXML212.XMLManager"), manager), S_OK);
    ComPtr<IErrorInfo> info;
    // S_FALSE means that the thread holds no error object: the successful call has left none
    // behind.
    EXPECT_EQ(GetErrorInfo(0, info.put()), S_FALSE);
}

// A manager that finds no registry manager leaves the reason for its caller.
TEST_F(RegistryFile, AManagerWithoutTheRegistryManagerSaysWhy) {
    ComPtr<IXMLManager> manager;
    // Made without NewManager, which would call Init itself and throw when it fails.
    ASSERT_EQ(com::CreateInstance(OLESTR("ZelFDTXML212.XMLManager.1"), manager), S_OK);
    const std::string key = R"(HKCR\ZelFDTCOM212.RegistryManager\CLSID)";
    const std::string clsid = registry::GetValue(key).value();
    registry::DeleteKey(key);
    EXPECT_EQ(Call(manager, &IXMLManager::Init, nullptr, nullptr), kFailed);
    // The empty name stands for the key's own value, the one that GetValue read above. The reason
    // is fetched only afterwards, so it has to outlast this write.
    registry::SetValue(key, "", clsid);
    ComPtr<IErrorInfo> info;
    Bstr reason;
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    ASSERT_EQ(info->GetDescription(reason.put()), S_OK);
    EXPECT_EQ(reason.text(), "ZelFDTCOM212.RegistryManager is not registered in " + path_);
}

// In a file written by hand these blanks would be dropped and the leading semicolon would make a
// comment, so SetValue has to write such texts in a form that GetValue turns back unchanged.
TEST_F(RegistryFile, KeepsBlanksAtTheEndsOfWhatItWrites) {
    const std::string key = "HKLM\\ZelTest\\ key ";
    registry::SetValue(key, " name\t", "  value ");
    registry::SetValue(key, "; not a comment", "#");
    EXPECT_THAT(registry::GetValue(key, " name\t"), Optional(std::string("  value ")));
    EXPECT_THAT(registry::GetValue(key, "; not a comment"), Optional(std::string("#")));
    EXPECT_THAT(registry::SubKeys("HKLM\\ZelTest"),
                Optional(testing::ElementsAre(std::string(" key "))));
}

TEST_F(RegistryFile, KeepsTheLinesItDoesNotReadThroughEveryChange) {
    Append(
        "; before the settings\n[HKLM\\Software\\ZelTest]\n; before a value\nvalue=1\n"
        "stray line\n\n[HKLM\\Software\\ZelTest\\Below]\n; in a key that goes\n"
        "x=1\n# at the end\n");
    registry::SetValue(R"(HKLM\Software\ZelTest)", "added", "2");
    // The raw pieces carry the escaped brackets and backslashes of the pattern, the plain ones the
    // real line ends. The new value stands between the key and its first comment.
    EXPECT_THAT(ReadFile(path_), ContainsRegex("\n; before the settings\n"
                                               R"(\[HKLM\\Software\\ZelTest])"
                                               "\n"
                                               "added=2\n; before a value\nvalue=1\n"
                                               "stray line\n\n"
                                               R"(\[HKLM\\Software\\ZelTest\\Below])"
                                               "\n"));

    registry::DeleteKey(R"(HKLM\Software\ZelTest\Below)");
    // The key line and x=1 go, but the comment between them stays and now follows the blank line.
    EXPECT_THAT(ReadFile(path_), ContainsRegex("stray line\n\n; in a key that goes\n"));
    EXPECT_THAT(ReadFile(path_), testing::EndsWith("\n# at the end\n"));
    EXPECT_FALSE(registry::SubKeys(R"(HKLM\Software\ZelTest\Below)"));
}

TEST_F(RegistryFile, AFailedWriteLeavesNoDraftBehind) {
    const TemporaryDirectory scratch;
    const std::string blocked = scratch.path() + "/registry.txt";
    // A folder stands where the file would go, so the write has to fail.
    std::filesystem::create_directory(blocked);
    setenv("ZELFDT_REGISTRY", blocked.c_str(), 1);
    EXPECT_THROW(registry::SetValue(R"(HKLM\Software\ZelTest)", "a", "b"), com::Error);
    EXPECT_EQ(registry::Location(), blocked);
    setenv("ZELFDT_REGISTRY", path_.c_str(), 1);
    EXPECT_FALSE(std::filesystem::exists(blocked + ".new"));
}

}  // namespace
}  // namespace zel
