// Expected failures are result codes. Anything else leaves a method as a thrown `char*`, which
// points to the calling thread's ErrorTextBuffer and is good until that thread's next error.
#pragma once

#include <string>
#include <string_view>

namespace zel {

// The endings of the catch-all texts. Callers match whole texts, blanks included.
inline constexpr std::string_view kOneBlank = "... ";
inline constexpr std::string_view kTwoBlanks = "...  ";
inline constexpr std::string_view kInAssignment = "... exception in XMLObject assignment ";

// What a method throws for an exception that has no text of its own.
class CatchAll {
public:
    // "GENERIC EXCEPTION : owner::method" and the ending.
    constexpr CatchAll(std::string_view owner, std::string_view method, std::string_view ending)
        : owner_(owner), method_(method), ending_(ending) {}
    // A text that does not follow the pattern.
    constexpr CatchAll(const char* text) : ending_(text) {}

    std::string text() const;

private:
    std::string_view owner_;
    std::string_view method_;
    std::string_view ending_;
};

// Copies at most 1023 characters into the buffer and throws it.
[[noreturn]] void ThrowText(std::string_view text);

// For a catch block. Throws the text of a COM error or of a failed allocation, passes a thrown
// text on, and returns for any other exception.
void RethrowIfKnown();

template <class Body>
auto Guarded(const CatchAll& catchAll, Body&& body) {
    try {
        return body();
    } catch (...) {
        RethrowIfKnown();
        ThrowText(catchAll.text());
    }
}

}  // namespace zel
