/*
 * Checks the channel parameter documents of four buses: what Set and SetPBDP write into the XML,
 * what a load takes over, and what Get answers about the channel's protection. Most tests go
 * through XmlWith, which calls Set with fixed values and the given references and returns the
 * text, often to be loaded into a second document. The same document is then set or loaded again,
 * to show that nothing is left over from before and that a failed call leaves the text as it was.
 * Handwritten texts, some without a schema, cover what other senders may deliver.
 */
#include <array>
#include <cmath>

#include "Support.h"

namespace zel {
namespace {

// The unit, the two range ends and the four alarms.
using References = std::array<std::string_view, 7>;

// A DATE counts days from 30 December 1899, so 37987 is 2004-01-01, the date expected in the texts
// below.
constexpr DATE kNewYear2004 = 37987;
// The order is that of Set's parameters, as XmlWith passes the entries on by index. Each name is
// different, so a mixed-up pair shows in the text.
constexpr References kAll = {"unit", "min", "max", "l", "ll", "h", "hh"};

ComPtr<IXMLFDTHartChannelParameter> NewHart() {
    return New<IXMLFDTHartChannelParameter>(&IXMLManager::newIXMLFDTHartChannelParameter);
}

// Set is checked with EXPECT_EQ because GoogleTest's ASSERT macros work only in functions that
// return void; after a failure the text is still returned. The default isInput of 1 is
// deliberately not VARIANT_TRUE: it still gives "input", whereas a protection of 1 is written as
// "0".
template <class Interface>
std::string XmlWith(const ComPtr<Interface>& document, const References& to,
                    VARIANT_BOOL isProtected = VARIANT_TRUE, VARIANT_BOOL isInput = 1) {
    EXPECT_EQ(document->Set("type"_b, "1.0"_b, kNewYear2004, Bstr(kAwkward), "id"_b, isProtected,
                            dtUi2, 4, Bstr(to[0]), Bstr(to[1]), Bstr(to[2]), Bstr(to[3]),
                            Bstr(to[4]), Bstr(to[5]), Bstr(to[6]), isInput),
              S_OK);
    return XmlOf(document);
}

// The reference goes in unescaped, so callers must pass plain names without XML special
// characters.
std::string Part(const std::string& name, const std::string& reference) {
    return "<fdt:" + name + "><fdt:ChannelReference idref=\"" + reference + "\"/></fdt:" + name +
           '>';
}

std::string Alarm(const std::string& type, const std::string& reference) {
    return "<fdt:Alarm alarmType=\"" + type + "\"><fdt:ChannelReference idref=\"" + reference +
           "\"/></fdt:Alarm>";
}

// Interface is deduced from the factory pointer, whose type must name the COM calling convention
// to match the manager's methods. The size is the name of the attribute that holds the length 4,
// which differs between the buses.
template <class Interface>
void ExpectToTravel(HRESULT (STDMETHODCALLTYPE IXMLManager::*factory)(Interface**),
                    const std::string& size) {
    const std::string text = XmlWith(New<Interface>(factory), kAll);
    EXPECT_THAT(text, HasSubstr(R"(name="type" vendor="" version="1.0" date="2004-01-01")"));
    EXPECT_THAT(text, HasSubstr("fdt:tag=\"" + std::string(kAwkwardInXml) +
                                R"(" fdt:id="id" protectedByChannelAssignment="1")"
                                R"( fdt:dataType="unsigned" )" +
                                size + R"(="4" fdt:signalType="input")"));
    // The string runs on to the closing FDTChannel tag, so it also proves that nothing follows the
    // alarms. They appear in the order of kAll: l, ll, h, hh.
    EXPECT_THAT(text, HasSubstr(Part("Unit", "unit") + "<fdt:Ranges>" + Part("LowerRange", "min") +
                                Part("UpperRange", "max") + "</fdt:Ranges><fdt:Alarms>" +
                                Alarm("lowAlarm", "l") + Alarm("lowLowAlarm", "ll") +
                                Alarm("highAlarm", "h") + Alarm("highHighAlarm", "hh") +
                                "</fdt:Alarms></FDTChannel>"));

