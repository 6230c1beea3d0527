/*
 * Checks the conversions between texts and values: hexadecimal bytes, leading numbers, storage
 * types, protocol UUIDs, the report of a parse error and the removal of empty namespace
 * declarations. Most tests are tables of input and expected result, and an empty optional stands
 * for a text that gives no value. The pairs of similar functions matter, since they differ in what
 * they do with a text they cannot use.
 */
#include "Support.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

TEST(XMLUtilities, ReadsHexadecimalTextButGuessesNoByte) {
    // The text is read in pairs. "a  b" splits into "a " and " b", which give 0A and 0B; in "abc"
    // the single digit left over is dropped; in "01  " the second pair has no digit, so the whole
    // text is refused.
    const std::pair<const char*, std::optional<Bytes>> cases[] = {
        {"0AfF00", Bytes{0x0A, 0xFF, 0x00}},
        {"", Bytes{}},
        {"abc", Bytes{0xAB}},
        {"a  b", Bytes{0x0A, 0x0B}},
        {"0g", {}},
        {"01  ", {}},
        {"-1", {}},
        {"0x", {}},
        {"0ä", {}},
    };
    for (const auto& [text, bytes] : cases) {
        // The array starts with one byte of 9. A refusal must leave that byte alone, while a
        // success also changes the length, down to none for the empty text.
        const SafeArray array = SafeArray::OfBytes(Bytes{9});
        EXPECT_EQ(HexString2ByteArray(text, array.get()), bytes.has_value()) << text;
        EXPECT_THAT(com::ElementsOf<BYTE>(array.get()).value(),
                    testing::ElementsAreArray(bytes.value_or(Bytes{9})));
    }
    EXPECT_FALSE(HexString2ByteArray("00", nullptr));
    EXPECT_FALSE(HexString2ByteArray("00", SafeArray(VT_I4, 1).get()));
    EXPECT_EQ(ByteArray2HexString(SafeArray(VT_UI1, 2, 1).get()), "0000");
    EXPECT_EQ(ByteArray2HexString(nullptr), std::nullopt);
}

TEST(XMLUtilities, ReadsLeadingNumbers) {
    EXPECT_EQ(NodeValue2Long(" -12abc"), -12);
    // Beyond 32 bits NodeValue2Long stops at the limit, whereas the functions tested below give no
    // value.
    EXPECT_EQ(NodeValue2Long("99999999999"), INT32_MAX);
    // Within 32 bits the narrow types keep the low bits: 300 - 256 = 44, and 65537 - 65536 = 1.
    EXPECT_EQ(NodeValue2Byte("300"), 44);
    EXPECT_EQ(NodeValue2Byte("-1"), 255);
    EXPECT_EQ(NodeValue2Short("65537"), 1);
    // A limit cut to fit would be a value that no peer wrote.
    EXPECT_EQ(NodeValue2Byte("4294967296"), std::nullopt);
    EXPECT_EQ(NodeValue2LongIfFits("-2147483649"), std::nullopt);
    EXPECT_EQ(NodeValue2LongIfFits(" -2147483648x"), INT32_MIN);
    EXPECT_EQ(NodeValue2Bool("-1"), VARIANT_TRUE);
    EXPECT_EQ(NodeValue2Bool(" 0x"), VARIANT_FALSE);
    // Nor is 0 a value of a text that holds no number.
    for (const char* text : {"", " ", "true", "-", "x1"}) {
        EXPECT_EQ(NodeValue2Bool(text), std::nullopt) << text;
        EXPECT_EQ(NodeValue2Byte(text), std::nullopt) << text;
        EXPECT_EQ(NodeValue2Short(text), std::nullopt) << text;
        EXPECT_EQ(NodeValue2LongIfFits(text), std::nullopt) << text;
    }
}

TEST(XMLUtilities, EveryStorageTypeHasItsDataType) {
    // Together the lists name each number from -1 to 48 exactly once, so a new storage type needs
    // an entry here.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"float", {0, 38}},
        {"int", {1, 3, 16, 31, 32, 33}},
        {"byte", {2, 30, 40}},
        {"unsigned", {4, 13, 17, 34, 35, 36, 37}},
        {"ascii", {5, 6, 7, 8, 12, 14, 15, 21, 22, 23, 41, 45, 46}},
        {"packedAscii", {18, 19, 20}},
        {"hexString", {44}},
        {"date", {9, 43}},
        {"binary", {11, 24, 25, 26, 27, 42, 47}},
        {"enumerator", {39}},
        {"dtmSpecific", {-1, 10, 28, 29, 48}},
    };
    for (const auto& [name, types] : cases) {
        for (const int type : types) {
            EXPECT_EQ(DataStorageType2DataType(static_cast<DataStorageType>(type)).name, name);
        }
        EXPECT_TRUE(DataType2ValuePath(name));
    }
}

// Every form that the schemas take for a UUID names its protocol.
TEST(XMLUtilities, AProtocolIsKnownByTheDigitsOfItsUuid) {
    // Letter case, blanks at the ends and the places of the hyphens do not count; the 32 digits
    // do.
    for (const char* uuid :
         {"036D1499-387B-11D4-86E1-00E0987270B9", "036d1499387b11d486e100e0987270b9",
          " 036D1499387B11D486E100E0987270B9\t", "-036d14-99387b11d486e100e09872-70b9-"}) {
        EXPECT_TRUE(IsUuid(uuid)) << uuid;
        EXPECT_EQ(String2BC(uuid), bcPBDPV1) << uuid;
    }
    EXPECT_EQ(UUid2BC("E0C4EF381CB74E158B6FF4CD5E290F2D"), bcZelCOM);
    // One digit more or less is another UUID, or none.
    EXPECT_EQ(String2BC("036D1499387B11D486E100E0987270B90"), std::nullopt);
    EXPECT_EQ(String2BC("036D1499387B11D486E100E0987270B"), std::nullopt);
}

TEST(XMLUtilities, UnknownProtocolsCountAsHart) {
    EXPECT_EQ(UUid2BC("E0C4EF38-1CB7-4E15-8B6F-F4CD5E290F2D"), bcZelCOM);
    EXPECT_EQ(UUid2BC("036d1499-387b-11d4-86e1-00e0987270b9"), bcPBDPV1);
    // UUid2BC falls back to bcHart, while String2BC reports that it knows no protocol.
    EXPECT_EQ(UUid2BC(""), bcHart);
    EXPECT_EQ(String2BC(""), std::nullopt);
    EXPECT_EQ(BC2UUid(bcFFSTDBLK), "036D1498-387B-11D4-86E1-00E0987270B9");
}

TEST(XMLUtilities, FormatsTheParseError) {
    const auto dom = xml::Document::New();
    ASSERT_FALSE(dom.Load("<a>\n\x01"));
    EXPECT_EQ(GetParseError(dom),
              "Document failed to load due the following error.\n Error #: 0x80040201 : The text "
              "holds a character that XML does not allow. Line #: 2 \n Line Position: 1\n Position "
              "In File: 4\n Source Text: \x01\n Document URL: \n");
}

TEST(XMLUtilities, CutsEveryEmptyNamespaceDeclaration) {
    // The cut works on plain text, not only on attributes. Taking the inner declaration out of
    // xmlxmlns=""ns="" joins the rest to another one, which has to go too. The blanks around a
    // declaration stay.
    EXPECT_EQ(FixMSXML(R"(<a xmlns="" b="">xmlxmlns=""ns=""</a>)"), R"(<a  b=""></a>)");
}

}  // namespace
}  // namespace zel
