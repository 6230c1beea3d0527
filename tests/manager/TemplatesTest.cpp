#include "Support.h"

namespace zel {
namespace {

class Templates : public testing::Test {
protected:
    Templates() {
        settings.SetXMLDirectory(directory.path());
        manager = NewManager();
    }

    // Nothing for E_FAIL.
    std::optional<std::string> Expand(std::string_view bytes) {
        directory.Write("file.xml", bytes);
        Bstr text;
        const HRESULT result = manager->LoadXMLFile("file.xml"_b, text.put());
        EXPECT_EQ(result, text ? S_OK : E_FAIL);
        return text ? std::optional(text.text()) : std::nullopt;
    }

    std::string Include(const std::string& name, std::string_view bytes) {
        return "###" + directory.Write(name, bytes) + "###";
    }

    TemporaryDirectory directory;
    Settings settings;
    ComPtr<IXMLManager> manager;
};

TEST_F(Templates, JoinsLinesAndExpandsMarkers) {
    settings.SetValue("k", "ä$$$k$$$");
    settings.SetValue("file", Include("inner", "$$$k$$$"));
    EXPECT_EQ(Expand("<a>\r\n <b\n/>\xE4</a>\n"), "<a> <b/>ä</a>");
    EXPECT_EQ(Expand("x$$$k$$$y$$$k$$$"), "xä$$$k$$$yä$$$k$$$");
    EXPECT_EQ(Expand("$$$file$$$"), "$$$k$$$");
    EXPECT_EQ(Expand("-" + Include("text", "-\"a-b\nc--d---") + "###missing###."),
              "--&quot;a-b\nc==d===.");
}

TEST_F(Templates, ATextThatWouldBeCutShortFails) {
    EXPECT_EQ(Expand("x$$$missing$$$y"), std::nullopt);
    EXPECT_EQ(Expand("x$$$k"), std::nullopt);
    EXPECT_EQ(Expand("x###f"), std::nullopt);
    EXPECT_EQ(Expand(Include("zero", std::string("a\0b", 3))), std::nullopt);
    Bstr text;
    EXPECT_EQ(manager->LoadXMLFile("missing.xml"_b, text.put()), E_FAIL);
}

TEST_F(Templates, OnlyASuccessfulLoadIsCached) {
    directory.Write("Templates\\FDTOperationPhaseTemplate.xml", "<FDT operationPhase='$$$p$$$'/>");
    ComPtr<IXMLFDTOperationPhase> first;
    EXPECT_EQ(manager->newXMLFDTOperationPhase(first.put()), E_FAIL);
    settings.SetValue("p", "runtime");
    ASSERT_EQ(manager->newXMLFDTOperationPhase(first.put()), S_OK);
    ASSERT_TRUE(Loads(first, "<FDT operationPhase='commissioning'/>"));
    settings.SetValue("p", "engineering");
    EXPECT_EQ(XmlOf(New<IXMLFDTOperationPhase>(manager, &IXMLManager::newXMLFDTOperationPhase)),
              R"(<FDT operationPhase="runtime"/>)");
}

TEST_F(Templates, LoadsAFileIntoADocument) {
    directory.Write("Templates\\FDTOperationPhaseTemplate.xml", "<FDT operationPhase='runtime'/>");
    directory.Write("good.xml", "<FDT operationPhase='engineering'/>");
    directory.Write("bad.xml", "<FDT/>");
    const auto document =
        New<IXMLFDTOperationPhase>(manager, &IXMLManager::newXMLFDTOperationPhase).As<IXMLInfo>();
    const auto load = [&](const char* file, IXMLInfo* to) {
        return Call(manager, &IXMLManager::LoadFromXMLFile, Bstr(file), to);
    };
    EXPECT_EQ(load("good.xml", document.get()), kSucceeded);
    EXPECT_EQ(XmlOf(document), R"(<FDT operationPhase="engineering"/>)");
    EXPECT_EQ(load("bad.xml", document.get()), kFailedUntouched);
    EXPECT_EQ(load("missing.xml", nullptr), kFailedUntouched);
    EXPECT_EQ(ThrownBy([&] { load("good.xml", nullptr); }),
              "GENERIC EXCEPTION : CXMLManager::LoadFromXMLFile...  ");
}

}  // namespace
}  // namespace zel
