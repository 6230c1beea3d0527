/*
 * Checks the document that describes a DTM: its identity, its device types and the bus protocols
 * of each type. Protocols are gathered first with AddSuppProtToColl, and the next
 * SetNewDtmDeviceType writes them into the type it adds, behind the required one; InitSuppProtColl
 * empties the collection for the types that follow. The texts are compared with strings built by
 * the helpers and loaded into further documents. Other tests load texts of a peer or a changed
 * template, and check that calls with unusable values leave the document alone.
 */
#include <cmath>
#include <set>

#include "Support.h"

namespace zel {
namespace {

using Information = ComPtr<IXMLDtmInformation>;

// Day 38046 counted from 30 December 1899 is 2004-02-29, which a conversion without the leap day
// would get wrong.
constexpr DATE kLeapDay2004 = 38046;
// The two UUIDs differ only in the last digit of their first group, 8 or 9, so a comparison has to
// look at the whole text.
const std::string kHart = "036D1498-387B-11D4-86E1-00E0987270B9";
const std::string kDpV1 = "036D1499-387B-11D4-86E1-00E0987270B9";

Information NewDocument() {
    return New<IXMLDtmInformation>(&IXMLManager::newXMLDtmInformation);
}

// The type number is always 7 and the subtype is always empty, so the tests can rely on
// deviceTypeId="7" and on a missing subtype.
HRESULT AddType(const Information& document, std::string_view name, const VARIANT& manufacturer,
                const VARIANT& information = Variant()) {
    return document->SetNewDtmDeviceType(VARIANT_FALSE, Bstr(name), "maker"_b, "3"_b, kLeapDay2004,
                                         manufacturer, Variant(7), Variant(), information);
}

void Support(const Information& document, const std::string& uuid, std::string_view name) {
    EXPECT_EQ(Call(document, &IXMLDtmInformation::AddSuppProtToColl, Bstr(uuid), Bstr(name)),
              kSucceeded);
}

// The names go in unescaped and the attributes stand in the order of the document's own output, as
// the result is compared character by character.
std::string Category(const std::string& uuid, const std::string& name, const std::string& type) {
    return "<fdt:BusCategory busCategory=\"" + uuid + "\" busCategoryName=\"" + name +
           "\"><fdt:CommunicationTypeEntry communicationType=\"" + type + "\"/></fdt:BusCategory>";
}

TEST(Information, TravelsToASecondDocument) {
    const auto sender = NewDocument();
    sender->Set(Bstr(kAwkward), "2.1"_b, kLeapDay2004);
    ASSERT_EQ(AddType(sender, "first", Variant(17), Variant("about")), S_OK);
    // VT_ERROR with DISP_E_PARAMNOTFOUND is how COM passes an optional argument that was left out.
    // It must drop manufacturerId, not write the error code as a number.
    ASSERT_EQ(AddType(sender, "second", Variant(VT_ERROR, DISP_E_PARAMNOTFOUND)), S_OK);
    const std::string text = XmlOf(sender);
    // Set takes no vendor: the document writes "Zel" for the DTM itself, while a device type gets
    // the vendor given in its call.
    EXPECT_THAT(text,
                HasSubstr(R"(<FDTVersion major="1" minor="2"/><fdt:VersionInformation name=")" +
                          std::string(kAwkwardInXml) +
                          R"(" vendor="Zel" version="2.1" date="2004-02-29"/><DtmDeviceTypes>)"
                          R"(<fdt:DtmDeviceType manufacturerId="17" deviceTypeId="7")"
                          R"( deviceTypeInformation="about"><fdt:VersionInformation name="first")"
                          R"( vendor="maker" version="3" date="2004-02-29"/>)"));
    EXPECT_THAT(text, HasSubstr(R"(<fdt:DtmDeviceType deviceTypeId="7">)"
                                R"(<fdt:VersionInformation name="second")"));

    const auto receiver = NewDocument();
    ASSERT_TRUE(Loads(receiver, text));
    EXPECT_EQ(XmlOf(receiver), text);
    Variant manufacturer, type, subtype;
    // Both types have the number 7, but only the first has a manufacturer, so the 17 shows that
    // the first type answers. The subtype was never written and comes back empty.
    ASSERT_EQ(receiver->GetDtmDeviceTypeIDs(manufacturer.put(), type.put(), subtype.put()), S_OK);
    EXPECT_EQ(com::ToLong(manufacturer), 17);
    EXPECT_EQ(com::ToLong(type), 7);
    EXPECT_EQ(subtype.vt, VT_EMPTY);
}

