/*
 * Checks the init documents of a DTM and of a BTM by round trips: values go in through Set, travel
 * as XML text from one document to a second one, and come back through Get. The two ValuesOf
 * overloads gather what Get hands out in a tuple, so that one comparison covers the whole state.
 * Where a call or a text has to be refused, the tests usually take the values or the rendered text
 * beforehand and compare them afterwards, since a refusal must leave both alone. Each test makes
 * its own documents, so no state passes from one test to another.
 */
#include "Support.h"

namespace zel {
namespace {

using DtmValues = std::tuple<std::string, BusCategory, LONG>;
using BtmValues = std::tuple<std::string, std::string, std::string, LONG>;

ComPtr<IXMLDtmInit> NewDtmInit() {
    return New<IXMLDtmInit>(&IXMLManager::newXMLDtmInit);
}

ComPtr<IXMLBtmInit> NewBtmInit() {
    return New<IXMLBtmInit>(&IXMLManager::newXMLBtmInit);
}

// EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. A Get that
// fails is recorded, and the caller's comparison still runs.
DtmValues ValuesOf(const ComPtr<IXMLDtmInit>& document) {
    Bstr name;
    BusCategory category{};
    LONG language = 0;
    EXPECT_EQ(document->Get(name.put(), &category, &language), S_OK);
    return {name.text(), category, language};
}

// Unlike the DTM's, this category is a text and not an enum value, and it has a name of its own
// beside it.
BtmValues ValuesOf(const ComPtr<IXMLBtmInit>& document) {
    Bstr name, category, categoryName;
    LONG language = 0;
    EXPECT_EQ(document->Get(name.put(), category.put(), categoryName.put(), &language), S_OK);
    return {name.text(), category.text(), categoryName.text(), language};
}

TEST(DtmInit, TravelsToASecondDocument) {
    const auto sender = NewDtmInit();
    const auto receiver = NewDtmInit();
    // A category without a protocol leaves the one that was written before it.
    for (const BusCategory category : {bcHart, bcZelCOM, bcFFH1, bcFFHSE, bcPBDPV0, bcPBDPV1}) {
        sender->Set(Bstr(kAwkward), category, -5);
        // Both documents live through the whole loop, so the receiver still holds the category of
        // the round before. A load that did not replace it would show in the next line.
        ASSERT_TRUE(Loads(receiver, XmlOf(sender)));
        EXPECT_EQ(ValuesOf(receiver), DtmValues(kAwkward, category, -5));
        EXPECT_EQ(ValuesOf(sender), ValuesOf(receiver));
    }
}

TEST(DtmInit, RefusesANameThatItCouldNotWrite) {
    const auto document = NewDtmInit();
    ASSERT_EQ(document->Set("name"_b, bcHart, 1), S_OK);
    const std::string before = XmlOf(document);
    // The category and the language of both refused calls are good and differ from those that
    // stand. A Set that wrote them before it judged the name would give bcFFH1 or 2 below.
    EXPECT_EQ(document->Set(Bstr(kUnwritable), bcFFH1, 2), E_FAIL);
    EXPECT_EQ(document->Set(LoneSurrogate(), bcFFH1, 2), E_FAIL);
    EXPECT_EQ(ValuesOf(document), DtmValues("name", bcHart, 1));
    EXPECT_EQ(XmlOf(document), before);
}

// Peer texts that lack places of the values, with the schemas and without them.
TEST(DtmInit, WhatATextLacksReadsAsNothingAndASetWritesIt) {
    const std::string kSchemas = R"(<FDT xmlns="x-schema:DTMInitSchema.xml")"
                                 R"( xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)";
    // The first text has a name but neither category nor language, the second an empty name and an
    // empty list of categories. The third names no schema and its version has no attribute at all.
    const std::pair<std::string, std::string> cases[] = {
        {kSchemas + R"(<fdt:DtmDeviceType><fdt:VersionInformation name="peer"/>)"
                    R"(</fdt:DtmDeviceType></FDT>)",
         "peer"},
        {kSchemas + R"(<fdt:DtmDeviceType><fdt:VersionInformation name=""/>)"
                    R"(<fdt:BusCategories/></fdt:DtmDeviceType></FDT>)",
         ""},
        {R"(<FDT xmlns:fdt="f"><fdt:DtmDeviceType><fdt:VersionInformation/></fdt:DtmDeviceType>)"
         R"(</FDT>)",
         ""},
    };
    for (const auto& [text, name] : cases) {
        const auto document = NewDtmInit();
        // Values are set before the load so that bcUnknown and 0 can only come from the text: a
        // load has to clear what it does not find.
        ASSERT_EQ(document->Set("earlier"_b, bcHart, 1031), S_OK);
        ASSERT_TRUE(Loads(document, text));
        EXPECT_EQ(ValuesOf(document), DtmValues(name, bcUnknown, 0)) << text;
        // Reading adds nothing to the text. The absent elements are made by the next Set, not by
        // the load or by Get.
        EXPECT_EQ(XmlOf(document), text);

        ASSERT_EQ(document->Set("dev"_b, bcZelCOM, 1031), S_OK);
        // A second document has to load what Set wrote, which shows that the added elements stand
        // where the schemas, if the text names them, allow them.
        const auto fresh = NewDtmInit();
        ASSERT_TRUE(Loads(fresh, XmlOf(document)));
        EXPECT_EQ(ValuesOf(fresh), DtmValues("dev", bcZelCOM, 1031)) << text;
        EXPECT_EQ(ValuesOf(document), ValuesOf(fresh));
    }

    // A text without a device type has no place for the values.
    const auto document = NewDtmInit();
    // A text with a foreign root loads all the same. It is only Set that fails, as it finds no
    // element to put its values under.
    ASSERT_TRUE(Loads(document, "<Other/>"));
    EXPECT_EQ(ValuesOf(document), DtmValues("", bcUnknown, 0));
    EXPECT_EQ(document->Set("dev"_b, bcZelCOM, 1031), E_FAIL);
    EXPECT_EQ(ValuesOf(document), DtmValues("", bcUnknown, 0));
    EXPECT_EQ(XmlOf(document), "<Other/>");
}

TEST(DtmInit, ALanguageThatIsNoNumberRefusesTheText) {
    const auto document = NewDtmInit();
    document->Set("name"_b, bcPBDPV0, 1031);
    const std::string before = XmlOf(document);
    // Letters, nothing, a number with a tail, a fraction, an exponent, and 2 to the power of 32,
    // which would become 0 if it were cut to 32 bits.
    for (const char* language : {"de", "", "12ab", "1.5", "1e3", "4294967296"}) {
        const std::string text =
            R"(<FDT xmlns:fdt="f"><fdt:DtmDeviceType><fdt:VersionInformation name="n"/>)"
            R"(<fdt:SupportedLanguages><fdt:LanguageId languageId=")" +
            std::string(language) + R"("/></fdt:SupportedLanguages></fdt:DtmDeviceType></FDT>)";
        // The namespace f names no schema, so it is the document itself that judges the number.
        // The name n in the same text must not get through either, which the values below show.
        EXPECT_EQ(Load(document, text), kFailedUntouched) << language;
        EXPECT_THAT(ErrorOf(document), HasSubstr("is no 32-bit integer"));
        EXPECT_EQ(ValuesOf(document), DtmValues("name", bcPBDPV0, 1031));
        EXPECT_EQ(XmlOf(document), before);
    }

