/*
 * Checks the parameter document of a DTM: tag, address, channel references, exported variables and
 * device type, between the calls and the XML text. Fill puts a state into a document, XmlOf
 * renders it, a second document loads it, and InitOf and TextsOf read it back. SetInit comes
 * before SetExportedVariable, because it starts the variables anew. DataSet and WithVariables
 * write texts by hand that name no schema, so that the document's own checks show. The
 * UserDefinedBus tests set variables whose names, such as Vfd[3].Tag, choose an element of the bus
 * information to take the value.
 */
#include <array>
#include <cmath>
#include <limits>

#include "Support.h"

namespace zel {
namespace {

using Parameters = ComPtr<IXMLDtmParameter>;
using testing::ElementsAre;

// The defaults make a real number without unit or range, so a test names only what it is about.
// The order of the fields matters: designated initializers have to follow it, and some tests give
// the first three by position.
struct Variable {
    std::string name = "v";
    DataStorageType type = DataReal;
    Variant value = Variant(1.5);
    std::string unit = {};
    Variant min = {};
    Variant max = {};
};

Parameters NewDocument() {
    return New<IXMLDtmParameter>(&IXMLManager::newXMLDtmParameter);
}

// A data set without schemas, from the content of its DtmDevice.
std::string DataSet(const std::string& device) {
    return R"(<FDT xmlns:fdt="f" fdt:storageState="" fdt:dataSetState=""><DtmDevice fdt:tag="">)" +
           device + "</DtmDevice></FDT>";
}

// The default bus gives the address 12, which lets the data set load. The UserDefinedBus tests put
// their own elements in its place.
std::string WithVariables(const std::string& variables,
                          const std::string& bus = R"(<MasterSlaveBus busAddress="12"/>)") {
    return DataSet("<BusInformation>" + bus + "</BusInformation><ExportedVariables>" +
                   "<fdt:DtmVariables>" + variables + "</fdt:DtmVariables></ExportedVariables>");
}

// Returns void because ASSERT_EQ needs it. A failure leaves this function only, and the calling
// test goes on. Since SetInit drops the variables of an earlier call, Fill can be used again on
// the same document and gives the same text.
void Fill(const Parameters& document, const std::vector<Variable>& variables,
          const std::vector<std::optional<std::string>>& channels = {}) {
    // The third argument ends up in fdt:dataSetState and the fourth in fdt:storageState. The array
    // is a temporary that lives until the whole call is over. With no channels it is empty, and
    // then no ChannelReferences element is written.
    ASSERT_EQ(document->SetInit(Bstr(kAwkward), 5, "valid"_b, "stored"_b,
                                SafeArray::OfTexts(channels).address()),
              S_OK);
    for (const Variable& v : variables) {
        // The fixed 3 is the index that an enumeration is written with, and the 7 is the index of
        // the unit; the expected texts below contain both.
        ASSERT_EQ(document->SetExportedVariable(Bstr(v.name), "d"_b, "shown"_b, v.value, 3, v.type,
                                                Bstr(v.unit), 7, "low"_b, v.min, "high"_b, v.max, 1,
                                                VARIANT_TRUE, "good"_b),
                  S_OK);
    }
}

std::string XmlWith(const std::vector<Variable>& variables) {
    const auto document = NewDocument();
    Fill(document, variables);
    std::string text = XmlOf(document);
    // Each text that a test builds on is first loaded by a fresh document, so a rendering that the
    // schemas refuse is reported here and not as a puzzling failure later.
    EXPECT_TRUE(Loads(NewDocument(), text));
    return text;
}

// The third value is the number of exported variables. Tests use it to see that a refused call
// left no variable behind.
std::tuple<std::string, LONG, LONG> InitOf(const Parameters& document) {
    Bstr tag;
    LONG address = 0, count = 0;
    EXPECT_EQ(document->GetInit(tag.put(), &address, &count), S_OK);
    return {tag.text(), address, count};
}

// The texts are name, descriptor, value, unit, low and high limit, and the last text that was set.
// A position outside the list makes the call throw, so no result reaches the comparison.
std::vector<std::string> TextsOf(const Parameters& document, LONG position) {
    std::array<Bstr, 7> out;
    EXPECT_EQ(document->GetExportedVariable(position, out[0].put(), out[1].put(), out[2].put(),
                                            out[3].put(), out[4].put(), out[5].put(), out[6].put()),
              S_OK);
    std::vector<std::string> texts;
    for (const Bstr& text : out) texts.push_back(text.text());
    return texts;
}

// Fill passes 1 and VARIANT_TRUE for the two accesses. VARIANT_TRUE is -1, so the two arguments
// differ, and one access is written as 1 and the other as 0.
const std::string kValue = R"(<fdt:Value writeAccess="1" readAccess="0">)";
const std::string kNumber = kValue + R"(<fdt:Variant dataType="float">)"
                                     R"(<fdt:NumberData number="1.5"/></fdt:Variant></fdt:Value>)";
// The form for a value that has no typed one. It serves as the expected output and also as a valid
// peer value for hand-written texts.
const std::string kShown = kValue + R"(<fdt:Display string="shown"/></fdt:Value>)";
const Variable kComplete = {.unit = "°C", .min = Variant(0), .max = Variant(2.5)};

TEST(DtmParameter, EachKindOfVariableTravelsToASecondDocument) {
    const std::string awkward(kAwkward);
    // The content is all that stands inside the variable's element, and read is what
    // GetExportedVariable gives for the value after a load. A limit that is a number becomes
    // NumberData, while a text becomes a reference to a channel. An enumeration writes the index
    // with the shown text but reads as the index, 3. The last three rows have no typed form,
    // because of their type, an empty value or NaN, and fall back to the shown text.
    const struct {
        Variable variable;
        std::string content;
        std::string read;
    } cases[] = {
        {kComplete,
         kNumber +
             R"(<fdt:Unit><fdt:EnumeratorVariable><fdt:Variable><fdt:EnumeratorEntry)"
             R"( index="7" name="°C"/></fdt:Variable></fdt:EnumeratorVariable></fdt:Unit>)"
             R"(<fdt:Ranges><fdt:LowerRange><fdt:NumberData number="0"/></fdt:LowerRange>)"
             R"(<fdt:UpperRange><fdt:NumberData number="2.5"/></fdt:UpperRange></fdt:Ranges>)",
         "1.5"},
        {{.max = Variant("URV")},
         kNumber + R"(<fdt:Ranges><fdt:UpperRange><fdt:ChannelReference idref="URV"/>)"
                   R"(</fdt:UpperRange></fdt:Ranges>)",
         "1.5"},
        {{awkward, DataChar6, Variant(kAwkward)},
         kValue + R"(<fdt:Variant dataType="ascii"><fdt:StringData string=")" +
             std::string(kAwkwardInXml) + R"("/></fdt:Variant></fdt:Value>)",
         awkward},
        {{.type = dtEnumeration},
         kValue + R"(<fdt:Variant dataType="enumerator"><fdt:EnumeratorVariable><fdt:Variable>)"
                  R"(<fdt:EnumeratorEntry index="3" name="shown"/></fdt:Variable>)"
                  R"(</fdt:EnumeratorVariable></fdt:Variant></fdt:Value>)",
         "3"},
        {{.type = DataDate1}, kShown, "shown"},
        {{.value = Variant()}, kShown, "shown"},
        {{.value = Variant(std::numeric_limits<float>::quiet_NaN())}, kShown, "shown"},
    };
    for (const auto& row : cases) {
        const std::string text = XmlWith({row.variable});
        // The start and the end tag are part of the search, so an extra Unit or LowerRange element
        // would break the match.
        EXPECT_THAT(text, HasSubstr(R"(descriptor="d">)" + row.content + "</fdt:DtmVariable>"));

        const auto receiver = NewDocument();
        ASSERT_TRUE(Loads(receiver, text));
        EXPECT_EQ(InitOf(receiver), std::tuple(awkward, 5, 1));
        // The unit, the limits and the last text come back empty after a load, even for the first
        // row, whose XML has a unit and both ranges.
        EXPECT_THAT(TextsOf(receiver, 0),
                    ElementsAre(row.variable.name, "d", row.read, "", "", "", ""));
    }
}

