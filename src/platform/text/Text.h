// Text inside the components is UTF-8. Nothing here depends on the locale.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zel {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::string_view kWhiteSpace = " \t\r\n";

// Nearly every text is. Without an early exit, the compiler checks many characters at once.
template <class Unit>
bool IsAscii(std::basic_string_view<Unit> text) {
    std::make_unsigned_t<Unit> bits = 0;
    for (const Unit unit : text) bits |= unit;
    return bits < 0x80;
}

// An unpaired surrogate survives the way there and back, but is no valid UTF-8 in between.
std::string ToUtf8(std::u16string_view text);
// A byte that belongs to no sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
bool IsUtf8(std::string_view text);
// The length of the longest prefix that is valid UTF-8 and holds only characters that XML allows.
std::size_t XmlTextLength(std::string_view text);
bool IsXmlCharacter(char32_t c);
// One character, of any value up to U+10FFFF, as UTF-8.
void AppendUtf8(std::string& text, char32_t c);
std::size_t CountCharacters(std::string_view text);

std::string_view Trim(std::string_view text);
// The text in single quotes for a message, cut after 80 bytes.
std::string Quoted(std::string_view text);
// Empty pieces are dropped.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators);
// These two know ASCII letters only.
std::string ToLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Two lower-case digits per byte.
std::string ToHex(std::span<const std::uint8_t> bytes);
// Nothing unless the text is an even number of hexadecimal digits.
std::optional<Bytes> FromHex(std::string_view text);
// -1 for a character that is no hexadecimal digit.
int HexDigitValue(char c);

// Nothing unless the whole text is one integer in the range of T.
template <class T>
std::optional<T> ParseInteger(std::string_view text, int base = 10) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The decimal number at the start of the text, after blanks and a sign; 0 without digits.
// Nothing for a number beyond 32 bits.
std::optional<std::int32_t> ReadLeadingInteger(std::string_view text);
// The same, but a number beyond 32 bits gives the nearest limit.
std::int32_t LeadingInteger(std::string_view text);

// Whether the whole text is a sign, digits, an optional fraction and an optional exponent.
bool IsNumber(std::string_view text);
// Nothing unless the text is such a number and a double can hold it.
std::optional<double> ParseNumber(std::string_view text);
// The shortest text that reads back as the same value.
std::string FormatNumber(double value);
std::string FormatNumber(float value);

}  // namespace zel
