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
    EXPECT_EQ(Load(document, Text("Runtime")), kFailed);
    EXPECT_THAT(ErrorOf(document), HasSubstr("'operationPhase'"));
    EXPECT_EQ(Phase(), fdtnotSupported);
}

TEST_F(OperationPhase, WithoutASchemaAnUnknownPhaseIsNone) {
    ASSERT_TRUE(Loads(document, R"(<a><FDT operationPhase="Runtime"/></a>)"));
    EXPECT_EQ(Phase(), fdtnoOperationPhaseSelected);
    EXPECT_EQ(XmlOf(document), R"(<a><FDT operationPhase="notSupported"/></a>)");
}

TEST_F(OperationPhase, ATextWithoutAPhaseFailsAndKeepsTheEarlierOne) {
    ASSERT_TRUE(Loads(document, Text("runtime")));
    const std::string before = XmlOf(document);
    EXPECT_EQ(Load(document, "<FDT/>"), kFailed);
    EXPECT_EQ(Phase(), fdtRuntime);
    EXPECT_EQ(XmlOf(document), before);
}

}  // namespace
}  // namespace zel
