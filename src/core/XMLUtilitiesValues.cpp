#include "DataType.h"
#include "Date.h"
#include "Parser.h"
#include "Text.h"
#include "XMLUtilities.h"

namespace zel {
inline namespace XMLUtilities {

bool IsWritableText(std::string_view text) {
    return text.size() <= xml::kMaxValueLength && XmlTextLength(text) == text.size();
}

LONG Variant2Long(std::string_view text) {
    return com::ToLong(text).value_or(0);
}

VARIANT_BOOL Variant2Bool(std::string_view text) {
    return com::ToVariantBool(Variant2Long(text) != 0);
}

LONG NodeValue2Long(std::string_view text) {
    return LeadingInteger(text);
}

namespace {

// Whether digits begin the text, after blanks and a sign.
bool BeginsWithNumber(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

}  // namespace

std::optional<LONG> NodeValue2LongIfFits(std::string_view text) {
    if (!BeginsWithNumber(text)) return std::nullopt;
    return ReadLeadingInteger(text);
}

std::optional<short> NodeValue2Short(std::string_view text) {
    const auto number = NodeValue2LongIfFits(text);
    if (!number) return std::nullopt;
    return static_cast<short>(*number);
}

std::optional<BYTE> NodeValue2Byte(std::string_view text) {
    const auto number = NodeValue2LongIfFits(text);
    if (!number) return std::nullopt;
    return static_cast<BYTE>(*number);
}

std::optional<VARIANT_BOOL> NodeValue2Bool(std::string_view text) {
    if (!BeginsWithNumber(text)) return std::nullopt;
    return com::ToVariantBool(NodeValue2Long(text) != 0);
}

std::optional<std::string> ByteArray2HexString(SAFEARRAY* bytes) {
    const auto elements = com::ElementsOf<BYTE>(bytes);
    if (!elements) return std::nullopt;
    return ToHex(*elements);
}

bool HexString2ByteArray(std::string_view text, SAFEARRAY* bytes) {
    Bytes read(CountCharacters(text) / 2);
    for (std::size_t i = 0; i < read.size(); ++i) {
        const int high = HexDigitValue(text[2 * i]);
        const int low = HexDigitValue(text[2 * i + 1]);
        if (high >= 0 && low >= 0) {
            read[i] = static_cast<BYTE>(high << 4 | low);
            continue;
        }
        // These bytes go to a device, so none is ever guessed.
        const auto byte = ParseInteger<BYTE>(Trim(text.substr(2 * i, 2)), 16);
        if (!byte) return false;
        read[i] = *byte;
    }
    return com::AssignBytes(bytes, read);
}

std::string_view Bool2String(bool value) {
    return value ? "1" : "0";
}

std::string_view VariantBool2String(VARIANT_BOOL value) {
    return Bool2String(value == VARIANT_TRUE);
}

std::string Date2String(DATE date) {
    return FormatDate(date, DateForm::Date).value_or("Invalid DateTime");
}

bool IsDate(DATE date) {
    return FormatDate(date, DateForm::Date).has_value();
}

bool IsUuid(std::string_view text) {
    return xml::DataType{.base = xml::DataType::Base::Uuid}.Accepts(text);
}

bool IsI4(std::string_view text) {
    return xml::DataType{.base = xml::DataType::Base::I4}.Accepts(text);
}

}  // namespace XMLUtilities
}  // namespace zel
