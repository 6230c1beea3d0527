/*
 * Checks how the operationPhase attribute of an FDT element is read as an FDTOperationPhase while
 * its text is handed out unchanged. The fixture gives each test a new document, which loads a text
 * and answers through Phase. Text writes the schema's namespace, so that the schema judges the
 * phase; the tests that write their own elements leave that to the document.
 */
#include "Support.h"

namespace zel {
namespace {

class OperationPhase : public testing::Test {
protected:
    FDTOperationPhase Phase() {
        FDTOperationPhase phase{};
        EXPECT_EQ(document->Get(&phase), S_OK);
        return phase;
    }

    static std::string Text(const std::string& phase) {
        return R"(<FDT xmlns="x-schema:FDTOperationPhaseSchema.xml" operationPhase=")" + phase +
               R"("/>)";
    }

    ComPtr<IXMLFDTOperationPhase> document =
        New<IXMLFDTOperationPhase>(&IXMLManager::newXMLFDTOperationPhase);
};

TEST_F(OperationPhase, ReadsAndRendersEveryPhase) {
    EXPECT_EQ(Phase(), fdtnotSupported);
    // Blanks around the word do not count for the value, yet they stay in the text.
    for (const auto& [text, phase] : {std::pair("engineering", fdtEngineering),
                                      {"commissioning", fdtCommissioning},
                                      {"runtime", fdtRuntime},
                                      {" runtime  ", fdtRuntime},
                                      {"notSupported", fdtnotSupported}}) {
        ASSERT_TRUE(Loads(document, Text(text)));
        EXPECT_EQ(Phase(), phase);
        EXPECT_EQ(XmlOf(document), Text(text));
    }
}

TEST_F(OperationPhase, SchemaRefusesAnUnknownPhase) {
    // Only the first letter differs from a valid phase, so case matters.
    EXPECT_EQ(Load(document, Text("Runtime")), kFailed);
    EXPECT_THAT(ErrorOf(document), HasSubstr("'operationPhase'"));
    EXPECT_EQ(Phase(), fdtnotSupported);
}

// The text is handed out as it was read.
TEST_F(OperationPhase, WithoutASchemaAnUnknownPhaseIsNone) {
    // The first text also shows that FDT is found below another root.
    for (const char* text :
         {R"(<a><FDT operationPhase="Runtime"/></a>)", R"(<FDT operationPhase=""/>)"}) {
        ASSERT_TRUE(Loads(document, text));
        EXPECT_EQ(Phase(), fdtnoOperationPhaseSelected);
        EXPECT_EQ(XmlOf(document), text);
    }
}

TEST_F(OperationPhase, ATextWithoutAPhaseFailsSaysWhyAndKeepsTheEarlierOne) {
    ASSERT_TRUE(Loads(document, Text("runtime")));
    const std::string before = XmlOf(document);
    for (const auto& [text, reason] :
         {std::pair("<FDT/>", "The element FDT has no operationPhase."),
          {"<Other/>", "The text has no FDT element."}}) {
        EXPECT_EQ(Load(document, text), kFailed);
        EXPECT_THAT(ErrorOf(document), HasSubstr(reason));
        // The phase and the text must both outlive the refused load.
        EXPECT_EQ(Phase(), fdtRuntime);
        EXPECT_EQ(XmlOf(document), before);
    }
}

}  // namespace
}  // namespace zel