    // A number is read as such, and left as it is written.
    const std::string blanks = R"(<FDT xmlns:fdt="f"><fdt:DtmDeviceType><fdt:SupportedLanguages>)"
                               R"(<fdt:LanguageId languageId=" 1033 "/></fdt:SupportedLanguages>)"
                               R"(</fdt:DtmDeviceType></FDT>)";
    ASSERT_TRUE(Loads(document, blanks));
    EXPECT_EQ(std::get<2>(ValuesOf(document)), 1033);
    EXPECT_EQ(XmlOf(document), blanks);
}

// A category without a protocol leaves the one that the text holds, and Get gives that one.
TEST(DtmInit, ACategoryWithoutAProtocolLeavesTheTextsOwn) {
    const auto document = NewDtmInit();
    for (const BusCategory none : {bcUnknown, bcFFSTDBLK, static_cast<BusCategory>(9)}) {
        // A new document already holds the UUID of bcZelCOM. That one stays in the text, and Get
        // reads the text and not the argument, so bcZelCOM comes back in each round.
        ASSERT_EQ(document->Set("name"_b, none, 1), S_OK);
        EXPECT_EQ(ValuesOf(document), DtmValues("name", bcZelCOM, 1));
        EXPECT_THAT(XmlOf(document), HasSubstr(kZelcomUuid));
    }
}