    // The new document answers VARIANT_FALSE before the load, so the VARIANT_TRUE after it can
    // only come from the text.
    const auto receiver = New<Interface>(factory);
    EXPECT_EQ(Call(receiver, &Interface::Get).result, VARIANT_FALSE);
    ASSERT_TRUE(Loads(receiver, text));
    EXPECT_EQ(Call(receiver, &Interface::Get).result, VARIANT_TRUE);
}

TEST(ChannelParameter, TravelsToASecondDocumentOnEachBus) {
    ExpectToTravel(&IXMLManager::newIXMLFDTHartChannelParameter, "byteLength");
    ExpectToTravel(&IXMLManager::newIXMLFDTZelcomChannelParameter, "byteLength");
    ExpectToTravel(&IXMLManager::newIXMLFDTFFChannelParameter, "number");
    ExpectToTravel(&IXMLManager::newIXMLFDTPBDPV1ChannelParameter, "number");
}

TEST(ChannelParameter, PartsWithoutDataAreLeftOut) {
    // With no references at all the channel has no children and closes itself. The protection of 1
    // is not VARIANT_TRUE and is written as "0".
    EXPECT_THAT(XmlWith(NewHart(), {}, 1, VARIANT_FALSE),
                HasSubstr(R"(Assignment="0" fdt:dataType="unsigned" byteLength="4")"
                          R"( fdt:signalType="output"/>)"));
    // The lower end stands without an upper one and no Ranges element is written: the alarms
    // follow the start tag directly. Of the alarms only the two with a reference appear.
    EXPECT_THAT(XmlWith(NewHart(), {"", "min", "", "", "ll", "", "hh"}),
                HasSubstr(R"("input"><fdt:Alarms>)" + Alarm("lowLowAlarm", "ll") +
                          Alarm("highHighAlarm", "hh") + "</fdt:Alarms>"));
}

TEST(ChannelParameter, ARenderingOwesNothingToAnEarlierOneOrToALoadedOne) {
    const std::string text = XmlWith(NewHart(), kAll);
    // The earlier states hold everything, nothing, and a single high alarm, which is the sixth
    // entry. Set must therefore be able to add missing parts, remove surplus ones and restore
    // their order.
    for (const References& earlier : {kAll, References{}, References{"", "", "", "", "", "h"}}) {
        const auto document = NewHart();
        const std::string earlierText = XmlWith(document, earlier);
        EXPECT_EQ(XmlWith(document, kAll), text);
        // Loading replaces the tree that Set works on, so the same comparison is made once more on
        // a document that came from a text.
        ASSERT_TRUE(Loads(document, earlierText));
        EXPECT_EQ(XmlWith(document, kAll), text);
    }
}

TEST(ChannelParameter, ProfibusHasItsAddresses) {
    const auto document =
        New<IXMLFDTPBDPV1ChannelParameter>(&IXMLManager::newIXMLFDTPBDPV1ChannelParameter);
    // The addresses are written as unsigned numbers, so -1 becomes 2^32 - 1 = 4294967295. They
    // appear without any call of Set.
    document->SetPBDP(-1, 32, 1, 2, 255);
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(<DpAddress bitPosition="4294967295" bitLength="32"/>)"
                                           R"(<DpV1Address api="1" slotNumber="2" index="255"/>)"));
}

TEST(ChannelParameter, ALoadedTextIsRenderedAsItWasRead) {
    const auto sender =
        New<IXMLFDTPBDPV1ChannelParameter>(&IXMLManager::newIXMLFDTPBDPV1ChannelParameter);
    sender->SetPBDP(3, 8, 1, 2, 9);
    const std::string text = XmlWith(sender, kAll);
    // The second receiver is the sender itself, which has already been through both setters.
    for (const auto& receiver :
         {New<IXMLFDTPBDPV1ChannelParameter>(&IXMLManager::newIXMLFDTPBDPV1ChannelParameter),
          sender}) {
        // Zeros go in first, so that a load which kept the old addresses instead of taking those
        // of the text would be noticed.
        receiver->SetPBDP(0, 0, 0, 0, 0);
        ASSERT_TRUE(Loads(receiver, text));
        EXPECT_EQ(XmlOf(receiver), text);
    }
}