TEST(Information, SupportedProtocolsFollowTheRequiredOne) {
    const auto document = NewDocument();
    Support(document, kHart, "old name");
    Support(document, kDpV1, "DP");
    // The same UUID is added a second time under another name. It gets its own place in the
    // collection, and the later name then applies to both entries.
    Support(document, kHart, "HART");
    ASSERT_EQ(AddType(document, "with", Variant()), S_OK);
    ComPtr<_Collection> protocols;
    // The collection is fetched before InitSuppProtColl, to show at the end of the test that a
    // caller's collection keeps its items when the document starts a new one.
    ASSERT_EQ(document->GetSuppProtColl(protocols.put()), S_OK);
    EXPECT_EQ(Call(document, &IXMLDtmInformation::InitSuppProtColl), kSucceeded);
    ASSERT_EQ(AddType(document, "without", Variant()), S_OK);

    const std::string own = Category("e0c4ef38-1cb7-4e15-8b6f-f4cd5e290f2d", "Zelcom", "required");
    const std::string hart = Category(kHart, "HART", "supported");
    const std::string text = XmlOf(document);
    // The order is the required protocol, then the supported ones as they were added: HART, DP and
    // HART again. "old name" is gone from both HART entries.
    EXPECT_THAT(text, HasSubstr(own + hart + Category(kDpV1, "DP", "supported") + hart + "</"));
    EXPECT_THAT(text, HasSubstr(own + "</fdt:BusCategories></fdt:DtmDeviceType></DtmDeviceTypes>"));
    EXPECT_TRUE(Loads(NewDocument(), text));

    // The key is the position as text, counted from 1, so "2" finds the UUID that was added
    // second.
    Variant key("2"), item;
    ASSERT_EQ(protocols->Item(&key, item.put()), S_OK);
    EXPECT_EQ(com::ToText(item), kDpV1);
}

std::string InformationText(const std::string& identity, const std::string& types) {
    return R"(<FDT xmlns="x-schema:DTMInformationSchema.xml")"
           R"( xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><DtmInfo><FDTVersion major="1")"
           R"( minor="2"/><fdt:VersionInformation )" +
           identity + "/><DtmDeviceTypes>" + types + "</DtmDeviceTypes></DtmInfo></FDT>";
}

std::string DeviceType(const std::string& name) {
    return R"(<fdt:DtmDeviceType><?peer note?><fdt:VersionInformation name=")" + name +
           R"("/></fdt:DtmDeviceType>)";
}

TEST(Information, APeerTextKeepsItsIdentityAndItsDeviceTypes) {
    const auto document = NewDocument();
    const std::string peer = InformationText(R"(name="peer")", DeviceType("A") + DeviceType("B"));
    ASSERT_TRUE(Loads(document, peer));
    // Only the vendor is written anew.
    EXPECT_EQ(XmlOf(document),
              InformationText(R"(name="peer" vendor="Zel")", DeviceType("A") + DeviceType("B")));

    // The types of a loaded text are real ones, not a pattern: the new type goes behind A and B
    // and takes the place of neither.
    Support(document, kHart, "HART");
    ASSERT_EQ(AddType(document, "C", Variant()), S_OK);
    const std::string text = XmlOf(document);
    EXPECT_THAT(text, HasSubstr(DeviceType("A") + DeviceType("B") +
                                R"(<fdt:DtmDeviceType deviceTypeId="7"><fdt:VersionInformation)"
                                R"( name="C" vendor="maker" version="3" date="2004-02-29"/>)"));
    EXPECT_THAT(text, HasSubstr(Category(kHart, "HART", "supported") + "</fdt:BusCategories>"));
    // The peer's identity had neither version nor date, so Set has to add these attributes as well
    // as change the name.
    ASSERT_EQ(document->Set("dtm"_b, "2"_b, kLeapDay2004), S_OK);
    EXPECT_THAT(XmlOf(document),
                HasSubstr(R"(name="dtm" vendor="Zel" version="2" date="2004-02-29"/>)"));
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
}

