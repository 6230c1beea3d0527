/*
 * Checks texts against a schema type and turns them into typed variants and back. Reading trims
 * the text unless the type is a string, then sends it through Convert, which applies the length
 * limits and picks a reader by base type. Writing goes the other way through Spell, and the result
 * must pass Accepts before it is handed out. The readers report a text that does not fit as an
 * empty optional.
 */
#include "DataType.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Date.h"
#include "NameTable.h"
#include "Text.h"

namespace zel::xml {
namespace {

using Base = DataType::Base;
using com::Variant;
using enum DataType::Base;

// Two names may stand for one type: int is i4, and float is r8, so it is read as a double.
constexpr Named<Base> kNames[] = {
    {String, "string"},
    {Uri, "uri"},
    {NmToken, "nmtoken"},
    {NmTokens, "nmtokens"},
    {Id, "id"},
    {IdRef, "idref"},
    {IdRefs, "idrefs"},
    {Enumeration, "enumeration"},
    {Uuid, "uuid"},
    {Boolean, "boolean"},
    {Char, "char"},
    {I1, "i1"},
    {I2, "i2"},
    {I4, "i4"},
    {I4, "int"},
    {I8, "i8"},
    {UI1, "ui1"},
    {UI2, "ui2"},
    {UI4, "ui4"},
    {UI8, "ui8"},
    {Number, "number"},
    {R4, "r4"},
    {R8, "r8"},
    {R8, "float"},
    {Fixed, "fixed.14.4"},
    {Date, "date"},
    {DateTime, "dateTime"},
    {DateTimeZone, "dateTime.tz"},
    {Time, "time"},
    {TimeZone, "time.tz"},
    {BinHex, "bin.hex"},
    {BinBase64, "bin.base64"},
};

constexpr std::string_view kBase64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bits left of the last `count` are spent and are masked off when a digit is taken. The single
// byte 0x4D gives T from its first six bits, Q from the other two with four zeros, and then two
// equals signs.
std::string ToBase64(std::span<const std::uint8_t> bytes) {
    std::string text;
    unsigned bits = 0;
    int count = 0;
    for (const std::uint8_t byte : bytes) {
        bits = bits << 8 | byte;
        for (count += 8; count >= 6; count -= 6) text += kBase64Digits[bits >> (count - 6) & 0x3F];
    }
    if (count > 0) text += kBase64Digits[bits << (6 - count) & 0x3F];
    return text.append((4 - text.size() % 4) % 4, '=');
}

// White space may stand anywhere, as the pieces around it are joined first. At most two equals
// signs are taken off the end; one left over or found elsewhere is no digit and fails the text.
std::optional<Bytes> FromBase64(std::string_view text) {
    std::string digits;
    for (const std::string_view line : Split(text, kWhiteSpace)) digits += line;
    if (digits.size() % 4 != 0) return std::nullopt;
    for (int i = 0; i < 2 && digits.ends_with('='); ++i) digits.pop_back();

    Bytes bytes;
    std::size_t bits = 0;
    int count = 0;
    for (const char digit : digits) {
        const std::size_t value = kBase64Digits.find(digit);
        if (value == std::string_view::npos) return std::nullopt;
        bits = bits << 6 | value;
        count += 6;
        // Fewer than eight bits wait for the next digit; what is left after the last one is
        // dropped.
        if (count < 8) continue;
        count -= 8;
        bytes.push_back(static_cast<std::uint8_t>(bits >> count));
    }
    return bytes;
}

bool Fits(const DataType& type, std::size_t byteCount) {
    return byteCount >= type.minLength && byteCount <= type.maxLength;
}

// Nothing unless the number of bytes fits the type.
std::optional<Bytes> ReadBytes(const DataType& type, std::string_view text) {
    auto bytes = type.base == BinHex ? FromHex(text) : FromBase64(text);
    if (bytes && !Fits(type, bytes->size())) bytes.reset();
    return bytes;
}

bool IsBinary(const DataType& type) {
    return type.base == BinHex || type.base == BinBase64;
}

bool IsUuid(std::string_view text) {
    // Hyphens may stand anywhere or be missing; without them 32 characters must be left, each a
    // hexadecimal digit.
    const auto hyphens = static_cast<std::size_t>(std::ranges::count(text, '-'));
    return text.size() == 32 + hyphens &&
           std::ranges::all_of(text, [](char c) { return c == '-' || HexDigitValue(c) >= 0; });
}

template <class Integer>
std::optional<Variant> ReadInteger(std::string_view text) {
    // std::from_chars takes no plus sign. It stays in front of a minus, so that +-5 fails instead
    // of being read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    const auto value = ParseInteger<Integer>(text);
    if (!value) return std::nullopt;
    return Variant(*value);
}

template <class Real>
std::optional<Variant> ReadReal(std::string_view text) {
    const auto value = ParseNumber(text);
    // A number can fit a double and still be too large for a float, as 1e39 is.
    if (!value || !std::isfinite(static_cast<Real>(*value))) return std::nullopt;
    return Variant(static_cast<Real>(*value));
}

// A currency variant counts ten-thousandths, so -1.5 becomes the digits 1 and 5000 and then
// -15000. IsNumber lets an exponent pass, but its letter makes ParseInteger fail.
std::optional<Variant> ReadFixed(std::string_view text) {
    if (!IsNumber(text)) return std::nullopt;
    const bool negative = text.front() == '-';
    text.remove_prefix(text.find_first_not_of("+-"));
    const std::string whole(text.substr(0, text.find('.')));
    std::string fraction(text.substr(std::min(whole.size() + 1, text.size())));
    // Eighteen digits at most, which 64 bits can hold.
    if (whole.size() > 14 || fraction.size() > 4) return std::nullopt;
    fraction.resize(4, '0');
    const auto units = ParseInteger<std::int64_t>(whole + fraction);
    if (!units) return std::nullopt;
    return Variant(VT_CY, negative ? -*units : *units);
}

std::optional<Variant> ReadChar(std::string_view text) {
    const std::u16string units = ToUtf16(text);
    if (CountCharacters(text) != 1 || units.empty()) return std::nullopt;
    if (units.size() == 1) return Variant(VT_I4, units[0]);
    // Joins a surrogate pair: D83D and DE00 give 0x10000 + 0xF400 + 0x200, which is U+1F600.
    return Variant(VT_I4, 0x10000 + ((units[0] & 0x3FF) << 10) + (units[1] & 0x3FF));
}

DateForm FormOf(Base base) {
    if (base == Date) return DateForm::Date;
    return base == Time || base == TimeZone ? DateForm::Time : DateForm::DateTime;
}

std::optional<Variant> ReadDate(Base base, std::string_view text) {
    const auto date = ParseDate(text, FormOf(base), base == DateTimeZone || base == TimeZone);
    if (!date) return std::nullopt;
    return Variant::OfDate(*date);
}

// The types whose typed value is their text give VT_EMPTY here, which spares validation a copy.
std::optional<Variant> Convert(const DataType& type, std::string_view text) {
    const auto textIf = [](bool fits) { return fits ? std::optional(Variant()) : std::nullopt; };
    if (IsBinary(type)) {
        const auto bytes = ReadBytes(type, text);
        return bytes ? std::optional(Variant::OfBytes(*bytes)) : std::nullopt;
    }
    // A text has at least as many bytes as characters, so one whose bytes are within the maximum
    // needs no count unless there is a minimum.
    if (type.minLength > 0 || type.maxLength < text.size()) {
        const std::size_t length = CountCharacters(text);
        if (length < type.minLength || length > type.maxLength) return std::nullopt;
    }
    switch (type.base) {
        case Enumeration: return textIf(std::ranges::find(type.values, text) != type.values.end());
        case Uuid: return textIf(IsUuid(text));
        case Number: return textIf(IsNumber(text));
        case Boolean:
            if (text != "0" && text != "1") return std::nullopt;
            return Variant(VT_BOOL, com::ToVariantBool(text == "1"));
        case Char: return ReadChar(text);
        case I1: return ReadInteger<std::int8_t>(text);
        case I2: return ReadInteger<std::int16_t>(text);
        case I4: return ReadInteger<std::int32_t>(text);
        case I8: return ReadInteger<std::int64_t>(text);
        case UI1: return ReadInteger<std::uint8_t>(text);
        case UI2: return ReadInteger<std::uint16_t>(text);
        case UI4: return ReadInteger<std::uint32_t>(text);
        case UI8: return ReadInteger<std::uint64_t>(text);
        case R4: return ReadReal<float>(text);
        case R8: return ReadReal<double>(text);
        case Fixed: return ReadFixed(text);
        case Date:
        case DateTime:
        case DateTimeZone:
        case Time:
        case TimeZone: return ReadDate(type.base, text);
        // Strings, uris, name tokens, ids and references pass with any content of the right
        // length.
        default: return textIf(true);
    }
}

// The text that a value has in the given type, before it is checked.
std::optional<std::string> Spell(Base base, const Variant& value) {
    // The ranges below rest on the order of the values in Base. A conversion that fails in the
    // Boolean, integer or date branch falls through to the plain text, which Write then judges.
    const bool isText = value.vt == VT_BSTR;
    if (base == Boolean) {
        const auto truth = com::ToBool(value);
        if (truth) return *truth ? "1" : "0";
    } else if (base == Char && !isText) {
        const auto code = com::ToLong(value);
        if (!code || *code < 0 || *code > 0xFFFF) return std::nullopt;
        return ToUtf8(std::u16string(1, static_cast<char16_t>(*code)));
    } else if (base >= I1 && base <= UI8 && (value.vt == VT_R4 || value.vt == VT_R8)) {
        // A real is made whole first, as the integer readers take no fraction.
        if (const auto rounded = com::ToLong(value)) return std::to_string(*rounded);
    } else if (base >= Date && base <= TimeZone && !isText) {
        if (const auto date = com::ToDouble(value)) return FormatDate(*date, FormOf(base));
    } else if (base >= BinHex && !isText && value.vt != VT_EMPTY) {
        const bool isArray = (value.vt & VT_ARRAY) != 0;
        const auto bytes = com::ElementsOf<std::uint8_t>(isArray ? value.parray : nullptr);
        if (!bytes) return std::nullopt;
        return base == BinHex ? ToHex(*bytes) : ToBase64(*bytes);
    }
    return com::ToText(value);
}

}  // namespace

std::optional<Base> DataType::BaseNamed(std::string_view name) {
    return ValueOf(kNames, name);
}

const DataType& DataType::Text() {
    static const DataType text;
    return text;
}

std::string_view DataType::name() const {
    return NameOf(kNames, base).value_or("");
}

std::string_view DataType::Significant(std::string_view text) const {
    return base == String ? text : Trim(text);
}

// Hex digits are checked without making the bytes.
bool DataType::Accepts(std::string_view text) const {
    text = Significant(text);
    if (base == BinHex) {
        return text.size() % 2 == 0 && Fits(*this, text.size() / 2) &&
               std::ranges::all_of(text, [](char c) { return HexDigitValue(c) >= 0; });
    }
    // White space and padding hide the number of bytes, so the text is decoded to learn it.
    if (base == BinBase64) return ReadBytes(*this, text).has_value();
    return Convert(*this, text).has_value();
}

std::optional<Variant> DataType::Read(std::string_view text) const {
    text = Significant(text);
    auto value = Convert(*this, text);
    // An empty variant from Convert means that the text itself is the value.
    if (value && value->vt == VT_EMPTY) value = Variant(text);
    return value;
}

std::optional<std::string> DataType::Write(const VARIANT& value) const {
    Variant plain;
    // Follows a VT_BYREF variant to its value, so that Spell need not deal with references.
    if (FAILED(VariantCopyInd(plain.put(), const_cast<VARIANT*>(&value)))) return std::nullopt;
    auto text = Spell(base, plain);
    // Spell does not look at ranges or lengths: 300 for a ui1 is turned down only here.
    if (text && !Accepts(*text)) text.reset();
    return text;
}

}  // namespace zel::xml