// What the schema requires of a HART channel, with its unit and lower range given as values.
constexpr std::string_view kPeerChannel =
    R"(<FDT xmlns="x-schema:FDTHARTChannelParameterSchema.xml")"
    R"( xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><?peer note?><FDTChannelType>)"
    R"(<fdt:VersionInformation name="peer"/></FDTChannelType><FDTChannel fdt:tag="t" fdt:id="i")"
    R"( protectedByChannelAssignment="1" fdt:dataType="float" byteLength="4")"
    R"( fdt:signalType="input"><fdt:Unit><fdt:EnumeratorVariable><fdt:Variable>)"
    R"(<fdt:EnumeratorEntry index="1" name="mA"/></fdt:Variable></fdt:EnumeratorVariable>)"
    R"(</fdt:Unit><fdt:Ranges><fdt:LowerRange><fdt:NumberData number="4"/></fdt:LowerRange>)"
    R"(</fdt:Ranges></FDTChannel></FDT>)";

TEST(ChannelParameter, APeerTextTakesEveryValue) {
    const auto document = NewHart();
    ASSERT_TRUE(Loads(document, kPeerChannel));
    EXPECT_EQ(Call(document, &IXMLFDTHartChannelParameter::Get).result, VARIANT_TRUE);
    // Loading and rendering give back the very same text, including the processing instruction and
    // the values that are no channel references.
    EXPECT_EQ(XmlOf(document), kPeerChannel);

    // Set replaces the peer's enumerator and number with channel references and adds the missing
    // upper range. The instruction stays, and no vendor is added, since the peer's element has
    // none.
    const std::string text = XmlWith(document, kAll);
    EXPECT_THAT(text, HasSubstr(R"(<?peer note?><FDTChannelType><fdt:VersionInformation)"
                                R"( name="type" version="1.0" date="2004-01-01"/>)"));
    EXPECT_THAT(text, HasSubstr(Part("Unit", "unit") + "<fdt:Ranges>" + Part("LowerRange", "min") +
                                Part("UpperRange", "max") + "</fdt:Ranges>"));
    // The result must still load in a new document, or Set would have produced a text that no
    // partner can read.
    EXPECT_TRUE(Loads(NewHart(), text));
}

