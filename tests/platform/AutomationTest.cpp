#include <cmath>

#include "Date.h"
#include "Support.h"

namespace zel {
namespace {

TEST(Bstr, KeepsNullEmptyAndEveryCodeUnitApart) {
    EXPECT_EQ(Bstr(Bstr()).get(), nullptr);
    EXPECT_NE(Bstr(""_b).get(), nullptr);

    const std::u16string units = {u'a', 0, u'€', 0xD83D, 0xDE00, 0xD800, u'b', 0xDC00};
    const Bstr text(ToUtf8(units));
    ASSERT_EQ(SysStringLen(text), units.size());
    EXPECT_TRUE(std::equal(units.begin(), units.end(), text.get()));
    EXPECT_EQ(ToUtf16(text.text()), units);
    EXPECT_FALSE(IsUtf8(text.text()));
    EXPECT_EQ(ToUtf16("a\xC0\x80\xE2\x82"), u"a\uFFFD\uFFFD\uFFFD");
}

TEST(SafeArray, IsReadOnlyAsWhatItHolds) {
    const SafeArray bytes = SafeArray::OfBytes(Bytes{1, 2, 3});
    const SafeArray texts = SafeArray::OfTexts({"a", std::nullopt});
    EXPECT_FALSE(com::ElementsOf<LONG>(bytes.get()));
    EXPECT_FALSE(com::ElementsOf<BYTE>(texts.get()));
    EXPECT_FALSE(com::ElementsOf<BSTR>(SafeArray(VT_UNKNOWN, 1).get()));
    EXPECT_FALSE(com::ElementsOf<BYTE>(nullptr));

    SafeArray copy;
    ASSERT_EQ(SafeArrayCopy(texts.get(), copy.put()), S_OK);
    const auto copied = com::ElementsOf<BSTR>(copy.get()).value();
    EXPECT_NE(copied[0], com::ElementsOf<BSTR>(texts.get()).value()[0]);
    EXPECT_EQ(com::TextOf(copied[0]), "a");
    EXPECT_EQ(copied[1], nullptr);
}

TEST(SafeArray, ALockedArrayIsNotResized) {
    const SafeArray array(VT_UI1, 1, 5);
    SafeArrayLock(array.get());
    EXPECT_FALSE(com::AssignBytes(array.get(), Bytes{7, 8}));
    SafeArrayUnlock(array.get());
    ASSERT_TRUE(com::AssignBytes(array.get(), Bytes{7, 8}));
    EXPECT_EQ(array.get()->rgsabound[0].lLbound, 0);
    EXPECT_THAT(com::ElementsOf<BYTE>(array.get()).value(), testing::ElementsAre(7, 8));
}

TEST(Variant, ConvertsToText) {
    LONG target = -5;
    VARIANT reference{};
    reference.vt = VT_BYREF | VT_I4;
    reference.byref = &target;
    EXPECT_EQ(com::ToText(reference), "-5");

    const std::pair<Variant, std::optional<std::string>> cases[] = {
        {Variant(), ""},
        {Variant(VT_BOOL, VARIANT_TRUE), "-1"},
        {Variant(BYTE{200}), "200"},
        {Variant(std::int8_t{-3}), "-3"},
        {Variant(UINT64_MAX), "18446744073709551615"},
        {Variant(1.5), "1.5"},
        {Variant(100000.0), "100000"},
        {Variant(0.1F), "0.1"},
        {Variant(0.1 + 0.2), "0.30000000000000004"},
        {Variant(1e20), "1e+20"},
        {Variant(VT_CY, -5000), "-0.5"},
        {Variant::OfDate(37987.5), "2004-01-01T12:00:00"},
        {Variant(VT_NULL, 0), std::nullopt},
        {Variant::OfBytes(Bytes{1}), std::nullopt},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(com::ToText(value), text);
}

TEST(Variant, ConvertsToLong) {
    const std::pair<const char*, std::optional<LONG>> cases[] = {
        {" +12 ", 12},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.6", -3},
        {"1e3", 1000},
        {"&H1f", 31},
        {"-2147483648", INT32_MIN},
        {"2147483648", {}},
        {"", {}},
        {"12ab", {}},
        {"true", {}},
        {"nan", {}},
        {"1e999", {}},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(com::ToLong(Variant(text)), number) << text;
    EXPECT_EQ(com::ToLong(Variant()), 0);
    EXPECT_EQ(com::ToLong(Variant(std::nan(""))), std::nullopt);
    EXPECT_EQ(com::ToBool(Variant("True")), true);
    EXPECT_EQ(com::ToBool(Variant("maybe")), std::nullopt);
}

TEST(Date, CountsFromTheAutomationEpochInBothDirections) {
    for (const auto& [date, text] : {std::pair(0.0, "1899-12-30T00:00:00"),
                                     {-1.25, "1899-12-29T06:00:00"},
                                     {38046.75, "2004-02-29T18:00:00"},
                                     {-657434.0, "0100-01-01T00:00:00"}}) {
        EXPECT_EQ(FormatDate(date, DateForm::DateTime), text);
        EXPECT_EQ(ParseDate(text, DateForm::DateTime), date);
    }
    EXPECT_EQ(FormatDate(0.9999999, DateForm::DateTime), "1899-12-31T00:00:00");
    EXPECT_EQ(ParseDate("1900-01-01T01:00:00+07:00", DateForm::DateTime, true), 1.75);
    for (const double date : {2958466.0, -657435.0, 1e300, std::nan("")}) {
        EXPECT_EQ(FormatDate(date, DateForm::Date), std::nullopt);
    }
}

}  // namespace
}  // namespace zel
