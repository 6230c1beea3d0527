/*
 * Exercises the protocol list of an IXMLDtmProtocols document: entries go in by category or by
 * UUID string, come out as XML, and are read back by position. The text from XmlOf serves both as
 * the expected result and as the input of a further load, so writing and reading are checked
 * against one another. A new document already holds one entry, so tests that count from nothing
 * call SetClear first. Refusals are checked by the error code together with the text or count that
 * must stay as it was.
 */
#include "Support.h"

namespace zel {
namespace {

using Protocols = ComPtr<IXMLDtmProtocols>;
using testing::ElementsAre;

Protocols NewDocument() {
    return New<IXMLDtmProtocols>(&IXMLManager::newXMLDtmProtocols);
}

// The count is asked first and sizes the vector; positions then run from 0 to count - 1. EXPECT
// records a failure without leaving the function, so a failed count that writes nothing gives an
// empty vector, and a failed read that writes nothing leaves the zero value in its place.
std::vector<BusCategory> CategoriesOf(const Protocols& document) {
    short count = 0;
    EXPECT_EQ(document->GetNProtocols(&count), S_OK);
    std::vector<BusCategory> categories(count);
    for (short i = 0; i < count; ++i) EXPECT_EQ(document->GetProtocol(i, &categories[i]), S_OK);
    return categories;
}

TEST(Protocols, RendersCategoriesAndThenTextsAnyNumberOfTimes) {
    const auto document = NewDocument();
    document->SetClear();
    const std::string empty = XmlOf(document);
    EXPECT_THAT(empty, HasSubstr("<fdt:BusCategories/>"));
    EXPECT_EQ(XmlOf(document), empty);
    // The text of an empty list must itself be loadable, not just printable.
    ASSERT_TRUE(Loads(document, empty));

    // The string is given first but is expected last in the text below: before any load, entries
    // given by category are written ahead of those given as strings.
    document->SetProtocolString("036d1499-387b-11d4-86e1-00e0987270b9"_b);
    document->SetProtocol(bcFFH1);
    // A category without a UUID of its own is written as HART, and reads so at once.
    document->SetProtocol(bcFFSTDBLK);
    // The string entry is not among the categories yet. It is written at once, but is read back as
    // a category after the text has been loaded, which is why three entries are expected further
    // down.
    EXPECT_THAT(CategoriesOf(document), ElementsAre(bcFFH1, bcHart));
    const std::string text = XmlOf(document);
    EXPECT_THAT(text,
                HasSubstr(R"(<fdt:BusCategories>)"
                          R"(<fdt:BusCategory busCategory="036D1691-387B-11D4-86E1-00E0987270B9"/>)"
                          R"(<fdt:BusCategory busCategory="036D1498-387B-11D4-86E1-00E0987270B9"/>)"
                          R"(<fdt:BusCategory busCategory="036d1499-387b-11d4-86e1-00e0987270b9"/>)"
                          R"(</fdt:BusCategories>)"));
    EXPECT_EQ(XmlOf(document), text);
    ASSERT_TRUE(Loads(document, text));
    EXPECT_THAT(CategoriesOf(document), ElementsAre(bcFFH1, bcHart, bcPBDPV1));
    // A loaded text keeps its entries as written, also once more are added.
    EXPECT_EQ(XmlOf(document), text);
    // The new entry goes behind the loaded ones, although the last of those came from a string.
    // After a load the order of the text counts, no longer categories before strings.
    document->SetProtocol(bcHart);
    EXPECT_THAT(XmlOf(document),
                HasSubstr(R"(busCategory="036d1499-387b-11d4-86e1-00e0987270b9"/>)"
                          R"(<fdt:BusCategory busCategory="036D1498-387B-11D4-86E1-00E0987270B9"/>)"
                          R"(</fdt:BusCategories>)"));
}

// It reads as HART, but stays the protocol that the peer named.
TEST(Protocols, AUuidThatNoTableKnowsIsWrittenBackAsItStood) {
    const std::string unknown = "12345678-9abc-def0-1234-56789abcdef0";
    const auto document = NewDocument();
    // The text of a new document carries kZelcomUuid in its single entry, so replacing it yields a
    // complete text whose one protocol is unknown.
    ASSERT_TRUE(Loads(document, Replaced(XmlOf(NewDocument()), kZelcomUuid, unknown)));
    EXPECT_THAT(CategoriesOf(document), ElementsAre(bcHart));
    ASSERT_EQ(document->SetProtocol(bcFFH1), S_OK);
    const std::string text = XmlOf(document);
    EXPECT_THAT(
        text,
        HasSubstr(R"(<fdt:BusCategory busCategory=")" + unknown +
                  R"("/><fdt:BusCategory busCategory="036D1691-387B-11D4-86E1-00E0987270B9"/>)"));
    // A second document has nothing but the text to go by, so this shows that the unknown entry
    // survives the transfer in its place, ahead of the added one.
    const auto receiver = NewDocument();
    ASSERT_TRUE(Loads(receiver, text));
    EXPECT_THAT(CategoriesOf(receiver), ElementsAre(bcHart, bcFFH1));
    // Clearing must also drop the remembered spelling. Otherwise the next HART entry, which reads
    // the same as the unknown one, could be written with the old UUID.
    document->SetClear();
    document->SetProtocol(bcHart);
    EXPECT_THAT(XmlOf(document), Not(HasSubstr(unknown)));

    // Also an empty one, in a text that no schema checks.
    const std::string list =
        R"(<fdt:BusCategories xmlns:fdt="f"><fdt:BusCategory busCategory=""/>)";
    ASSERT_TRUE(Loads(document, list + "</fdt:BusCategories>"));
    ASSERT_EQ(document->SetProtocol(bcHart), S_OK);
    EXPECT_THAT(XmlOf(document), HasSubstr(list));
}

TEST(Protocols, ATextThatIsNoUuidIsRefused) {
    const auto document = NewDocument();
    const std::string before = XmlOf(document);
    // A word, a default-constructed Bstr, an empty string and text that is not valid UTF-16. The
    // comparison after the loop covers all four, since a trace left by one of them would still
    // show there.
    for (const Bstr& text : {"HART"_b, Bstr(), ""_b, LoneSurrogate()}) {
        EXPECT_EQ(document->SetProtocolString(text), E_FAIL);
    }
    EXPECT_EQ(XmlOf(document), before);
}

TEST(Protocols, AUuidWithoutHyphensNamesItsProtocolAndStaysAsItIsWritten) {
    // These are the digits of 036D1691-387B-11D4-86E1-00E0987270B9 without hyphens and with a
    // blank on either side. The lookup has to see through both, while the text written back keeps
    // them.
    const std::string text =
        Replaced(XmlOf(NewDocument()), kZelcomUuid, " 036D1691387B11D486E100E0987270B9 ");
    const auto document = NewDocument();
    ASSERT_TRUE(Loads(document, text));
    EXPECT_THAT(CategoriesOf(document), ElementsAre(bcFFH1));
    EXPECT_EQ(XmlOf(document), text);
}

TEST(Protocols, AnEntryWithoutItsAttributeFailsTheLoadAndChangesNothing) {
    const auto document = NewDocument();
    const auto categories = CategoriesOf(document);
    const std::string before = XmlOf(document);
    // The first entry lacks the attribute and the second has it, so the load may not skip the
    // incomplete entry and take the rest.
    EXPECT_EQ(Load(document, R"(<fdt:BusCategories xmlns:fdt="f"><fdt:BusCategory a="b"/>
        <fdt:BusCategory busCategory="unknown"/></fdt:BusCategories>)"),
              kFailed);
    EXPECT_THAT(ErrorOf(document), HasSubstr("no busCategory"));
    EXPECT_EQ(CategoriesOf(document), categories);
    EXPECT_EQ(XmlOf(document), before);
}

TEST(Protocols, NoMoreAreTakenThanTheCountHolds) {
    const auto document = NewDocument();
    document->SetClear();
    // One string and 32766 categories make 32767, the largest value of the short that
    // GetNProtocols fills. Strings therefore use up room like categories, and a full list refuses
    // both kinds.
    ASSERT_EQ(document->SetProtocolString(Bstr(kZelcomUuid)), S_OK);
    for (int i = 0; i < 32766; ++i) ASSERT_EQ(document->SetProtocol(bcHart), S_OK);
    EXPECT_EQ(document->SetProtocol(bcHart), E_FAIL);
    EXPECT_EQ(document->SetProtocolString(Bstr(kZelcomUuid)), E_FAIL);
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
    // After clearing, 32767 categories fit again, so the room taken by the string has been given
    // back too.
    document->SetClear();
    for (int i = 0; i < 32767; ++i) ASSERT_EQ(document->SetProtocol(bcHart), S_OK);
    EXPECT_EQ(document->SetProtocol(bcHart), E_FAIL);
    EXPECT_EQ(document->SetProtocolString(Bstr(kZelcomUuid)), E_FAIL);
    short count = 0;
    EXPECT_EQ(document->GetNProtocols(&count), S_OK);
    EXPECT_EQ(count, 32767);
    // Starts as bcUnknown so that the bcHart expected below must have been written by the call.
    // Position 32766 is the last of 32767.
    BusCategory last = bcUnknown;
    EXPECT_EQ(document->GetProtocol(32766, &last), S_OK);
    EXPECT_EQ(last, bcHart);

    std::string text = R"(<fdt:BusCategories xmlns:fdt="f">)";
    // One entry more than the limit. The load must fail as a whole instead of cutting the list,
    // and the count read afterwards is still that of the earlier content.
    for (int i = 0; i < 32768; ++i) text += R"(<fdt:BusCategory busCategory=""/>)";
    EXPECT_EQ(Load(document, text + "</fdt:BusCategories>"), kFailed);
    EXPECT_THAT(ErrorOf(document), HasSubstr("more than 32767 protocols"));
    EXPECT_EQ(document->GetNProtocols(&count), S_OK);
    EXPECT_EQ(count, 32767);
}

TEST(Protocols, APositionOutsideTheListFailsWithAMessage) {
    const auto document = NewDocument();
    // A new document has its one entry at position 0, so -1 and 1 are the nearest positions
    // outside on either side.
    for (const short position : {-1, 1}) {
        BusCategory category = bcUnknown;
        // GetCapturedStderr ends the capture, so each pass has to start its own before the call
        // that prints the message.
        testing::internal::CaptureStderr();
        EXPECT_EQ(document->GetProtocol(position, &category), E_FAIL);
        EXPECT_THAT(
            testing::internal::GetCapturedStderr(),
            HasSubstr("IXMLDtmProtocols_GetProtocol:: bad id= " + std::to_string(position)));
        // Even the failing call writes its output: bcUnknown has been replaced by bcHart.
        EXPECT_EQ(category, bcHart);
    }
}

// An entry that would stand deeper than a reader takes is refused when it is given.
TEST(Protocols, AnEntryThatNoReaderCouldTakeIsRefusedAtOnce) {
    const std::string list = R"(<FDT xmlns:fdt="f"><fdt:BusCategories/></FDT>)";
    const auto document = NewDocument();
    // 198 and 197 are neighbouring depths: at the first the list itself still loads but an entry
    // below it is refused, at the second the entry fits.
    ASSERT_TRUE(Loads(document, Nested(list, 198)));
    EXPECT_EQ(document->SetProtocol(bcHart), E_FAIL);
    EXPECT_EQ(document->SetProtocolString(Bstr(kZelcomUuid)), E_FAIL);
    EXPECT_EQ(XmlOf(document), Nested(list, 198));

    ASSERT_TRUE(Loads(document, Nested(list, 197)));
    EXPECT_EQ(document->SetProtocol(bcHart), S_OK);
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));