TEST(DtmParameter, GivesBackWhatWasSet) {
    const auto document = NewDocument();
    Fill(document, {{}, kComplete});
    // Read from the document that was filled, without a trip through XML, all seven texts are
    // there.
    EXPECT_THAT(TextsOf(document, 1), ElementsAre("v", "d", "shown", "°C", "low", "high", "good"));
    // With two variables the positions are 0 and 1, so these are the nearest ones outside on
    // either side.
    for (const LONG outside : {-1, 2}) {
        EXPECT_EQ(ThrownBy([&] { TextsOf(document, outside); }),
                  "GENERIC EXCEPTION : CXMLDtmParameter::GetExportedVariable...  ");
    }
    // An array of bytes is no list of texts. The tag, the address 5 and both variables are still
    // there afterwards, so the array is judged before anything is replaced.
    EXPECT_EQ(document->SetInit(nullptr, 1, nullptr, nullptr, SafeArray(VT_UI1, 2).address()),
              E_FAIL);
    EXPECT_EQ(InitOf(document), std::tuple(kAwkward, 5, 2));

    // The schema gives the manufacturer a 32-bit integer.
    const std::string before = XmlOf(document);
    // Hexadecimal 0x11 would be 17, but only the decimal spelling is taken, as the accepted call
    // with 17 shows.
    EXPECT_EQ(document->SetDtmDeviceTypeIDs(Variant("0x11"), Variant(), Variant("a")), E_FAIL);
    EXPECT_EQ(XmlOf(document), before);
    // An empty variant leaves its attribute out: the expected tag has nothing between
    // manufacturerId and subDeviceType.
    ASSERT_EQ(document->SetDtmDeviceTypeIDs(Variant("17"), Variant(), Variant("a")), S_OK);
    EXPECT_THAT(XmlOf(document),
                HasSubstr(R"(<fdt:DtmDeviceType manufacturerId="17" subDeviceType="a">)"));
    Variant manufacturer, type, subtype;
    ASSERT_EQ(document->GetDtmDeviceTypeIDs(manufacturer.put(), type.put(), subtype.put()), S_OK);
    EXPECT_EQ(com::ToText(manufacturer), "17");
    BusCategory category = bcUnknown;
    EXPECT_EQ(document->GetProtocol(&category), S_OK);
    EXPECT_EQ(category, bcZelCOM);
}

