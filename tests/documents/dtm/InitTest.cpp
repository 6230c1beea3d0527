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

DtmValues ValuesOf(const ComPtr<IXMLDtmInit>& document) {
    Bstr name;
    BusCategory category{};
    LONG language = 0;
    EXPECT_EQ(document->Get(name.put(), &category, &language), S_OK);
    return {name.text(), category, language};
}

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
    const std::pair<BusCategory, BusCategory> cases[] = {
        {bcHart, bcHart}, {bcZelCOM, bcZelCOM}, {bcFFH1, bcFFH1}, {bcFFSTDBLK, bcFFH1}};
    for (const auto& [set, read] : cases) {
        sender->Set(Bstr(kAwkward), set, -5);
        ASSERT_TRUE(Loads(receiver, XmlOf(sender)));
        EXPECT_EQ(ValuesOf(receiver), DtmValues(kAwkward, read, -5));
    }
}

TEST(DtmInit, RefusesANameThatItCouldNotWrite) {
    const auto document = NewDtmInit();
    ASSERT_EQ(document->Set("name"_b, bcHart, 1), S_OK);
    const std::string before = XmlOf(document);
    EXPECT_EQ(document->Set(Bstr(kUnwritable), bcFFH1, 2), E_FAIL);
    EXPECT_EQ(document->Set(LoneSurrogate(), bcFFH1, 2), E_FAIL);
    EXPECT_EQ(ValuesOf(document), DtmValues("name", bcHart, 1));
    EXPECT_EQ(XmlOf(document), before);
}

TEST(DtmInit, WhatATextLacksKeepsItsValue) {
    const auto document = NewDtmInit();
    document->Set("name"_b, bcPBDPV0, 1031);
    ASSERT_TRUE(Loads(document, R"(<FDT xmlns:fdt="f"><fdt:DtmDeviceType><fdt:VersionInformation/>
        <fdt:SupportedLanguages><fdt:LanguageId languageId="de"/></fdt:SupportedLanguages>
        <fdt:BusCategories><fdt:BusCategory busCategory="other"/></fdt:BusCategories>
        </fdt:DtmDeviceType></FDT>)"));
    // A category that is not known is none.
    EXPECT_EQ(ValuesOf(document), DtmValues("name", bcUnknown, 1031));
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(<fdt:VersionInformation name="name"/>)"
                                           R"(<fdt:SupportedLanguages><fdt:LanguageId)"
                                           R"( languageId="1031"/></fdt:SupportedLanguages>)"
                                           R"(<fdt:BusCategories><fdt:BusCategory)"
                                           R"( busCategory="other"/>)"));
    EXPECT_EQ(Load(document, "<FDT>"), kFailedUntouched);

    // A number is left as it is written.
    const std::string blanks = R"(<FDT xmlns:fdt="f"><fdt:DtmDeviceType><fdt:SupportedLanguages>)"
                               R"(<fdt:LanguageId languageId=" 1033 "/></fdt:SupportedLanguages>)"
                               R"(</fdt:DtmDeviceType></FDT>)";
    ASSERT_TRUE(Loads(document, blanks));
    EXPECT_EQ(std::get<2>(ValuesOf(document)), 1033);
    EXPECT_EQ(XmlOf(document), blanks);
}

TEST(DtmInit, ACategoryStaysAsItIsWrittenUntilAnotherIsSet) {
    const std::string zelcom = "e0c4ef38-1cb7-4e15-8b6f-f4cd5e290f2d";
    const std::string pattern = XmlOf(NewDtmInit());
    ASSERT_THAT(pattern, HasSubstr(zelcom));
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
        ASSERT_EQ(document->Set("name"_b, category, 1033), S_OK);
        EXPECT_THAT(XmlOf(document), HasSubstr(uuid));
        ASSERT_EQ(document->Set("name"_b, bcFFH1, 1033), S_OK);
        EXPECT_THAT(XmlOf(document), HasSubstr("036D1691-387B-11D4-86E1-00E0987270B9"));
    }
}

TEST(DtmInit, ATextWithAnotherPrefixForItsOwnNamesIsRefused) {
    std::string text = XmlOf(NewDtmInit());
    const std::size_t root = text.find("<FDT xmlns=");
    ASSERT_NE(root, text.npos);
    text.replace(root, std::string_view("<FDT xmlns=").size(), "<i:FDT xmlns:i=");
    text.replace(text.rfind("</FDT>"), std::string_view("</FDT>").size(), "</i:FDT>");
    const auto document = NewDtmInit();
    EXPECT_EQ(Load(document, text), kFailedUntouched);
    EXPECT_THAT(ErrorOf(document), HasSubstr("writes i:FDT with a prefix other than"));
}

TEST(BtmInit, TravelsToASecondDocument) {
    const std::string uuid = "036d1692-387b-11d4-86e1-00e0987270b9";
    const auto sender = NewBtmInit();
    const auto receiver = NewBtmInit();
    sender->Set(Bstr(kAwkward), Bstr(uuid), "HSE"_b, 1031);
    ASSERT_TRUE(Loads(receiver, XmlOf(sender)));
    EXPECT_EQ(ValuesOf(receiver), BtmValues(kAwkward, uuid, "HSE", 1031));

    ASSERT_TRUE(Loads(receiver, R"(<btm:BtmBlockType xmlns:btm="b" xmlns:fdt="f">
        <fdt:SupportedLanguages><fdt:LanguageId languageId="12ab"/></fdt:SupportedLanguages>
        </btm:BtmBlockType>)"));
    EXPECT_EQ(ValuesOf(receiver), BtmValues(kAwkward, uuid, "HSE", 12));
}

TEST(BtmInit, RefusesAValueThatItCouldNotWrite) {
    const std::string uuid = "036d1692-387b-11d4-86e1-00e0987270b9";
    const auto document = NewBtmInit();
    const std::string before = XmlOf(document);
    EXPECT_EQ(document->Set("\x01"_b, Bstr(uuid), nullptr, 7), E_FAIL);
    EXPECT_EQ(document->Set("n"_b, Bstr(uuid), LoneSurrogate(), 7), E_FAIL);
    // A bus category is a UUID.
    EXPECT_EQ(document->Set("n"_b, "HART"_b, "HART"_b, 7), E_FAIL);
    EXPECT_EQ(document->Set("n"_b, nullptr, nullptr, 7), E_FAIL);
    EXPECT_EQ(XmlOf(document), before);
    EXPECT_EQ(document->Set(nullptr, Bstr(uuid), nullptr, 7), S_OK);
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(languageId="7")"));
}

TEST(BtmInit, ATextThatDoesNotLoadIsNoSuccess) {
    EXPECT_EQ(Load(NewBtmInit(), "<FDT>"), kFailed);
    ComPtr<IXMLBtmInit> document;
    EXPECT_EQ(NewManagerWithTemplate("BtmInitTemplate.xml", "<FDT>")->newXMLBtmInit(document.put()),
              E_FAIL);
}

}  // namespace
}  // namespace zel