// A text that no schema checks may lack what the values go into: they are written where it can
// take them, and a Set that finds no place for one fails and changes nothing.
TEST(ChannelParameter, ASetWritesEveryValueOrFails) {
    const auto document = NewHart();
    const std::string bare = R"(<FDT><FDTChannel protectedByChannelAssignment="1"/></FDT>)";
    const auto set = [&] {
        return document->Set("type"_b, "1.0"_b, kNewYear2004, "tag"_b, "id"_b, VARIANT_FALSE, dtUi2,
                             4, ""_b, ""_b, ""_b, ""_b, ""_b, ""_b, ""_b, VARIANT_TRUE);
    };
    // The prefix fdt is bound where the text leaves it unbound.
    ASSERT_TRUE(Loads(document, bare));
    ASSERT_EQ(set(), S_OK);
    const std::string fdt = R"(xmlns:fdt="x-schema:FDTDataTypesSchema.xml")";
    // The prefix is declared on both elements because they stand in separate branches, and a
    // declaration on one does not reach the other. The missing FDTChannelType is added behind the
    // channel.
    EXPECT_EQ(XmlOf(document),
              R"(<FDT><FDTChannel protectedByChannelAssignment="0" )" + fdt +
                  R"( fdt:tag="tag" fdt:id="id" fdt:dataType="unsigned" byteLength="4")"
                  R"( fdt:signalType="input"/><FDTChannelType><fdt:VersionInformation )" +
                  fdt + R"( name="type" version="1.0" date="2004-01-01"/></FDTChannelType></FDT>)");
    EXPECT_EQ(Call(document, &IXMLFDTHartChannelParameter::Get).result, VARIANT_FALSE);

    // A channel outside FDT leaves no place for the type's name.
    const std::string lone = R"(<FDTChannel protectedByChannelAssignment="1"/>)";
    // Set has a place for the channel's own values here, but must not write them when the type's
    // name has none: text and protection stay as loaded.
    ASSERT_TRUE(Loads(document, lone));
    EXPECT_EQ(set(), E_FAIL);
    EXPECT_EQ(XmlOf(document), lone);
    EXPECT_EQ(Call(document, &IXMLFDTHartChannelParameter::Get).result, VARIANT_TRUE);

    // This text binds fdt itself, to another name, so the binding is kept and no second one
    // appears in the start tag checked below. The empty Alarms element is filled.
    ASSERT_TRUE(Loads(document, R"(<FDT xmlns:fdt="f"><FDTChannelType><fdt:VersionInformation/>)"
                                R"(</FDTChannelType><FDTChannel protectedByChannelAssignment="1">)"
                                R"(<fdt:Alarms/></FDTChannel></FDT>)"));
    const std::string text = XmlWith(document, kAll, VARIANT_FALSE);
    EXPECT_THAT(text, HasSubstr(R"(<FDTChannel protectedByChannelAssignment="0" fdt:tag=")" +
                                std::string(kAwkwardInXml) +
                                R"(" fdt:id="id" fdt:dataType="unsigned" byteLength="4")"
                                R"( fdt:signalType="input">)"));
    EXPECT_THAT(text, HasSubstr(R"(alarmType="lowAlarm"><fdt:ChannelReference idref="l"/>)"));
    const auto receiver = NewHart();
    ASSERT_TRUE(Loads(receiver, text));
    EXPECT_EQ(Call(receiver, &IXMLFDTHartChannelParameter::Get).result, VARIANT_FALSE);

    const auto profibus =
        New<IXMLFDTPBDPV1ChannelParameter>(&IXMLManager::newIXMLFDTPBDPV1ChannelParameter);
    ASSERT_TRUE(Loads(profibus, bare));
    // SetPBDP works on a loaded text without a call of Set and touches only the addresses: the
    // protection stays "1".
    ASSERT_EQ(profibus->SetPBDP(3, 8, 1, 2, 9), S_OK);
    const std::string addressed = XmlOf(profibus);
    EXPECT_EQ(addressed, R"(<FDT><FDTChannel protectedByChannelAssignment="1">)"
                         R"(<DpAddress bitPosition="3" bitLength="8"/>)"
                         R"(<DpV1Address api="1" slotNumber="2" index="9"/></FDTChannel></FDT>)");
    EXPECT_TRUE(Loads(profibus, addressed));
    // The addresses would stand deeper than a reader takes.
    const std::string deep = Nested(R"(<FDTChannel protectedByChannelAssignment="1"/>)", 199);
    ASSERT_TRUE(Loads(profibus, deep));
    EXPECT_EQ(profibus->SetPBDP(3, 8, 1, 2, 9), E_FAIL);
    EXPECT_EQ(XmlOf(profibus), deep);
}

TEST(ChannelParameter, AFailedLoadKeepsTheProfibusAddresses) {
    const auto document =
        New<IXMLFDTPBDPV1ChannelParameter>(&IXMLManager::newIXMLFDTPBDPV1ChannelParameter);
    document->SetPBDP(3, 8, 1, 2, 9);
    // The load fails because the channel lacks its protection flag. The addresses must not be lost
    // with it, which the next rendering shows.
    EXPECT_EQ(Load(document, "<FDT><FDTChannel/></FDT>"), kFailed);
    EXPECT_THAT(ErrorOf(document), HasSubstr("protectedByChannelAssignment"));
    EXPECT_THAT(XmlWith(document, {}),
                HasSubstr(R"(<DpAddress bitPosition="3" bitLength="8"/>)"
                          R"(<DpV1Address api="1" slotNumber="2" index="9"/>)"));
}