// The schema takes a UUID with blanks around it and its hyphens anywhere or nowhere. One that the
// table does not know reads as HART. Each stays as it is written through the calls.
TEST(DtmParameter, ABusCategoryIsReadByTheDigitsOfItsUuid) {
    const std::pair<std::string, BusCategory> cases[] = {
        {" 036D1499387B11D486E100E0987270B9 ", bcPBDPV1},
        {"12345678-ABCD-4E15-8B6F-F4CD5E290F2D", bcHart},
    };
    for (const auto& [uuid, read] : cases) {
        // The starting text is a new document's own rendering with just the UUID exchanged, so
        // whatever differs in the answer comes from the UUID.
        const std::string text = Replaced(XmlOf(NewDocument()), kZelcomUuid, uuid);
        const auto document = NewDocument();
        ASSERT_TRUE(Loads(document, text));
        BusCategory category = bcUnknown;
        EXPECT_EQ(document->GetProtocol(&category), S_OK);
        EXPECT_EQ(category, read);
        EXPECT_EQ(XmlOf(document), text);
        // Both calls write other parts of the same document. The UUID has to survive them with its
        // blanks and its missing hyphens.
        Fill(document, {kComplete});
        ASSERT_EQ(document->SetDtmDeviceTypeIDs(Variant(1), Variant(2), Variant()), S_OK);
        EXPECT_THAT(XmlOf(document), HasSubstr("busCategory=\"" + uuid + "\""));
    }
}

TEST(DtmParameter, ARenderingOwesNothingToAnEarlierOneOrToALoadedOne) {
    const auto document = NewDocument();
    const auto render = [&] {
        Fill(document, {kComplete, {.type = DataDate1}}, {"a", "b"});
        return XmlOf(document);
    };
    const std::string text = render();
    EXPECT_THAT(text, HasSubstr(R"(fdt:storageState="stored" fdt:dataSetState="valid")"));
    EXPECT_THAT(text, HasSubstr(R"(<fdt:ChannelReferences><fdt:ChannelReference idref="a"/>)"
                                R"(<fdt:ChannelReference idref="b"/></fdt:ChannelReferences>)"));
    // Rendering must not change the document: a second call gives the same text.
    EXPECT_EQ(XmlOf(document), text);

    Fill(document, {{"Vfd[3].Ref", dtUi4, Variant(9)}});
    // Vfd[3].Ref changes the bus information and not just the list of variables. The inequality
    // proves that the change was there, and the next line that a new Fill takes it back.
    EXPECT_NE(XmlOf(document), text);
    EXPECT_EQ(render(), text);

    const std::string bare = XmlWith({});
    EXPECT_THAT(bare, Not(HasSubstr("ChannelReferences")));
    EXPECT_THAT(bare, Not(HasSubstr("ExportedVariables")));
    // The loaded texts have everything, neither references nor variables, and a variable with
    // nothing but a shown text. What they lack has to be made again, and what they have must not
    // shine through.
    for (const std::string& loaded : {text, bare, XmlWith({{.type = DataDate1}})}) {
        ASSERT_TRUE(Loads(document, loaded));
        EXPECT_EQ(render(), text);
    }
}