TEST(DtmInit, ACategoryStaysAsItIsWrittenUntilAnotherIsSet) {
    // Written in lower case, as a new document renders it, because find tells upper from lower
    // case. The assertion below guards the loop: without a match, replace would get npos and
    // throw.
    const std::string zelcom = "e0c4ef38-1cb7-4e15-8b6f-f4cd5e290f2d";
    const std::string pattern = XmlOf(NewDtmInit());
    ASSERT_THAT(pattern, HasSubstr(zelcom));
    // Only the hexadecimal digits count, in either case. Without its hyphen the last text is
    // 036d1499387b11d486e100e0987270b9, which is bcPBDPV1, while the digits 036d1498 at the start
    // mean bcHart. A UUID that is not known reads as bcUnknown.
    const std::pair<std::string, BusCategory> cases[] = {
        {"12345678-ABCD-4E15-8B6F-F4CD5E290F2D", bcUnknown},
        {"E0C4EF38-1CB7-4E15-8B6F-F4CD5E290F2D", bcZelCOM},
        {"036d1498-387b-11d4-86e1-00e0987270b9", bcHart},
        // The schema takes a UUID with its hyphens anywhere or nowhere.
        {" 036D1498387B11D486E100E0987270B9 ", bcHart},
        {"036d14-99387b11d486e100e0987270b9", bcPBDPV1},
    };
    for (const auto& [uuid, category] : cases) {
        std::string text = pattern;
        text.replace(text.find(zelcom), zelcom.size(), uuid);
        const auto document = NewDtmInit();
        ASSERT_TRUE(Loads(document, text));
        EXPECT_EQ(std::get<1>(ValuesOf(document)), category) << uuid;
        EXPECT_EQ(XmlOf(document), text);
        // Setting the category that was just read must not respell its UUID. For the first case
        // this is a Set with bcUnknown, which has no protocol to write.
        ASSERT_EQ(document->Set("name"_b, category, 1033), S_OK);
        EXPECT_THAT(XmlOf(document), HasSubstr(uuid));
        // Another category does replace the text, and then the UUID is written in upper case with
        // its hyphens.
        ASSERT_EQ(document->Set("name"_b, bcFFH1, 1033), S_OK);
        EXPECT_THAT(XmlOf(document), HasSubstr("036D1691-387B-11D4-86E1-00E0987270B9"));
    }
}

TEST(DtmInit, ATextWithAnotherPrefixForItsOwnNamesIsRefused) {
    std::string text = XmlOf(NewDtmInit());
    const std::size_t root = text.find("<FDT xmlns=");
    ASSERT_NE(root, text.npos);
    // Both tags of the root get the prefix i, bound to the same namespace, so the text stays
    // well-formed and means the same to a reader that resolves prefixes. The document looks for
    // FDT as it is written and refuses it.
    text.replace(root, std::string_view("<FDT xmlns=").size(), "<i:FDT xmlns:i=");
    // The last closing tag is the root's, hence rfind.
    text.replace(text.rfind("</FDT>"), std::string_view("</FDT>").size(), "</i:FDT>");
    const auto document = NewDtmInit();
    EXPECT_EQ(Load(document, text), kFailedUntouched);
    EXPECT_THAT(ErrorOf(document), HasSubstr("writes i:FDT with a prefix other than"));
}

