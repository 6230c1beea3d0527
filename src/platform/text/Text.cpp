#include "Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zel {
namespace {

constexpr char32_t kMalformed = 0xFFFFFFFF;
constexpr std::string_view kDigits = "0123456789";

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

bool IsContinuation(char byte) {
    return (byte & 0xC0) == 0x80;
}

// Takes one character off the front of a text that is not empty.
char32_t TakeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    if (lead < 0xC2 || lead > 0xF4) return kMalformed;

    const std::size_t more = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = lead & (0x3FU >> more);
    for (std::size_t i = 0; i < more; ++i) {
        if (text.empty() || !IsContinuation(text.front())) return kMalformed;
        c = c << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
    return c < kSmallest[more] || c > 0x10FFFF ? kMalformed : c;
}

char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool TakeOneOf(std::string_view& text, std::string_view characters) {
    if (text.empty() || characters.find(text.front()) == std::string_view::npos) return false;
    text.remove_prefix(1);
    return true;
}

std::string_view TakeDigits(std::string_view& text) {
    const std::string_view digits = text.substr(0, text.find_first_not_of(kDigits));
    text.remove_prefix(digits.size());
    return digits;
}

template <class Real>
std::string FormatReal(Real value) {
    const double size = std::abs(value);
    const bool plain = size == 0 || (size >= 1e-5 && size < 1e15);
    std::array<char, 48> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    return {buffer.data(), written.ptr};
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    if (IsAscii(text)) return {text.begin(), text.end()};
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            result += static_cast<char>(c);
            continue;
        }
        if ((c & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) {
            c = 0x10000 + ((c & 0x3FF) << 10) + (text[++i] & 0x3FF);
        }
        AppendUtf8(result, c);
    }
    return result;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string result(text.size(), 0);
    std::size_t length = 0;
    while (!text.empty()) {
        const char32_t c = TakeCharacter(text);
        if (c < 0x10000) {
            result[length++] = static_cast<char16_t>(c);
        } else if (c == kMalformed) {
            result[length++] = u'\uFFFD';
        } else {
            result[length++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            result[length++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    result.resize(length);
    return result;
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const char32_t c = TakeCharacter(text);
        if (c == kMalformed || IsSurrogate(c)) return false;
    }
    return true;
}

std::size_t XmlTextLength(std::string_view text) {
    unsigned char lowest = ' ';
    for (const unsigned char byte : text) lowest = std::min(lowest, byte);
    if (lowest == ' ' && IsAscii(text)) return text.size();

    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t position = text.size() - rest.size();
        const char32_t c = TakeCharacter(rest);
        if (!IsXmlCharacter(c)) return position;
    }
    return text.size();
}

bool IsXmlCharacter(char32_t c) {
    return (c >= 0x20 && c <= 0xD7FF) || c == '\t' || c == '\n' || c == '\r' ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
        return;
    }
    const int more = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    text += static_cast<char>(0xFF80 >> more | c >> 6 * more);
    for (int i = more - 1; i >= 0; --i) text += static_cast<char>(0x80 | (c >> 6 * i & 0x3F));
}

std::size_t CountCharacters(std::string_view text) {
    return text.size() - std::ranges::count_if(text, IsContinuation);
}

std::string_view Trim(std::string_view text) {
    const auto isWhite = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
    return text;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kLongest = 80;
    return "'" + std::string(text.substr(0, kLongest)) + (text.size() > kLongest ? "...'" : "'");
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::string_view piece = text.substr(0, text.find_first_of(separators));
        if (!piece.empty()) pieces.push_back(piece);
        text.remove_prefix(std::min(piece.size() + 1, text.size()));
    }
    return pieces;
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), LowerCase);
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, LowerCase, LowerCase);
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0xF];
    }
    return text;
}

std::optional<Bytes> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigitValue(text[2 * i]);
        const int low = HexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return bytes;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> ReadLeadingInteger(std::string_view text) {
    using Limits = std::numeric_limits<std::int32_t>;
    text = Trim(text);
    const bool negative = text.starts_with('-');
    TakeOneOf(text, "+-");
    std::string_view digits = TakeDigits(text);
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) return 0;
    const auto size = ParseInteger<std::int64_t>(digits);
    if (!size) return std::nullopt;
    const std::int64_t value = negative ? -*size : *size;
    if (value < Limits::min() || value > Limits::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t LeadingInteger(std::string_view text) {
    using Limits = std::numeric_limits<std::int32_t>;
    const bool negative = Trim(text).starts_with('-');
    return ReadLeadingInteger(text).value_or(negative ? Limits::min() : Limits::max());
}

bool IsNumber(std::string_view text) {
    TakeOneOf(text, "+-");
    std::size_t digits = TakeDigits(text).size();
    if (TakeOneOf(text, ".")) digits += TakeDigits(text).size();
    if (TakeOneOf(text, "eE")) {
        TakeOneOf(text, "+-");
        if (TakeDigits(text).empty()) return false;
    }
    return digits > 0 && text.empty();
}

std::optional<double> ParseNumber(std::string_view text) {
    if (!IsNumber(text)) return std::nullopt;
    TakeOneOf(text, "+");
    double value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc()) return std::nullopt;
    return value;
}

std::string FormatNumber(double value) {
    return FormatReal(value);
}

std::string FormatNumber(float value) {
    return FormatReal(value);
}

}  // namespace zel