TEST(DtmParameter, LoadedVariablesAreRenderedAgain) {
    const auto document = NewDocument();
    Fill(document, {{},
                    {.type = dtEnumeration},
                    {.type = DataDate1},
                    {"VCRStatic[2].FmsFeaturesSupported", dtBinhex, Variant::OfBytes({{1, 255}})}});
    const std::string text = XmlOf(document);
    // Each byte becomes two hexadecimal digits, 1 giving 01 and 255 giving ff. Setting the value
    // also marks the element as writable.
    EXPECT_THAT(text, HasSubstr(R"(<FmsFeaturesSupported bits="01ff" writeAccess="1"/>)"));
    ASSERT_TRUE(Loads(document, text));
    EXPECT_EQ(XmlOf(document), text);

    // The children of the list are taken as variables whatever they are called, and an absent
    // descriptor reads as an empty text. The second load takes the document's own rendering, which
    // has to carry the same answers.
    ASSERT_TRUE(Loads(document, WithVariables(R"(<V name="n"><fdt:Value><fdt:Display string="s"/>
                                                 </fdt:Value></V>)")));
    ASSERT_TRUE(Loads(document, XmlOf(document)));
    EXPECT_THAT(TextsOf(document, 0), ElementsAre("n", "", "s", "", "", "", ""));
}

TEST(DtmParameter, TheSchemasRefuseADamagedText) {
    const std::string text = XmlWith({kComplete});
    // One damage of each kind: an address in letters, a decimal comma, a required name gone, an
    // element that the schema does not know, and a required value gone.
    const std::pair<std::string, std::string> damages[] = {
        {R"(slaveAddress="5")", R"(slaveAddress="five")"},
        {R"(number="1.5")", R"(number="1,5")"},
        {R"( name="v")", ""},
        {"<SlaveAddress ", "<Address "},
        {R"(<FmsVfdId value="0")", "<FmsVfdId"},
    };
    for (const auto& [sound, damaged] : damages) {
        // Here replace works on a temporary and returns a reference to it, so the result has to be
        // copied into a string of its own. Each sound text must occur in the rendering, or find
        // gives npos and replace throws.
        const std::string copy = std::string(text).replace(text.find(sound), sound.size(), damaged);
        EXPECT_EQ(Load(NewDocument(), copy), kFailedUntouched) << sound;
    }
}

// Gives the result back instead of asserting it, so that refusals can be tested. The type is
// always DataReal and the shown text always the same; only name, unit, value and lower limit vary.
HRESULT SetVariable(const Parameters& document, BSTR name, BSTR unit, const VARIANT& value,
                    const VARIANT& min = Variant()) {
    return document->SetExportedVariable(name, "d"_b, "shown"_b, value, 0, DataReal, unit, 0,
                                         "low"_b, min, "high"_b, Variant(), VARIANT_TRUE,
                                         VARIANT_TRUE, "good"_b);
}

TEST(DtmParameter, AVariableIsAddedAfterThePeersAsTheTemplateHasIt) {
    // A peer's first variable, with no unit and no range, is no pattern for the next.
    std::string peer = XmlWith({{.name = "p", .type = DataDate1}});
    // Taking the access attributes away makes the peer's variable differ from the template's. If
    // it were copied as a pattern, the new variable would lack them too, along with its unit and
    // range.
    peer.replace(peer.find(kValue), kValue.size(), "<fdt:Value>");
    const auto document = NewDocument();
    ASSERT_TRUE(Loads(document, peer));
    ASSERT_EQ(SetVariable(document, "v"_b, "°C"_b, Variant(1.5), Variant(0)), S_OK);
    const std::string text = XmlOf(document);
    EXPECT_THAT(text, HasSubstr(R"(<fdt:DtmVariable name="p" descriptor="d"><fdt:Value>)"
                                R"(<fdt:Display string="shown"/></fdt:Value></fdt:DtmVariable>)"
                                R"(<fdt:DtmVariable name="v" descriptor="d">)"));
    EXPECT_THAT(text, HasSubstr(R"(name="°C"/></fdt:Variable></fdt:EnumeratorVariable></fdt:Unit>)"
                                R"(<fdt:Ranges><fdt:LowerRange><fdt:NumberData number="0"/>)"));
    EXPECT_TRUE(Loads(NewDocument(), text));
}

TEST(DtmParameter, CommentsAndInstructionsStayWhereTheyAre) {
    std::string text = XmlWith({kComplete, {.name = "w"}});
    // The search text is also the start of the fdt:DtmVariables tag, so these two land in front of
    // the list itself. The comment w, by contrast, lands between two variables.
    text.insert(text.find("<fdt:DtmVariable"), "<?peer v?><!--variables-->");
    text.insert(text.find(R"(<fdt:DtmVariable name="w")"), "<!--w-->");
    const auto sender = NewDocument();
    Fill(sender, {}, {"a", "b"});
    std::string channels = XmlOf(sender);
    // The blank at the end matters: it skips the fdt:ChannelReferences tag, so the instruction
    // lands inside the list, before its first reference.
    channels.insert(channels.find("<fdt:ChannelReference "), "<?peer c?>");
    channels.insert(channels.find(R"(<fdt:ChannelReference idref="b")"), "<!--b-->");
    for (const std::string& peer : {text, channels}) {
        const auto document = NewDocument();
        ASSERT_TRUE(Loads(document, peer));
        EXPECT_EQ(XmlOf(document), peer);
    }

    const auto document = NewDocument();
    ASSERT_TRUE(Loads(document, text));
    ASSERT_EQ(SetVariable(document, "x"_b, ""_b, Variant(2)), S_OK);
    const std::string added = XmlOf(document);
    const std::size_t end = text.find("</fdt:DtmVariables>");
    // Everything before the end of the list is compared character by character, so the addition
    // may only stand behind the variables and comments that were loaded.
    EXPECT_EQ(added.substr(0, end), text.substr(0, end));
    EXPECT_TRUE(Loads(NewDocument(), added));

    // Channel references that are set anew take the places of those that stand.
    ASSERT_TRUE(Loads(document, channels));
    // Three references for two places: c takes the place of a, d that of b, and e is added at the
    // end. The instruction and the comment keep their positions between them.
    auto references = SafeArray::OfTexts({"c", "d", "e"});
    ASSERT_EQ(document->SetInit("t"_b, 1, "s"_b, "s"_b, references.address()), S_OK);
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(<fdt:ChannelReferences><?peer c?>)"
                                           R"(<fdt:ChannelReference idref="c"/><!--b-->)"
                                           R"(<fdt:ChannelReference idref="d"/>)"
                                           R"(<fdt:ChannelReference idref="e"/>)"
                                           R"(</fdt:ChannelReferences>)"));
}

