// The registry file as its users write it by hand.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Registry.h"
#include "Support.h"

namespace zel {
namespace {

using testing::ContainsRegex;
using testing::Optional;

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
    ~RegistryFile() override { WriteFile(path_, registered_); }

    std::string Append(std::string_view text) {
        WriteFile(path_, registered_ + std::string(text));
        return path_;
    }

    const std::string path_ = registry::Location();
    const std::string registered_ = ReadFile(path_);
};

TEST_F(RegistryFile, ReadsCarriageReturnsAndBlanksAsAnIniReaderDoes) {
    std::string crlf;
    for (const char c : registered_) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteFile(path_, crlf);
    EXPECT_TRUE(NewManager());

    const TemporaryDirectory own;
    own.Write("file.xml", "<own/>");
    Append("\r\n  [ HKLM\\Software\\ZelFDT212 ]  \r\n\tXMLDirectory = " + own.path() +
           " \r\n; a comment = no value\r\n# another=none\r\n  a  b  =  c  d \t\r\nempty=\r\n");
    const std::string key = R"(HKLM\Software\ZelFDT212)";
    EXPECT_THAT(registry::GetValue(key, "XMLDirectory"), Optional(own.path()));
    EXPECT_THAT(registry::GetValue(key, "a  b"), Optional(std::string("c  d")));
    EXPECT_THAT(registry::GetValue(key, "empty"), Optional(std::string()));
    EXPECT_FALSE(registry::GetValue(key, "; a comment"));
    EXPECT_FALSE(registry::GetValue(key, "# another"));

    Bstr text;
    EXPECT_EQ(NewManager()->LoadXMLFile("file.xml"_b, text.put()), S_OK);
    EXPECT_EQ(text.text(), "<own/>");
}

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
    EXPECT_THAT(ReadFile(path_), ContainsRegex("\n; before the settings\n"
                                               R"(\[HKLM\\Software\\ZelTest])"
                                               "\n"
                                               "added=2\n; before a value\nvalue=1\n"
                                               "stray line\n\n"
                                               R"(\[HKLM\\Software\\ZelTest\\Below])"
                                               "\n"));

    registry::DeleteKey(R"(HKLM\Software\ZelTest\Below)");
    EXPECT_THAT(ReadFile(path_), ContainsRegex("stray line\n\n; in a key that goes\n"));
    EXPECT_THAT(ReadFile(path_), testing::EndsWith("\n# at the end\n"));
    EXPECT_FALSE(registry::SubKeys(R"(HKLM\Software\ZelTest\Below)"));
}

TEST_F(RegistryFile, AFailedWriteLeavesNoDraftBehind) {
    const TemporaryDirectory scratch;
    const std::string blocked = scratch.path() + "/registry.txt";
    std::filesystem::create_directory(blocked);
    setenv("ZELFDT_REGISTRY", blocked.c_str(), 1);
    EXPECT_THROW(registry::SetValue(R"(HKLM\Software\ZelTest)", "a", "b"), com::Error);
    EXPECT_EQ(registry::Location(), blocked);
    setenv("ZELFDT_REGISTRY", path_.c_str(), 1);
    EXPECT_FALSE(std::filesystem::exists(blocked + ".new"));
}

}  // namespace
}  // namespace zel
