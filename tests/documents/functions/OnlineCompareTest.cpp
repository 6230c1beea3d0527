/*
 * Checks the online comparison document, which renders either a comparison result with its entries
 * or a communication error. Set and SetCommError choose the form, while AddError collects entries
 * that show up only in the result. The tests drive these calls on fresh, templated and loaded
 * documents and compare the XML after each step. A refused call has to leave the text exactly as
 * it was, and renderings are loaded into a second document to show that they can be read again.
 */
#include "Content.h"

namespace zel {
namespace {

class OnlineCompare : public testing::Test {
protected:
    static ComPtr<IXMLDtmOnlineCompare> NewDocument() {
        return New<IXMLDtmOnlineCompare>(&IXMLManager::newXMLDtmOnlineCompare);
    }

    // The rendering is loaded into a new document, because loading it into the one under test
    // would replace the state that the next step builds on.
    void Expect(const std::string& content) {
        EXPECT_EQ(ContentOf(document), content);
        EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
    }

    ComPtr<IXMLDtmOnlineCompare> document = NewDocument();
};

TEST_F(OnlineCompare, EveryRenderingShowsTheCurrentForm) {
    Expect(R"(<CompareResult statusFlag="notEqual"/>)");
    ASSERT_EQ(document->Set(VARIANT_TRUE), S_OK);
    Expect(R"(<CompareResult statusFlag="equal"/>)");

    // Both entries are added to the result, yet the rendering that follows shows the error alone.
    // They are kept aside and come back with the next Set.
    ASSERT_EQ(document->AddError(7, "Tag"_b, "differs"_b), S_OK);
    ASSERT_EQ(document->AddError(-1, nullptr, nullptr), S_OK);
    ASSERT_EQ(document->SetCommError(fdtCEtimeout, Bstr(kAwkward)), S_OK);
    Expect(R"(<fdt:CommunicationError communicationError="timeout" tag=")" +
           std::string(kAwkwardInXml) + R"("/>)");