std::string Renamed(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so it ends even if the new text contains the
    // old one.
    for (std::size_t at = text.find(from); at != text.npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The document finds its names as it writes them.
TEST(DtmParameter, ATextWithOtherPrefixesIsRefusedWithTheReason) {
    // The Vfd variable fills an element with the prefix fftypes, so that both prefixes are in real
    // use.
    const std::string text = XmlWith({kComplete, {"Vfd[1].Tag", DataChar6, Variant("t")}});
    const std::string renamings[][2] = {{"fdt", "f"}, {"fftypes", "ff"}};
    for (const auto& [from, to] : renamings) {
        // The inner call renames the uses, such as fdt: to f:, and misses the declaration, where
        // the colon stands before the prefix. The outer call renames that one, so the text stays
        // well-formed and only its prefixes are unusual.
        const std::string renamed = Renamed(Renamed(text, from + ":", to + ":"),
                                            "xmlns:" + from + "=", "xmlns:" + to + "=");
        ASSERT_NE(renamed, text);
        const auto document = NewDocument();
        EXPECT_EQ(Load(document, renamed), kFailedUntouched) << to;
        EXPECT_THAT(ErrorOf(document), HasSubstr("writes " + to + ":")) << to;
    }
}

TEST(DtmParameter, ADeviceWithoutAnAddressIsRefusedWithTheReason) {
    std::string text = XmlWith({});
    const std::size_t from = text.find("<BusInformation>");
    const std::size_t to =
        text.find("</BusInformation>") + std::string_view("</BusInformation>").size();
    // The element stays but has no child. Any bus in it, even an empty UserDefinedBus as in the
    // next test, makes the data set load with the address 0.
    text.replace(from, to - from, "<BusInformation/>");
    const auto document = NewDocument();
    EXPECT_EQ(Load(document, text), kFailedUntouched);
    EXPECT_THAT(ErrorOf(document), HasSubstr("no address"));
}

// What a data set lacks reads as nothing: no tag and the address 0. SetInit writes its values
// where the schemas let them stand, binding the prefix that the text leaves unbound there.
TEST(DtmParameter, WhatADataSetLacksReadsAsNothingAndSetInitWritesIt) {
    const std::string bus = "<UserDefinedBus/>";
    // The document's own text, without its address and with a plain tag, so that this case still
    // names the schemas. The other two name none, and the last does not even bind fdt, though its
    // attributes need that prefix.
    const std::string withSchemas =
        Replaced(Replaced(XmlWith({}), R"(<SlaveAddress slaveAddress="5"/>)", ""),
                 "fdt:tag=\"" + std::string(kAwkwardInXml) + "\"", R"(fdt:tag="peer")");
    const std::pair<std::string, std::string> cases[] = {
        {withSchemas, "peer"},
        {DataSet("<BusInformation>" + bus + "</BusInformation>"), ""},
        {"<FDT><DtmDevice><BusInformation><SlaveAddress/></BusInformation></DtmDevice></FDT>", ""},
    };
    for (const auto& [text, tag] : cases) {
        const auto document = NewDocument();
        Fill(document, {{}});
        // The 77 and the variable from Fill must be gone after the load: the text gives no address
        // and no variables, so both numbers have to be 0.
        ASSERT_EQ(document->SetInit("earlier"_b, 77, "v"_b, "s"_b, nullptr), S_OK);
        ASSERT_TRUE(Loads(document, text));
        EXPECT_EQ(InitOf(document), std::tuple(tag, 0, 0)) << text;
        EXPECT_EQ(XmlOf(document), text);

        ASSERT_EQ(document->SetInit("t"_b, 77, "valid"_b, "stored"_b, nullptr), S_OK);
        const std::string written = XmlOf(document);
        EXPECT_THAT(written, HasSubstr(R"(fdt:storageState="stored")"));
        EXPECT_THAT(written, HasSubstr(R"(fdt:dataSetState="valid")"));
        const auto fresh = NewDocument();
        ASSERT_TRUE(Loads(fresh, written));
        EXPECT_EQ(InitOf(fresh), std::tuple("t", 77, 0)) << written;
    }
}

TEST(DtmParameter, AnAddressThatIsNoNumberRefusesTheText) {
    const auto document = NewDocument();
    Fill(document, {{}});
    const auto init = InitOf(document);
    const std::string before = XmlOf(document);
    // The first is 2 to the power of 32, which would become the address 0 if it were cut to 32
    // bits. The fourth begins with a valid number, so reading only as far as the digits go is not
    // enough.
    for (const char* address : {"4294967296", "abc", "", "12abc", "2.5"}) {
        const std::string text = DataSet(R"(<BusInformation><SlaveAddress slaveAddress=")" +
                                         std::string(address) + R"("/></BusInformation>)");
        EXPECT_EQ(Load(document, text), kFailedUntouched) << address;
        EXPECT_THAT(ErrorOf(document), HasSubstr("is no 32-bit integer"));
        EXPECT_EQ(InitOf(document), init);
        EXPECT_EQ(XmlOf(document), before);
    }
    // A plus sign and blanks are allowed, and a busAddress counts as the address just as a
    // slaveAddress does. The number is 12, and the spelling stays.
    const std::string blanks =
        DataSet(R"(<BusInformation><MasterSlaveBus busAddress=" +12 "/></BusInformation>)");
    ASSERT_TRUE(Loads(document, blanks));
    EXPECT_EQ(std::get<1>(InitOf(document)), 12);
    EXPECT_EQ(XmlOf(document), blanks);
}

// A SetInit that the data set could not take leaves every answer as it was.
TEST(DtmParameter, ASetInitThatCannotBeWrittenChangesNothing) {
    const auto document = NewDocument();
    // The list of references is there but holds only a comment, and a SetInit that brings a
    // reference fails on it. The same call brings a new tag and the address 9, which must not
    // arrive either.
    const std::string text = DataSet(R"(<fdt:ChannelReferences><!--none--></fdt:ChannelReferences>)"
                                     R"(<BusInformation><SlaveAddress slaveAddress="3"/>)"
                                     R"(</BusInformation>)");
    ASSERT_TRUE(Loads(document, text));
    // This variable was set and not loaded. The refused SetInit would drop it if it cleared the
    // variables first, so the count has to stay 1.
    ASSERT_EQ(SetVariable(document, "w"_b, ""_b, Variant(2)), S_OK);
    const std::string before = XmlOf(document);
    auto references = SafeArray::OfTexts({"a"});
    EXPECT_EQ(document->SetInit("t"_b, 9, "v"_b, "s"_b, references.address()), E_FAIL);
    EXPECT_EQ(InitOf(document), std::tuple("", 3, 1));
    EXPECT_EQ(XmlOf(document), before);
}

// The variable is judged where a rendering would add it: a list near the deepest that a reader
// takes has no room for it.
TEST(DtmParameter, AVariableThatItsListCouldNotTakeIsRefusedAtTheCall) {
    const std::string list = DataSet(R"(<BusInformation><SlaveAddress slaveAddress="1"/>)"
                                     R"(</BusInformation><ExportedVariables><fdt:DtmVariables/>)"
                                     R"(</ExportedVariables>)");
    const auto document = NewDocument();
    // The unit reaches deepest: DtmVariable, Unit, EnumeratorVariable, Variable and
    // EnumeratorEntry are five levels below the list. A nesting of 193 leaves too little room for
    // them, one of 190 enough, and the list alone loads in both.
    ASSERT_TRUE(Loads(document, Nested(list, 193)));
    const std::string before = XmlOf(document);
    EXPECT_EQ(SetVariable(document, "w"_b, "m"_b, Variant(2)), E_FAIL);
    EXPECT_EQ(std::get<2>(InitOf(document)), 0);
    EXPECT_EQ(XmlOf(document), before);

    ASSERT_TRUE(Loads(document, Nested(list, 190)));
    ASSERT_EQ(SetVariable(document, "w"_b, "m"_b, Variant(2)), S_OK);
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
}

TEST(DtmParameter, RefusesWhatItCouldNotWrite) {
    const auto document = NewDocument();
    Fill(document, {kComplete});
    const std::string before = XmlOf(document);
    const Variant noText(VT_ERROR, 0);
    EXPECT_EQ(SetVariable(document, "v"_b, Bstr(kUnwritable), Variant(1)), E_FAIL);
    EXPECT_EQ(SetVariable(document, LoneSurrogate(), "u"_b, Variant(1)), E_FAIL);
    EXPECT_EQ(SetVariable(document, "v"_b, "u"_b, Variant(1), Variant(kUnwritable)), E_FAIL);
    // The first reference is good and the second is not, so the array has to be refused as a
    // whole.
    auto reference = SafeArray::OfTexts({"ok", std::string(kUnwritable)});
    EXPECT_EQ(document->SetInit("t"_b, 1, "s"_b, "s"_b, reference.address()), E_FAIL);
    EXPECT_EQ(document->SetInit("t"_b, 1, LoneSurrogate(), "s"_b, nullptr), E_FAIL);
    // The two refused SetInit calls would have set the count to 0, and an accepted variable would
    // have raised it to 2.
    EXPECT_EQ(std::get<2>(InitOf(document)), 1);
    EXPECT_EQ(XmlOf(document), before);

    // A value that is no number is shown as its text.
    EXPECT_EQ(SetVariable(document, nullptr, nullptr, noText), S_OK);
    EXPECT_EQ(SetVariable(document, "n"_b, ""_b, Variant(std::nan(""))), S_OK);
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
}

TEST(DtmParameter, ALoadedDataSetIsSavedWithAllItRead) {
    const auto sender = NewDocument();
    // Between them the two variables and the references bring every kind of part that a load has
    // to keep: ranges, units, an enumeration and a list of channels.
    Fill(sender, {kComplete, {.name = "e", .type = dtEnumeration, .unit = "m"}}, {"c1", "c2"});
    const std::string text = XmlOf(sender);
    ASSERT_THAT(text, HasSubstr(R"(fdt:storageState="stored" fdt:dataSetState="valid")"));
    ASSERT_THAT(text, HasSubstr("<fdt:Ranges>"));

    const auto receiver = NewDocument();
    ASSERT_TRUE(Loads(receiver, text));
    EXPECT_EQ(XmlOf(receiver), text);
    // A variable added to it leaves the loaded ones as they were.
    ASSERT_EQ(SetVariable(receiver, "w"_b, ""_b, Variant(2)), S_OK);
    const std::string added = XmlOf(receiver);
    const std::size_t end = text.find("</fdt:DtmVariables>");
    // The position was found in the old text and is valid in the new one because both agree up to
    // there. The new variable begins exactly where the list used to end.
    EXPECT_EQ(added.substr(0, end), text.substr(0, end));
    EXPECT_THAT(added.substr(end), testing::StartsWith(R"(<fdt:DtmVariable name="w")"));

    // So is an empty list of variables.
    std::string empty = XmlWith({});
    // The document itself writes no ExportedVariables element when there is no variable, so the
    // empty list is put in by hand. Once loaded, it must not be dropped.
    empty.insert(empty.find("</DtmDevice>"),
                 "<ExportedVariables><fdt:DtmVariables/></ExportedVariables>");
    ASSERT_TRUE(Loads(receiver, empty));
    EXPECT_EQ(XmlOf(receiver), empty);
}

TEST(DtmParameter, CommentsBetweenTheVariablesArePassedOver) {
    const auto document = NewDocument();
    ASSERT_TRUE(
        Loads(document, WithVariables("<!--first--><V>" + kShown + "</V><?pi x?><!--x-->")));
    // Only elements count, so the one variable has the position 0 although a comment stands before
    // it.
    EXPECT_EQ(std::get<2>(InitOf(document)), 1);
    EXPECT_EQ(TextsOf(document, 0)[2], "shown");
}

TEST(DtmParameter, Failures) {
    const auto document = NewDocument();

    // A text that is not well-formed, one without a device, and one whose device is empty.
    for (const std::string& refused : {std::string("<FDT>"), std::string("<FDT/>"), DataSet("")}) {
        Fill(document, {{}});
        const std::string before = XmlOf(document);
        EXPECT_EQ(Load(document, refused), kFailedUntouched);
        // A text that does not load changes nothing.
        EXPECT_EQ(std::get<2>(InitOf(document)), 1);
        EXPECT_EQ(XmlOf(document), before);
    }
    const auto init = InitOf(document);
    // The first variable is good and the second has no value. The load takes all or nothing, so
    // the good one must not show up either.
    EXPECT_EQ(Load(document, WithVariables("<V>" + kShown + "</V><V/>")), kFailedUntouched);
    EXPECT_EQ(InitOf(document), init);
    // A typed value must stand where its type says.
    const std::string noNumber = R"(<V name="n"><fdt:Value><fdt:Variant dataType="int">)"
                                 R"(<fdt:StringData string="1"/></fdt:Variant></fdt:Value></V>)";
    EXPECT_EQ(Load(document, WithVariables(noNumber)), kFailedUntouched);
    EXPECT_THAT(ErrorOf(document), HasSubstr(R"(The variable "n" has no value)"));
    EXPECT_EQ(InitOf(document), init);
}

// The count is given apart from the entries because the two can differ: setting entry 3 and then
// entry 1 leaves three entries and the count 1.
std::string VfdList(int count, const std::vector<std::string>& tags) {
    std::string list = "<VfdList count=\"" + std::to_string(count) + "\">";
    for (const std::string& tag : tags) {
        list += R"(<VfdRefEntry><fftypes:VfdRef vfdRef="0"/><fftypes:VfdTag vfdTag=")" + tag +
                R"("/></VfdRefEntry>)";
    }
    return list + "</VfdList>";
}

