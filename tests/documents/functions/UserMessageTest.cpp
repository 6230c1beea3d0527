/*
 * Checks the user message document, in which SetUserMessage replaces one text line. The tests
 * write lines into fresh and loaded documents and compare the rendered XML, including after calls
 * that have to fail.
 */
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
    // The refused line comes last, so the rendering has to show the awkward one before it. "first"
    // is gone as well, since each accepted call replaces the line.
    EXPECT_EQ(document->SetUserMessage(Bstr(kUnwritable)), E_FAIL);
    EXPECT_EQ(ContentOf(document), R"(<FDTUserMessage><TextLine fdt:string=")" +
                                       std::string(kAwkwardInXml) + R"("/></FDTUserMessage>)");
    EXPECT_TRUE(Loads(document, XmlOf(document)));
}

TEST_F(UserMessage, TakesTheFirstLineOutOfALoadedTextAndFailsWithoutOne) {
    constexpr std::string_view kRoot =
        R"(<FDT xmlns="x-schema:FDTUserMessageSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)";
    ASSERT_TRUE(Loads(document, std::string(kRoot) +
                                    R"(<FDTUserMessage><TextLine fdt:string="1"/>)"
                                    R"(<TextLine fdt:string="2"/></FDTUserMessage></FDT>)"));
    // The first line is removed and the new one appended: from "1", "2" the text becomes "2", "".
    // The null text is written as an empty string.
    EXPECT_EQ(document->SetUserMessage(nullptr), S_OK);
    EXPECT_EQ(ContentOf(document), R"(<FDTUserMessage><TextLine fdt:string="2"/>)"
                                   R"(<TextLine fdt:string=""/></FDTUserMessage>)");

    // Without a meaning for "fdt", the line could not be read again.
    const std::string bare = "<FDT><FDTUserMessage><TextLine/><Other/></FDTUserMessage></FDT>";
    ASSERT_TRUE(Loads(document, bare));
    EXPECT_EQ(document->SetUserMessage("a"_b), E_FAIL);
    // The old line must still be there, so the refusal has to come before anything is removed.
    EXPECT_EQ(XmlOf(document), bare);

    ASSERT_TRUE(Loads(document, "<FDT><FDTUserMessage/></FDT>"));
    EXPECT_EQ(document->SetUserMessage("a"_b), E_FAIL);
    EXPECT_EQ(ContentOf(document), "<FDTUserMessage/>");
}

}  // namespace
}  // namespace zel
