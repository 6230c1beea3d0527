#include "Content.h"

namespace zel {
namespace {

class AuditTrail : public testing::Test {
protected:
    static ComPtr<IXMLDtmAuditTrail> NewDocument() {
        return New<IXMLDtmAuditTrail>(&IXMLManager::newXMLDtmAuditTrail);
    }

    void ExpectOnly(const std::string& event) {
        EXPECT_EQ(ContentOf(document), "<AuditTrailEvent>" + event + "</AuditTrailEvent>");
        EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
    }

    ComPtr<IXMLDtmAuditTrail> document = NewDocument();
};

TEST_F(AuditTrail, EachEventReplacesTheOneBefore) {
    ASSERT_EQ(document->FunctionEvent(Bstr(kAwkward)), S_OK);
    ExpectOnly(R"(<AuditTrailFunctionEvent fdt:display=")" + std::string(kAwkwardInXml) + R"("/>)");

    ASSERT_EQ(document->VariableEvent("Tag"_b, nullptr, "new"_b), S_OK);
    ExpectOnly(R"(<AuditTrailVariableEvent fdt:name="Tag">)"
               R"(<ChangedFrom><AuditTrailVariable fdt:display=""/></ChangedFrom>)"
               R"(<ChangedTo><AuditTrailVariable fdt:display="new"/></ChangedTo>)"
               R"(</AuditTrailVariableEvent>)");

    ASSERT_EQ(document->VariableEvent2("Tag"_b, "Name"_b, "old"_b, "new"_b, "any text"_b), S_OK);
    ExpectOnly(R"(<AuditTrailVariableEvent fdt:name="Tag" fdt:descriptor="Name">)"
               R"(<ChangedFrom><AuditTrailVariable fdt:display="old"/></ChangedFrom>)"
               R"(<ChangedTo><AuditTrailVariable fdt:display="new" fdt:statusFlag="any text"/>)"
               R"(</ChangedTo></AuditTrailVariableEvent>)");

    ASSERT_EQ(document->DeviceStatusEvent(fdtStatusWarning, -1, "Hot"_b, "Too hot"_b), S_OK);
    ExpectOnly(R"(<AuditTrailDeviceStatusEvent fdt:statusflag="warning">)"
               R"(<fdt:StatusInformation readAccess="1" writeAccess="0">)"
               R"(<fdt:EnumeratorEntry index="-1" name="Hot" description="Too hot"/>)"
               R"(</fdt:StatusInformation></AuditTrailDeviceStatusEvent>)");
}

TEST_F(AuditTrail, EmptiesTheContainerOfALoadedTextAndFailsWithoutOne) {
    constexpr std::string_view kRoot =
        R"(<FDT xmlns="x-schema:DTMAuditTrailSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)";
    ASSERT_TRUE(
        Loads(document, std::string(kRoot) +
                            R"(<AuditTrailEvent><!--c--><AuditTrailFunctionEvent fdt:display="e"/>)"
                            "<?p?></AuditTrailEvent></FDT>"));
    ASSERT_EQ(document->FunctionEvent("f"_b), S_OK);
    EXPECT_EQ(ContentOf(document),
              R"(<AuditTrailEvent><AuditTrailFunctionEvent fdt:display="f"/></AuditTrailEvent>)");

    // Without a meaning for "fdt", the event could not be read again.
    const std::string bare = "<FDT><AuditTrailEvent><b/></AuditTrailEvent></FDT>";
    ASSERT_TRUE(Loads(document, bare));
    EXPECT_EQ(document->FunctionEvent("f"_b), E_FAIL);
    EXPECT_EQ(XmlOf(document), bare);

    ASSERT_TRUE(Loads(document, "<FDT/>"));
    EXPECT_EQ(document->FunctionEvent("f"_b), E_FAIL);
    EXPECT_EQ(Load(document, "<FDT>"), kFailed);
}

TEST_F(AuditTrail, ATextThatXmlCannotHoldIsAComErrorAndKeepsTheEventBefore) {
    ASSERT_EQ(document->FunctionEvent("f"_b), S_OK);
    const std::string before = XmlOf(document);
    EXPECT_THAT(ThrownBy([&] { document->VariableEvent("Tag"_b, "old"_b, Bstr(kUnwritable)); }),
                IsComError());
    EXPECT_THAT(ThrownBy([&] { document->FunctionEvent(LoneSurrogate()); }), IsComError());
    EXPECT_THAT(
        ThrownBy([&] { document->VariableEvent2("T"_b, "D"_b, "o"_b, "n"_b, Bstr(kUnwritable)); }),
        IsComError());
    EXPECT_THAT(
        ThrownBy([&] { document->DeviceStatusEvent(fdtStatusOk, 1, "e"_b, Bstr(kUnwritable)); }),
        IsComError());
    EXPECT_EQ(XmlOf(document), before);
}

}  // namespace
}  // namespace zel