TEST(UserDefinedBus, ANameChoosesItsElement) {
    // The list as a new document has it: the count 0 and a single entry with an empty tag.
    const std::string untouched = VfdList(0, {""});
    // The number in brackets makes entries up to it and becomes the count, so Vfd[3].Tag gives two
    // empty entries, the 9 and the count 3. Case is ignored, and so is what surrounds the number
    // in the second row. A name without a closed bracket writes the first entry and leaves the
    // count 0. The index 0, none before the dot, or 65536 chooses nothing, and 4294967297 must not
    // be cut to 1. Names of elements outside the bus, such as Unit or SlaveAddress, make plain
    // variables.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"Vfd[3].Tag"}, VfdList(3, {"", "", "9"})},
        {{"vfd[ +2x]y.TAG"}, VfdList(2, {"", "9"})},
        {{"Vfd[3].Tag", "Vfd[1].Tag"}, VfdList(1, {"9", "", "9"})},
        {{"VfdTag"}, VfdList(0, {"9"})},
        {{"Vfd[2.VfdTag"}, VfdList(0, {"9"})},
        {{"FBSched[1].TimeOffset"}, R"(<StartTimeOffset value="9" writeAccess="1"/>)"},
        {{"Block[4].FmsVfdId"}, R"(<FmsVfdId value="9" writeAccess="1"/>)"},
        {{"Vfd.Tag", "Vfd[0].Tag", "Vfd[1]_.Tag", "#.VfdTag"}, untouched},
        {{"Vfd[65536].Tag", "Vfd[4294967297].Tag"}, untouched},
        {{"Unit", "Value", "NumberData"}, R"(<fdt:DtmVariable name="NumberData")"},
        {{"SlaveAddress", "LanguageId", "FDT", "DtmDeviceType"}, R"(slaveAddress="5")"},
    };
    for (const auto& [names, expected] : cases) {
        std::vector<Variable> variables;
        // All names of a row go into one document in this order, each with the value 9, so a later
        // one finds the entries that an earlier one made.
        for (const std::string& name : names) variables.push_back({name, dtUi4, Variant(9)});
        EXPECT_THAT(XmlWith(variables), HasSubstr(expected)) << names.front();
    }
}

