#include "Support.h"

namespace zel {
namespace {

using Record = std::tuple<FDTUserLevel, VARIANT_BOOL, VARIANT_BOOL>;

ComPtr<IXMLFDTUserInformation> NewDocument() {
    return New<IXMLFDTUserInformation>(&IXMLManager::newXMLFDTUserInformation);
}

Record RecordOf(const ComPtr<IXMLFDTUserInformation>& document) {
    FDTUserInformation user{};
    EXPECT_EQ(document->Get(&user), S_OK);
    return {user.userLevel, user.oemService, user.administrator};
}

TEST(UserInformation, TravelsToASecondDocument) {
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

TEST(UserInformation, AMissingRightFailsTheLoadAndChangesNothing) {
    const auto document = NewDocument();
    FDTUserInformation user = {fdtObserver, VARIANT_FALSE, VARIANT_TRUE};
    document->Set(&user);
    const std::string before = XmlOf(document);
    EXPECT_EQ(
        Load(document, R"(<FDT><FDTUserInformation userLevel="operator" oemService="7"/></FDT>)"),
        kFailed);
    // A text that the document refuses changes nothing.
    EXPECT_EQ(RecordOf(document), Record(fdtObserver, VARIANT_FALSE, VARIANT_TRUE));
    EXPECT_EQ(XmlOf(document), before);
}

TEST(UserInformation, OnlyATextThatLoadsClearsTheResult) {
    const auto document = NewDocument();
    EXPECT_EQ(Load(document, "<FDT>"), kFailedUntouched);
    EXPECT_EQ(Load(document, R"(<FDT xmlns="x-schema:FDTUserInformationSchema.xml"/>)"),
              kFailedUntouched);
    EXPECT_THAT(ErrorOf(document), HasSubstr("'FDTUserInformation'"));
    EXPECT_EQ(Load(document, "<FDT/>"), kFailed);
}

}  // namespace
}  // namespace zel