TEST(Information, InstructionsInTheTemplatesDeviceTypeArePassedOver) {
    // An instruction stands before the element in question at every level, so code that takes the
    // first child instead of the first element would fail here.
    const std::string category = R"(<fdt:BusCategory busCategory="e0c4ef38-1cb7-4e15-8b6f-)"
                                 R"(f4cd5e290f2d"><?i x?><fdt:CommunicationTypeEntry)"
                                 R"( communicationType="required"/></fdt:BusCategory>)";
    const std::string type = R"(<fdt:DtmDeviceType><?i x?><fdt:VersionInformation name=""/>)"
                             R"(<fdt:BusCategories><?i x?>)" +
                             category + "</fdt:BusCategories></fdt:DtmDeviceType>";
    const auto manager =
        NewManagerWithTemplate("DtmInformationTemplate.xml", InformationText(R"(name="")", type));
    const auto document = New<IXMLDtmInformation>(manager, &IXMLManager::newXMLDtmInformation);
    Support(document, kHart, "HART");
    ASSERT_EQ(AddType(document, "C", Variant()), S_OK);
    // The instruction appears in the supported category too, which shows that this one is made as
    // a copy of the template's required category with its values changed.
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(<?i x?><fdt:CommunicationTypeEntry)"
                                           R"( communicationType="supported"/>)"));
}

TEST(Information, TheFirstRequiredCategoryDecides) {
    const std::string supported = Category(kHart, "", "supported");
    const std::pair<std::string, BusCategory> cases[] = {
        {supported + "<fdt:BusCategory/>", bcUnknown},
        {supported + Category(kDpV1, "", "required") + Category(kHart, "", "required"), bcPBDPV1},
        {Category("036d1499387b11d486e100e0987270b9", "", "required"), bcPBDPV1},
    };
    for (const auto& [categories, expected] : cases) {
        const auto document = NewDocument();
        ASSERT_TRUE(Loads(document, R"(<FDT xmlns:fdt="f"><DtmInfo><fdt:VersionInformation/>)" +
                                        categories + "</DtmInfo></FDT>"));
        // The start value is none of the expected answers, so a call that wrote nothing would be
        // noticed.
        BusCategory required = bcFFH1;
        EXPECT_EQ(document->GetReqProtocol(&required), S_OK);
        EXPECT_EQ(required, expected);
    }
}

// A UUID that the table does not know reads as HART; every UUID stays as it is written through the
// calls, which change no category that a text holds.
TEST(Information, ACategoryStaysAsItIsWritten) {
    // The first UUID is unknown; the second is that of HART without hyphens and with blanks around
    // it. Both read as bcHart, but a document that tidied them up would change the peer's text.
    for (const std::string uuid :
         {"12345678-ABCD-4E15-8B6F-F4CD5E290F2D", " 036d1498387b11d486e100e0987270b9 "}) {
        const std::string text = Replaced(XmlOf(NewDocument()), kZelcomUuid, uuid);
        const auto document = NewDocument();
        ASSERT_TRUE(Loads(document, text));
        BusCategory required = bcUnknown;
        EXPECT_EQ(document->GetReqProtocol(&required), S_OK);
        EXPECT_EQ(required, bcHart);
        // These three calls each change something near the category: the protocols, the identity
        // and the list of types. The UUID must come through all of them.
        Support(document, kDpV1, "DP");
        ASSERT_EQ(document->Set("dtm"_b, "2"_b, kLeapDay2004), S_OK);
        ASSERT_EQ(AddType(document, "C", Variant()), S_OK);
        EXPECT_THAT(XmlOf(document), HasSubstr("busCategory=\"" + uuid + "\""));
    }
}

TEST(Information, AFailedCallChangesNothing) {
    const auto document = NewDocument();
    const std::string before = XmlOf(document);
    // The character U+0001 cannot be written in XML 1.0. It sits in the last argument, so
    // everything before it is valid and must still not be written.
    EXPECT_EQ(AddType(document, "name", Variant(), Variant("\x01")), E_FAIL);
    EXPECT_EQ(XmlOf(document), before);
    // The template's device type is still the pattern, and is taken out by the next call.
    ASSERT_EQ(AddType(document, "next", Variant()), S_OK);
    const std::string text = XmlOf(document);
    // The first and the last find give the same position if the tag stands just once. They would
    // also agree if it were missing, which the next check rules out.
    EXPECT_EQ(text.find("<fdt:DtmDeviceType"), text.rfind("<fdt:DtmDeviceType"));
    EXPECT_THAT(text, HasSubstr(R"(name="next")"));

    // A text that does not load leaves the document as it was.
    EXPECT_EQ(Load(document, "<FDT/>"), kFailed);
    EXPECT_EQ(XmlOf(document), text);
}