TEST(BtmInit, TravelsToASecondDocument) {
    const std::string uuid = "036d1692-387b-11d4-86e1-00e0987270b9";
    const auto sender = NewBtmInit();
    const auto receiver = NewBtmInit();
    // The UUID is given in lower case and expected back that way: the category is kept as a text,
    // not turned into a known protocol and respelled.
    sender->Set(Bstr(kAwkward), Bstr(uuid), "HSE"_b, 1031);
    ASSERT_TRUE(Loads(receiver, XmlOf(sender)));
    EXPECT_EQ(ValuesOf(receiver), BtmValues(kAwkward, uuid, "HSE", 1031));
}

// What a text lacks reads as nothing, and a Set writes it where the schemas let it stand, binding
// the prefix that the text leaves unbound there.
TEST(BtmInit, WhatATextLacksReadsAsNothingAndASetWritesIt) {
    const std::string uuid = "036d1692-387b-11d4-86e1-00e0987270b9";
    // In the first text fdt is bound on VersionInformation alone, so an element beside it needs a
    // binding of its own. The second has a category without an attribute, and the third is a bare
    // root in which fdt is not bound anywhere.
    const std::string texts[] = {
        R"(<FDT xmlns="x-schema:BtmInitSchema.xml" xmlns:btm="x-schema:BtmDataTypesSchema.xml">)"
        R"(<btm:BtmBlockType><fdt:VersionInformation)"
        R"( xmlns:fdt="x-schema:FDTDataTypesSchema.xml" name=""/></btm:BtmBlockType></FDT>)",
        R"(<btm:BtmBlockType xmlns:btm="b" xmlns:fdt="f"><fdt:BusCategories>)"
        R"(<fdt:BusCategory/></fdt:BusCategories></btm:BtmBlockType>)",
        R"(<btm:BtmBlockType xmlns:btm="b"/>)",
    };
    for (const std::string& text : texts) {
        const auto document = NewBtmInit();
        ASSERT_EQ(document->Set("earlier"_b, Bstr(uuid), "HSE"_b, 1031), S_OK);
        ASSERT_TRUE(Loads(document, text));
        EXPECT_EQ(ValuesOf(document), BtmValues("", "", "", 0)) << text;
        EXPECT_EQ(XmlOf(document), text);

        ASSERT_EQ(document->Set("n"_b, Bstr(uuid), "HSE"_b, 7), S_OK);
        const auto fresh = NewBtmInit();
        // An element whose prefix is not bound would make this load fail, so it checks the
        // bindings along with the values.
        ASSERT_TRUE(Loads(fresh, XmlOf(document)));
        EXPECT_EQ(ValuesOf(fresh), BtmValues("n", uuid, "HSE", 7)) << text;
    }

    const auto document = NewBtmInit();
    ASSERT_TRUE(Loads(document, "<Other/>"));
    EXPECT_EQ(document->Set("n"_b, Bstr(uuid), "HSE"_b, 7), E_FAIL);
    EXPECT_EQ(ValuesOf(document), BtmValues("", "", "", 0));
    EXPECT_EQ(XmlOf(document), "<Other/>");
}