TEST(UserDefinedBus, ANamespaceDeclarationIsNeitherCounterNorValue) {
    const auto document = NewDocument();
    ASSERT_TRUE(Loads(document, WithVariables("", R"(<UserDefinedBus><VfdList n="0" xmlns="l">
        <VfdRefEntry><fftypes:VfdTag t="" w="" xmlns:fftypes="f"/></VfdRefEntry>
        </VfdList></UserDefinedBus>)")));
    // The attributes have other names than in the document's own text, and declarations stand
    // among them. The count goes to n, the value to t and the access to w; writing into an xmlns
    // attribute instead would change what the names mean.
    Fill(document, {{"Vfd[1].Tag", dtUi4, Variant(9)}});
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(<VfdList n="1" xmlns="l"><VfdRefEntry>)"
                                           R"(<fftypes:VfdTag t="9" w="1" xmlns:fftypes="f"/>)"));
}

// The order of a text's attributes means nothing: the access is known by its name.
TEST(UserDefinedBus, AValueGoesIntoItsAttributeWhereverATextWritesIt) {
    const auto document = NewDocument();
    ASSERT_TRUE(
        Loads(document, Replaced(XmlOf(document), R"(<FasDllLocalAddr value="0" writeAccess="0"/>)",
                                 R"(<FasDllLocalAddr writeAccess="0" value="0"/>)")));
    // The access stands first here. Whoever takes the first attribute for the value would put the
    // 9 into writeAccess.
    Fill(document, {{"VCRStatic[1].FasDllLocalAddr", dtUi4, Variant(9)}});
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(<FasDllLocalAddr writeAccess="1" value="9"/>)"));

    // An element that has only its access has no place for a value.
    ASSERT_TRUE(Loads(
        document, WithVariables("", R"(<UserDefinedBus><A writeAccess="0"/></UserDefinedBus>)")));
    const std::string before = XmlOf(document);
    EXPECT_EQ(SetVariable(document, "A"_b, ""_b, Variant(1)), E_FAIL);
    EXPECT_EQ(XmlOf(document), before);
}