TEST(ChannelParameter, RefusesADateOrATextThatItCouldNotWrite) {
    const auto document = NewHart();
    const std::string before = XmlWith(document, kAll);
    const auto set = [&](DATE date, BSTR tag, BSTR unit) {
        // The call passes no alarms although the document has all four, so even a partly applied
        // Set would change the text compared below.
        return document->Set("type"_b, "1.0"_b, date, tag, "id"_b, VARIANT_TRUE, dtUi2, 4, unit,
                             "min"_b, "max"_b, ""_b, ""_b, ""_b, ""_b, VARIANT_TRUE);
    };
    // 2958465 is 9999-12-31, the last day a DATE can hold; 2958466 is one day too many. The
    // comparisons with NaN are all false, so a plain range check can let it through.
    for (const DATE date : {std::nan(""), -1e9, 1e9, 2958466.0}) {
        EXPECT_EQ(set(date, "tag"_b, "unit"_b), E_FAIL) << date;
    }
    EXPECT_EQ(set(kNewYear2004, Bstr(kUnwritable), "unit"_b), E_FAIL);
    EXPECT_EQ(set(kNewYear2004, "tag"_b, LoneSurrogate()), E_FAIL);
    EXPECT_EQ(XmlOf(document), before);
    // A null BSTR counts as an empty string in COM: the tag is written empty and the call
    // succeeds.
    EXPECT_EQ(set(kNewYear2004, nullptr, nullptr), S_OK);
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(fdt:tag="" fdt:id="id")"));
}

TEST(ChannelParameter, ATextWithoutTheFlagLeavesTheProtection) {
    const auto document = NewHart();
    // The document starts out protected, so a failed load that slipped to "unprotected" would show
    // in the last Get.
    XmlWith(document, {});
    const std::string before = XmlOf(document);
    // A text without a channel is not an error of the call: it answers S_OK with VARIANT_FALSE and
    // explains itself through the error text.
    EXPECT_EQ(Load(document, "<FDT/>"), (Outcome{S_OK, VARIANT_FALSE}));
    EXPECT_THAT(ErrorOf(document), HasSubstr("The text has no FDTChannel element."));
    EXPECT_EQ(XmlOf(document), before);
    // The last flag is 2^32, which would become 0, and so unprotected, if it were cut to 32 bits.
    for (const char* flag : {"", "true", "0.4", "1e0", "12abc", "4294967296"}) {
        EXPECT_EQ(Load(document,
                       "<FDTChannel protectedByChannelAssignment=\"" + std::string(flag) + "\"/>"),
                  kFailed)
            << flag;
        EXPECT_THAT(ErrorOf(document), HasSubstr("no integer")) << flag;
    }
    EXPECT_EQ(Load(document, "<FDT>"), kFailed);
    EXPECT_EQ(Load(document, "<FDTChannel/>"), kFailed);
    EXPECT_EQ(Call(document, &IXMLFDTHartChannelParameter::Get).result, VARIANT_TRUE);

    // Any integer but 0 is a protection, as is VARIANT_TRUE.
    for (const char* flag : {" 1 ", "-1", "2"}) {
        ASSERT_TRUE(Loads(document, R"(<FDT><FDTChannel protectedByChannelAssignment=")" +
                                        std::string(flag) + R"("/></FDT>)"));
        EXPECT_EQ(Call(document, &IXMLFDTHartChannelParameter::Get).result, VARIANT_TRUE) << flag;
    }
}

// Only VARIANT_TRUE protects, as the text says; Get answers what it says.
TEST(ChannelParameter, GetAnswersTheProtectionThatTheTextHolds) {
    const auto document = NewHart();
    for (const VARIANT_BOOL given : {VARIANT_BOOL(1), VARIANT_FALSE, VARIANT_TRUE}) {
        // The case that matters is 1: the text says "0", so the document that was set must answer
        // VARIANT_FALSE like the one that loaded the text, not repeat the value it was given.
        const std::string text = XmlWith(document, {}, given);
        const auto receiver = NewHart();
        ASSERT_TRUE(Loads(receiver, text));
        EXPECT_EQ(Call(document, &IXMLFDTHartChannelParameter::Get).result,
                  Call(receiver, &IXMLFDTHartChannelParameter::Get).result)
            << given;
    }
}

}  // namespace
}  // namespace zel