// A prefix is bound on the element that is made, not above it, so that an element beside it keeps
// the attributes in its scope that a reader counts.
TEST(BtmInit, AnElementMadeForAValueChangesNothingBesideIt) {
    std::string beside;
    // One declaration of btm, 500 attributes on the root and these 499 on x make the 1,000. A
    // binding of fdt added to the root would make it 1,001 for x, and the rendered text would no
    // longer load.
    for (int n = 0; n < 499; ++n) beside += " b" + std::to_string(n) + "=\"\"";
    // Its scope holds 1,000 attributes, as many as a reader takes.
    const std::string text = R"(<btm:BtmBlockType xmlns:btm="b")" + Attributes(500) + "><x" +
                             beside + "/></btm:BtmBlockType>";
    const auto document = NewBtmInit();
    ASSERT_TRUE(Loads(document, text));
    ASSERT_EQ(document->Set("n"_b, "036d1692-387b-11d4-86e1-00e0987270b9"_b, "x"_b, 9), S_OK);
    EXPECT_TRUE(Loads(NewBtmInit(), XmlOf(document)));
}

TEST(BtmInit, ALanguageThatIsNoIntegerRefusesTheText) {
    const auto text = [](std::string_view language) {
        return R"(<btm:BtmBlockType xmlns:btm="b" xmlns:fdt="f"><fdt:SupportedLanguages>)"
               R"(<fdt:LanguageId languageId=")" +
               std::string(language) + R"("/></fdt:SupportedLanguages></btm:BtmBlockType>)";
    };
    const auto document = NewBtmInit();
    const BtmValues before = ValuesOf(document);
    // The second number is one above the unsigned 32-bit range, and -2147483649 is one below the
    // signed one. INT32_MIN itself is taken further down.
    for (const char* language : {"12ab", "4294967296", "-2147483649", "abc", ""}) {
        EXPECT_EQ(Load(document, text(language)), kFailed) << language;
        EXPECT_THAT(ErrorOf(document), HasSubstr("is no 32-bit integer"));
        EXPECT_EQ(ValuesOf(document), before);
    }
    // An integer is read with the blanks around it, and stays as it is written.
    for (const auto& [language, number] :
         {std::pair(" 7 ", 7), {"+12", 12}, {"-2147483648", INT32_MIN}}) {
        ASSERT_TRUE(Loads(document, text(language)));
        EXPECT_EQ(std::get<3>(ValuesOf(document)), number);
        EXPECT_EQ(XmlOf(document), text(language));
    }
}

TEST(BtmInit, RefusesAValueThatItCouldNotWrite) {
    const std::string uuid = "036d1692-387b-11d4-86e1-00e0987270b9";
    const auto document = NewBtmInit();
    const std::string before = XmlOf(document);
    // The character 1 may not stand in XML, and half a surrogate pair is no character at all. Each
    // call has just one bad text, so each of the two arguments is seen to be judged.
    EXPECT_EQ(document->Set("\x01"_b, Bstr(uuid), nullptr, 7), E_FAIL);
    EXPECT_EQ(document->Set("n"_b, Bstr(uuid), LoneSurrogate(), 7), E_FAIL);
    // A bus category is a UUID.
    EXPECT_EQ(document->Set("n"_b, "HART"_b, "HART"_b, 7), E_FAIL);
    // A null category is refused, as it is no UUID, while a null name and a null category name
    // pass in the last call.
    EXPECT_EQ(document->Set("n"_b, nullptr, nullptr, 7), E_FAIL);
    EXPECT_EQ(XmlOf(document), before);
    EXPECT_EQ(document->Set(nullptr, Bstr(uuid), nullptr, 7), S_OK);
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(languageId="7")"));
}

TEST(BtmInit, ATextThatDoesNotLoadIsNoSuccess) {
    EXPECT_EQ(Load(NewBtmInit(), "<FDT>"), kFailed);
    ComPtr<IXMLBtmInit> document;
    // The template is read when a document is made, so a damaged one fails in the factory call and
    // not at the first use.
    EXPECT_EQ(NewManagerWithTemplate("BtmInitTemplate.xml", "<FDT>")->newXMLBtmInit(document.put()),
              E_FAIL);
}

}  // namespace
}  // namespace zel
