/*
 * Checks how the user information document turns a record into XML and back. NewDocument creates
 * the documents, RecordOf reads one through Get as a tuple that can be compared, and XmlOf shows
 * its text. The tests go from Set to text to a second document, then from hand-written texts, with
 * and without a schema, to the record. Refused texts are loaded into a document that already holds
 * a record, so that any change they leave behind shows.
 */
#include "Support.h"

namespace zel {
namespace {

using Record = std::tuple<FDTUserLevel, VARIANT_BOOL, VARIANT_BOOL>;

ComPtr<IXMLFDTUserInformation> NewDocument() {
    return New<IXMLFDTUserInformation>(&IXMLManager::newXMLFDTUserInformation);
}

// The structure starts zeroed and a failing Get is only reported, so the caller still gets a
// defined record to compare.
Record RecordOf(const ComPtr<IXMLFDTUserInformation>& document) {
    FDTUserInformation user{};
    EXPECT_EQ(document->Get(&user), S_OK);
    return {user.userLevel, user.oemService, user.administrator};
}

TEST(UserInformation, TravelsToASecondDocument) {
    // What is read can differ from what was set. Only VARIANT_TRUE, which is -1, counts as a
    // granted right: the 1 of the operator row is written as "0" and read back as VARIANT_FALSE. A
    // level without a name, such as -1, is written as "observer".
    const struct {
        FDTUserInformation set;
        const char* attributes;
        Record read;
    } cases[] = {
        {{fdtMaintenance, VARIANT_TRUE, VARIANT_FALSE},
         R"(userLevel="maintenance" oemService="1" administrator="0")",
         {fdtMaintenance, VARIANT_TRUE, VARIANT_FALSE}},
        {{fdtPlanningEngineer, VARIANT_FALSE, VARIANT_TRUE},
         R"(userLevel="planningEngineer" oemService="0" administrator="1")",
         {fdtPlanningEngineer, VARIANT_FALSE, VARIANT_TRUE}},
        {{fdtOperator, 1, 1},
         R"(userLevel="operator" oemService="0" administrator="0")",
         {fdtOperator, VARIANT_FALSE, VARIANT_FALSE}},
        {{static_cast<FDTUserLevel>(-1), VARIANT_FALSE, VARIANT_FALSE},
         R"(userLevel="observer" oemService="0" administrator="0")",
         {fdtObserver, VARIANT_FALSE, VARIANT_FALSE}},
    };
    // The rows are const and Set gets the address of the record, so each round works on a copy.
    for (auto row : cases) {
        const auto sender = NewDocument();
        const auto receiver = NewDocument();
        ASSERT_EQ(sender->Set(&row.set), S_OK);
        EXPECT_THAT(XmlOf(sender), HasSubstr(row.attributes));
        ASSERT_TRUE(Loads(receiver, XmlOf(sender)));
        EXPECT_EQ(RecordOf(receiver), row.read);
    }
}

// The schema takes typed values with blanks around them, and so does the reader; the text stays as
// it is written.
TEST(UserInformation, ReadsATypedValueAsTheSchemaJudgesIt) {
    const std::string text = R"(<FDT xmlns="x-schema:FDTUserInformationSchema.xml">)"
                             R"(<FDTUserInformation userLevel=" maintenance " oemService=" 1")"
                             R"( administrator="0 "/></FDT>)";
    const auto document = NewDocument();
    ASSERT_TRUE(Loads(document, text));
    EXPECT_EQ(RecordOf(document), Record(fdtMaintenance, VARIANT_TRUE, VARIANT_FALSE));
    EXPECT_EQ(XmlOf(document), text);
}

// A text that the document refuses says why, and changes nothing.
TEST(UserInformation, AMissingRightOrOneThatIsNoNumberFailsTheLoad) {
    const auto document = NewDocument();
    // A record with one right set differs from an all-zero one, so a failed load that cleared the
    // document would show in the comparisons below.
    FDTUserInformation user = {fdtObserver, VARIANT_FALSE, VARIANT_TRUE};
    ASSERT_EQ(document->Set(&user), S_OK);
    const std::string before = XmlOf(document);
    const std::pair<const char*, const char*> cases[] = {
        {R"(<FDT><FDTUserInformation userLevel="operator" oemService="7"/></FDT>)",
         "FDTUserInformation has no administrator."},
        {R"(<FDT><FDTUserInformation oemService="1" administrator="1"/></FDT>)",
         "FDTUserInformation has no userLevel."},
        {R"(<FDT><FDTUserInformation userLevel="operator" oemService="true" administrator="0"/>)"
         R"(</FDT>)",
         R"(The oemService "true" of FDTUserInformation is no number.)"},
        {R"(<FDT><FDTUserInformation userLevel="operator" oemService="0" administrator=""/>)"
         R"(</FDT>)",
         R"(The administrator "" of FDTUserInformation is no number.)"},
        {"<FDT/>", "The text has no FDT/FDTUserInformation."},
        {"<Other/>", "The text has no FDT/FDTUserInformation."},
    };
    for (const auto& [text, reason] : cases) {
        // The same document takes all the texts in turn, so the record of the single Set above has
        // to outlive each failure.
        EXPECT_EQ(Load(document, text), kFailed) << text;
        EXPECT_THAT(ErrorOf(document), HasSubstr(reason));
        EXPECT_EQ(RecordOf(document), Record(fdtObserver, VARIANT_FALSE, VARIANT_TRUE));
        EXPECT_EQ(XmlOf(document), before);
    }
}

// A text that no schema checks is handed out as it was read, until a Set writes the record; Get
// gives what the text holds.
TEST(UserInformation, ATextIsRenderedAsItWasReadUntilASet) {
    const std::string text = R"(<FDT><FDTUserInformation userLevel="Operator" oemService="-1")"
                             R"( administrator=" 2 "/></FDT>)";
    const auto document = NewDocument();
    ASSERT_TRUE(Loads(document, text));
    // Names match by exact case, so "Operator" falls back to observer. For a right, any number but
    // 0 counts as granted: both "-1" and " 2 " give VARIANT_TRUE.
    EXPECT_EQ(RecordOf(document), Record(fdtObserver, VARIANT_TRUE, VARIANT_TRUE));
    EXPECT_EQ(XmlOf(document), text);

    // Neither 9 nor 1 survives the Set: the level becomes observer and the 1 becomes "0", as it is
    // not VARIANT_TRUE.
    FDTUserInformation user = {static_cast<FDTUserLevel>(9), 1, VARIANT_TRUE};
    ASSERT_EQ(document->Set(&user), S_OK);
    EXPECT_EQ(RecordOf(document), Record(fdtObserver, VARIANT_FALSE, VARIANT_TRUE));
    EXPECT_EQ(XmlOf(document), R"(<FDT><FDTUserInformation userLevel="observer" oemService="0")"
                               R"( administrator="1"/></FDT>)");
}

TEST(UserInformation, OnlyATextThatLoadsClearsTheResult) {
    const auto document = NewDocument();
    // The first text is not well-formed and the second breaks its schema, so both fail before the
    // result is written.
    EXPECT_EQ(Load(document, "<FDT>"), kFailedUntouched);
    EXPECT_EQ(Load(document, R"(<FDT xmlns="x-schema:FDTUserInformationSchema.xml"/>)"),
              kFailedUntouched);
    EXPECT_THAT(ErrorOf(document), HasSubstr("'FDTUserInformation'"));
    // This one parses and has no schema to break. It fails only later, for want of the record's
    // element, and by then the result has been cleared.
    EXPECT_EQ(Load(document, "<FDT/>"), kFailed);
}

}  // namespace
}  // namespace zel
