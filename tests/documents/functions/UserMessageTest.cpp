#include "Content.h"

namespace zel {
namespace {

class UserMessage : public testing::Test {
protected:
    ComPtr<IXMLUserMessage> document = New<IXMLUserMessage>(&IXMLManager::newXMLUserMessage);
};

TEST_F(UserMessage, HoldsTheLastLineThatCouldBeWritten) {
    EXPECT_EQ(document->SetUserMessage("first"_b), S_OK);
    EXPECT_EQ(document->SetUserMessage(Bstr(kAwkward)), S_OK);
    EXPECT_EQ(document->SetUserMessage(Bstr(kUnwritable)), E_FAIL);
    EXPECT_EQ(ContentOf(document), R"(<FDTUserMessage><TextLine fdt:string=")" +
                                       std::string(kAwkwardInXml) + R"("/></FDTUserMessage>)");
    EXPECT_TRUE(Loads(document, XmlOf(document)));
}

TEST_F(UserMessage, TakesTheFirstLineOutOfALoadedTextAndFailsWithoutOne) {
    ASSERT_TRUE(Loads(document, "<FDT><FDTUserMessage><TextLine/><Other/></FDTUserMessage></FDT>"));
    EXPECT_EQ(document->SetUserMessage(nullptr), S_OK);
    EXPECT_EQ(ContentOf(document),
              R"(<FDTUserMessage><Other/><TextLine xmlns="x-schema:FDTUserMessageSchema.xml")"
              R"( fdt:string=""/></FDTUserMessage>)");

    ASSERT_TRUE(Loads(document, "<FDT><FDTUserMessage/></FDT>"));
    EXPECT_EQ(document->SetUserMessage("a"_b), E_FAIL);
    EXPECT_EQ(ContentOf(document), "<FDTUserMessage/>");
}

}  // namespace
}  // namespace zel