TEST(Information, RefusesWhatItCouldNotWrite) {
    const auto document = NewDocument();
    ASSERT_EQ(document->Set("dtm"_b, "1"_b, kLeapDay2004), S_OK);
    const std::string before = XmlOf(document);
    // A DATE reaches from the year 100, day -657434, to 9999-12-31, day 2958465. -700000 lies
    // before that span and 2958466 one day behind it.
    for (const DATE date : {std::nan(""), 1e300, -700000.0, 2958466.0}) {
        EXPECT_EQ(document->Set("other"_b, "2"_b, date), E_FAIL) << date;
        EXPECT_EQ(document->SetNewDtmDeviceType(VARIANT_TRUE, "t"_b, "m"_b, "1"_b, date, Variant(),
                                                Variant(), Variant(), Variant()),
                  E_FAIL)
            << date;
    }
    EXPECT_EQ(document->Set(Bstr(kUnwritable), "2"_b, kLeapDay2004), E_FAIL);
    EXPECT_EQ(document->Set("n"_b, LoneSurrogate(), kLeapDay2004), E_FAIL);
    // The collection is no part of the text yet, so comparing texts cannot show whether a refused
    // protocol was kept. Only the type added at the end would bring it to light.
    EXPECT_EQ(Call(document, &IXMLDtmInformation::AddSuppProtToColl, "no uuid"_b, "n"_b), kFailed);
    EXPECT_EQ(
        Call(document, &IXMLDtmInformation::AddSuppProtToColl, Bstr(kHart), Bstr(kUnwritable)),
        kFailed);
    EXPECT_EQ(XmlOf(document), before);
    ASSERT_EQ(AddType(document, "plain", Variant()), S_OK);
    EXPECT_THAT(XmlOf(document), Not(HasSubstr("no uuid")));
}

// A peer's identity without a version or a date, on a root near the attributes that a reader takes:
// Set writes both, or fails where GetXML could not.
TEST(Information, SetIsJudgedWhereItsValuesWouldStand) {
    // The set keeps each answer once, whatever the number of rounds that gave it.
    std::set<HRESULT> answers;
    // The declarations stand on the root but are in force where Set adds its version and date, so
    // each of them brings the identity element nearer to the limit. The vendor is already there,
    // as a load would otherwise add it.
    for (int count = 990; count <= 996; ++count) {
        std::string declarations;
        for (int n = 0; n < count; ++n) declarations += " xmlns:n" + std::to_string(n) + "=\"u\"";
        const std::string text = R"(<FDT xmlns="x-schema:DTMInformationSchema.xml")"
                                 R"( xmlns:fdt="x-schema:FDTDataTypesSchema.xml")" +
                                 declarations +
                                 R"(><DtmInfo><FDTVersion major="1" minor="2"/>)"
                                 R"(<fdt:VersionInformation name="x" vendor="x"/>)"
                                 R"(<DtmDeviceTypes/></DtmInfo></FDT>)";
        const auto document = NewDocument();
        ASSERT_TRUE(Loads(document, text));
        const std::string before = XmlOf(document);
        const HRESULT set = document->Set("dtm"_b, "1"_b, kLeapDay2004);
        answers.insert(set);
        if (set == S_OK) {
            EXPECT_TRUE(Loads(NewDocument(), XmlOf(document))) << count;
        } else {
            EXPECT_EQ(set, E_FAIL);
            EXPECT_EQ(XmlOf(document), before) << count;
        }
    }
    // Both answers must occur, so the counts have to lie on either side of the limit. If that
    // limit changes, the range of the loop has to move with it.
    EXPECT_EQ(answers, (std::set<HRESULT>{S_OK, E_FAIL}));
}

}  // namespace
}  // namespace zel