    // The template's entry brings its declaration of fdt, and its busCategory.
    for (const int extra : {997, 998}) {
        const std::string text =
            R"(<FDT xmlns:fdt="f")" + Attributes(extra) + "><x><fdt:BusCategories/></x></FDT>";
        ASSERT_TRUE(Loads(document, text));
        EXPECT_EQ(document->SetProtocol(bcHart), extra == 997 ? S_OK : E_FAIL) << extra;
        EXPECT_TRUE(Loads(NewDocument(), XmlOf(document))) << extra;
    }
}

// The entries of every list are read, and written into the first.
TEST(Protocols, EveryEntryIsWrittenOnce) {
    const auto document = NewDocument();
    ASSERT_TRUE(Loads(document, R"(<FDT xmlns:fdt="f"><fdt:BusCategories/><x><fdt:BusCategories>)"
                                R"(<fdt:BusCategory busCategory=")" +
                                    std::string(kZelcomUuid) +
                                    R"("/></fdt:BusCategories></x></FDT>)"));
    ASSERT_EQ(document->SetProtocol(bcFFH1), S_OK);
    const std::string text = XmlOf(document);
    // The entry has moved from the second list to the first, ahead of the new one.
    EXPECT_THAT(text, HasSubstr(R"(<fdt:BusCategories><fdt:BusCategory busCategory=")" +
                                std::string(kZelcomUuid) + R"("/><fdt:BusCategory)"));
    const auto receiver = NewDocument();
    ASSERT_TRUE(Loads(receiver, text));
    // Comparing whole lists would reveal a copy left behind in the second list, because the
    // receiver would then count that entry twice.
    EXPECT_EQ(CategoriesOf(receiver), CategoriesOf(document));
}

// Without the list, nothing could be written, not even an empty one.
TEST(Protocols, ATextWithoutTheListTakesNoChange) {
    const auto document = NewDocument();
    // The load itself succeeds without a list; it is the later changes that fail.
    ASSERT_TRUE(Loads(document, "<Other/>"));
    EXPECT_EQ(document->SetClear(), E_FAIL);
    EXPECT_EQ(document->SetProtocol(bcHart), E_FAIL);
    EXPECT_EQ(document->SetProtocolString(Bstr(kZelcomUuid)), E_FAIL);
    EXPECT_THAT(CategoriesOf(document), ElementsAre());
    EXPECT_EQ(XmlOf(document), "<Other/>");
}

}  // namespace
}  // namespace zel