TEST(UserDefinedBus, AValueThatDoesNotConvertIsWrittenAsItIsShown) {
    const auto document = NewDocument();
    ASSERT_TRUE(Loads(document, WithVariables("", R"(<UserDefinedBus><A a=""/><B/>
                                                     </UserDefinedBus>)")));
    // The same kind of value went into FmsFeaturesSupported as hexadecimal digits in an earlier
    // test. The attribute of A gets the shown text instead, so the call still succeeds.
    Fill(document, {{"A", dtBinhex, Variant::OfBytes({{1}})}});
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(<A a="shown"/>)"));

    // An element without an attribute has no place for a value.
    const std::string before = XmlOf(document);
    EXPECT_EQ(SetVariable(document, "B"_b, ""_b, Variant(1)), E_FAIL);
    EXPECT_EQ(XmlOf(document), before);
}

TEST(UserDefinedBus, AnElementWithoutAttributesTakesNoValue) {
    const auto document = NewDocument();
    Fill(document, {});
    const std::string before = XmlOf(document);
    // These elements have only children. Their names do choose an element, so the variable is not
    // put into the list as a plain one but refused at the call. An index before the name changes
    // nothing about that.
    for (const char* name :
         {"VfdRefEntry", "VcrStaticEntry", "H1Management", "Block[1].FbStartEntry"}) {
        EXPECT_EQ(SetVariable(document, Bstr(name), ""_b, Variant(1)), E_FAIL) << name;
    }
    EXPECT_EQ(std::get<2>(InitOf(document)), 0);
    EXPECT_EQ(XmlOf(document), before);
}

TEST(UserDefinedBus, AValueThatItsAttributeRefusesInEveryFormIsRefused) {
    const auto document = NewDocument();
    Fill(document, {});
    const std::string before = XmlOf(document);
    // The shown text and the value are given separately because the call can write either of them.
    // The type is always dtBoolean.
    const auto set = [&](std::string_view name, BSTR shown, const VARIANT& value) {
        return document->SetExportedVariable(Bstr(name), "d"_b, shown, value, 0, dtBoolean, ""_b, 0,
                                             ""_b, Variant(), ""_b, Variant(), VARIANT_TRUE,
                                             VARIANT_TRUE, ""_b);
    };
    const std::string_view flag = "VCRStatic[2].FasDllResidualActivitySupported";
    // Both forms say maybe, which is no flag. The index 2 would also lengthen the list of entries,
    // so the unchanged text below shows that a refused value leaves no entry behind.
    EXPECT_EQ(set(flag, "maybe"_b, Variant("maybe")), E_FAIL);
    EXPECT_EQ(set("VCRStatic[1].FasDllSDAP", "abc"_b, Variant("abc")), E_FAIL);
    EXPECT_EQ(std::get<2>(InitOf(document)), 0);
    EXPECT_EQ(XmlOf(document), before);

    // The shown text is the form that fits.
    EXPECT_EQ(set(flag, "1"_b, Variant("maybe")), S_OK);
    const std::string text = XmlOf(document);
    EXPECT_THAT(text, HasSubstr(R"(<FasDllResidualActivitySupported flag="1" writeAccess="1"/>)"));
    EXPECT_THAT(text, HasSubstr(R"(<ListOfVcrStaticEntries count="2">)"));
    EXPECT_TRUE(Loads(NewDocument(), text));
}

}  // namespace
}  // namespace zel
