#include "Content.h"

namespace zel {
namespace {

class OnlineCompare : public testing::Test {
protected:
    static ComPtr<IXMLDtmOnlineCompare> NewDocument() {
        return New<IXMLDtmOnlineCompare>(&IXMLManager::newXMLDtmOnlineCompare);
    }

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

    ASSERT_EQ(document->AddError(7, "Tag"_b, "differs"_b), S_OK);
    ASSERT_EQ(document->AddError(-1, nullptr, nullptr), S_OK);
    ASSERT_EQ(document->SetCommError(fdtCEtimeout, Bstr(kAwkward)), S_OK);
    Expect(R"(<fdt:CommunicationError communicationError="timeout" tag=")" +
           std::string(kAwkwardInXml) + R"("/>)");

    ASSERT_EQ(document->Set(1), S_OK);
    Expect(R"(<CompareResult statusFlag="notEqual"><fdt:StatusInformation>)"
           R"(<fdt:EnumeratorEntry index="7" name="Tag" descriptor="differs"/>)"
           R"(<fdt:EnumeratorEntry index="-1" name="" descriptor=""/>)"
           R"(</fdt:StatusInformation></CompareResult>)");
}

TEST_F(OnlineCompare, FailsWhereSomethingCannotBeWritten) {
    const Refusal refused(E_FAIL, std::nullopt);
    document->SetCommError(fdtCEbusy, Bstr(kUnwritable));
    EXPECT_EQ(RefusalOf(document), refused);

    document->Set(VARIANT_FALSE);
    document->AddError(1, Bstr(kUnwritable), nullptr);
    EXPECT_EQ(RefusalOf(document), refused);

    for (const char* text : {"<FDT/>", "<FDT><CompareResult/></FDT>",
                             R"(<FDT><CompareResult statusFlag=""/></FDT>)"}) {
        ASSERT_TRUE(Loads(document, text));
        EXPECT_EQ(RefusalOf(document), refused) << text;
    }
}

}  // namespace
}  // namespace zel