    // The flag counts as equal for VARIANT_TRUE, which is -1. The plain 1 passed here gives
    // "notEqual". The call also ends the error form and brings back both entries in the order they
    // were added.
    ASSERT_EQ(document->Set(1), S_OK);
    Expect(R"(<CompareResult statusFlag="notEqual"><fdt:StatusInformation>)"
           R"(<fdt:EnumeratorEntry index="7" name="Tag" descriptor="differs"/>)"
           R"(<fdt:EnumeratorEntry index="-1" name="" descriptor=""/>)"
           R"(</fdt:StatusInformation></CompareResult>)");
}

TEST_F(OnlineCompare, RefusesWhatCouldNotBeRenderedAndKeepsWhatItHas) {
    ASSERT_EQ(document->Set(VARIANT_TRUE), S_OK);
    ASSERT_EQ(document->AddError(1, "a"_b, "b"_b), S_OK);
    const std::string before = XmlOf(document);
    // Each text argument is tried by itself, so a check that covers the name but not the
    // descriptor, or the reverse, is noticed.
    for (const Bstr& text : {Bstr(kUnwritable), LoneSurrogate()}) {
        EXPECT_EQ(document->SetCommError(fdtCEbusy, text), E_FAIL);
        EXPECT_EQ(document->AddError(2, text, "b"_b), E_FAIL);
        EXPECT_EQ(document->AddError(2, "a"_b, text), E_FAIL);
    }
    // The schema knows no name for these.
    for (const int error : {0, 99, -1}) {
        EXPECT_EQ(document->SetCommError(static_cast<FDTCommunicationError>(error), "t"_b), E_FAIL);
    }
    // One comparison covers all refusals above: neither an entry with index 2 nor a switch to the
    // error form may have come through.
    EXPECT_EQ(XmlOf(document), before);
    EXPECT_TRUE(Loads(NewDocument(), before));
}

TEST_F(OnlineCompare, FailsWhereSomethingCannotBeWritten) {
    for (const char* text : {"<FDT/>", "<FDT><CompareResult/></FDT>"}) {
        // The odd text serves first as the template of a new document, whose rendering is refused,
        // and then as loaded text, where the calls are refused. In the second text the result is
        // there but has no statusFlag to set.
        const auto odd =
            New<IXMLDtmOnlineCompare>(NewManagerWithTemplate("DtmOnlineCompareTemplate.xml", text),
                                      &IXMLManager::newXMLDtmOnlineCompare);
        EXPECT_EQ(RefusalOf(odd), Refusal(E_FAIL, std::nullopt)) << text;

        ASSERT_TRUE(Loads(document, text));
        EXPECT_EQ(document->Set(VARIANT_TRUE), E_FAIL) << text;
        EXPECT_EQ(document->AddError(1, "a"_b, "b"_b), E_FAIL) << text;
        EXPECT_EQ(XmlOf(document), text);
    }
}

TEST_F(OnlineCompare, ALoadedTextKeepsItsFormAndItsEntries) {
    ASSERT_EQ(document->AddError(7, "Tag"_b, "differs"_b), S_OK);
    const std::string result = XmlOf(document);
    ASSERT_EQ(document->SetCommError(fdtCEtimeout, "T1"_b), S_OK);
    const std::string error = XmlOf(document);
    // The error is given as the number 3 and has no tag. It has to come back as it was read, not
    // turned into a name or completed.
    const std::string numbered = R"(<FDT xmlns="x-schema:DTMOnlineCompareSchema.xml")"
                                 R"( xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
                                 R"(<fdt:CommunicationError communicationError="3"/></FDT>)";
    for (const std::string& text : {result, error, numbered}) {
        const auto loaded = NewDocument();
        ASSERT_TRUE(Loads(loaded, text));
        EXPECT_EQ(XmlOf(loaded), text);
    }

    const auto loaded = NewDocument();
    ASSERT_TRUE(Loads(loaded, result));
    // The new entry has to follow the loaded one, so loaded entries count as if AddError had made
    // them.
    ASSERT_EQ(loaded->AddError(-2, "x"_b, "y"_b), S_OK);
    EXPECT_THAT(XmlOf(loaded), HasSubstr(R"(<fdt:EnumeratorEntry index="7" name="Tag")"
                                         R"( descriptor="differs"/><fdt:EnumeratorEntry)"
                                         R"( index="-2" name="x" descriptor="y"/>)"));
    // An error in place of the result leaves no result to write into; another error replaces it.
    ASSERT_TRUE(Loads(loaded, error));
    // In the first test, Set succeeds after SetCommError because that document still has its
    // result. A document loaded from the error's text has none to return to.
    EXPECT_EQ(loaded->Set(VARIANT_TRUE), E_FAIL);
    ASSERT_EQ(loaded->SetCommError(fdtCEbusy, nullptr), S_OK);
    EXPECT_EQ(ContentOf(loaded), R"(<fdt:CommunicationError communicationError="busy" tag=""/>)");

    // A peer's result need not bind the prefix of the error that takes its place.
    ASSERT_TRUE(Loads(loaded, R"(<FDT xmlns="x-schema:DTMOnlineCompareSchema.xml">)"
                              R"(<CompareResult statusFlag="equal"/></FDT>)"));
    ASSERT_EQ(loaded->SetCommError(fdtCEbusy, "T"_b), S_OK);
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(loaded)));
}

// What a fresh document reads of the text is what the calls wrote, in texts that no schema checks.
TEST_F(OnlineCompare, WritesWhereAReaderLooks) {
    // An entry with empty attributes, as a loaded text may hold it. It has to survive next to the
    // entries that the calls add.
    const std::string model = R"(<fdt:EnumeratorEntry index="" name="" descriptor=""/>)";
    const std::string result = R"(<CompareResult statusFlag="equal"><fdt:StatusInformation>)" +
                               model + "</fdt:StatusInformation></CompareResult>";
    // The error takes the place of every result.
    ASSERT_TRUE(Loads(document, R"(<FDT xmlns:fdt="f">)" + result + result + "</FDT>"));
    ASSERT_EQ(document->SetCommError(fdtCEbusy, "T"_b), S_OK);
    // The root binds the prefix to "f", so the error has to declare the data types namespace on
    // itself. Both results are gone and one error stands in their place.
    EXPECT_EQ(ContentOf(document),
              R"(<fdt:CommunicationError xmlns:fdt="x-schema:FDTDataTypesSchema.xml")"
              R"( communicationError="busy" tag="T"/>)");

    // A result or an error that is not the root's own would be read in place of the new error.
    for (const std::string& other :
         {"<Other>" + result + "</Other>",
          std::string(R"(<Other><fdt:CommunicationError communicationError="abort"/></Other>)")}) {
        const std::string text = R"(<FDT xmlns:fdt="f">)" + other + "</FDT>";
        ASSERT_TRUE(Loads(document, text));
        EXPECT_EQ(document->SetCommError(fdtCEbusy, "T"_b), E_FAIL) << other;
        EXPECT_EQ(XmlOf(document), text);
    }

    // The entries go below the result, where a reader takes them from.
    const std::string apart = R"(<Other><fdt:StatusInformation readAccess="1">)" + model +
                              "</fdt:StatusInformation></Other>";
    // The foreign StatusInformation comes first in the text. Code that takes the first one it
    // finds would put the entry below Other, where it would not belong to the result.
    ASSERT_TRUE(Loads(document, R"(<FDT xmlns:fdt="f">)" + apart + result + "</FDT>"));
    ASSERT_EQ(document->AddError(3, "a"_b, "b"_b), S_OK);
    const auto reader = NewDocument();
    ASSERT_TRUE(Loads(reader, XmlOf(document)));
    // The second document adds its entry to what the first one wrote. Entries 3 and 4 end up side
    // by side only if reading and writing pick the same element.
    ASSERT_EQ(reader->AddError(4, "c"_b, "d"_b), S_OK);
    EXPECT_EQ(ContentOf(reader), apart +
                                     R"(<CompareResult statusFlag="equal">)"
                                     R"(<fdt:StatusInformation>)" +
                                     model +
                                     R"(<fdt:EnumeratorEntry index="3" name="a" descriptor="b"/>)"
                                     R"(<fdt:EnumeratorEntry index="4" name="c" descriptor="d"/>)"
                                     R"(</fdt:StatusInformation></CompareResult>)");
}

// What a call would write, the loaded text could not hold: it stays as it was read.
TEST_F(OnlineCompare, RefusesAChangeThatTheLoadedTextCouldNotHold) {
    // The error would lie deeper than a reader takes.
    const std::string deep = Nested("<FDT/>", 199);
    // The text itself can still be loaded. An error element below its innermost FDT would add one
    // more level, so the call is refused and not the text.
    ASSERT_TRUE(Loads(document, deep));
    EXPECT_EQ(document->SetCommError(fdtCEbusy, "t"_b), E_FAIL);
    EXPECT_EQ(XmlOf(document), deep);

    // Without a result, nothing renders the entries, until an error takes its place.
    const std::string resultless =
        R"(<FDT xmlns:fdt="f"><Other><fdt:StatusInformation>)"
        R"(<fdt:EnumeratorEntry index="" name="" descriptor=""/></fdt:StatusInformation></Other></FDT>)";
    ASSERT_TRUE(Loads(document, resultless));
    EXPECT_EQ(document->AddError(1, "a"_b, "b"_b), E_FAIL);
    EXPECT_EQ(document->Set(VARIANT_TRUE), E_FAIL);
    EXPECT_EQ(XmlOf(document), resultless);
    ASSERT_EQ(document->SetCommError(fdtCEbusy, "t"_b), S_OK);
    // The same AddError that failed above is accepted now, since the document has taken the error
    // form.
    EXPECT_EQ(document->AddError(1, "a"_b, "b"_b), S_OK);
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
}

}  // namespace
}  // namespace zel
