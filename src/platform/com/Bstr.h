#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "ComBase.h"

namespace zel::com {

// The text of a BSTR as UTF-8; a null BSTR is the empty text.
std::string TextOf(BSTR text);
// A new BSTR, never null, for an out-parameter.
[[nodiscard]] BSTR NewBstr(std::string_view text);

// Owns a BSTR. Null and empty are different, and a copy keeps the difference.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::string_view text) : text_(NewBstr(text)) {}
    explicit Bstr(BSTR text);
    Bstr(const Bstr& other) : Bstr(other.text_) {}
    Bstr(Bstr&& other) noexcept : text_(other.detach()) {}
    Bstr& operator=(Bstr other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }
    ~Bstr() { SysFreeString(text_); }

    operator BSTR() const { return text_; }
    BSTR get() const { return text_; }
    std::string text() const { return TextOf(text_); }

    // Frees the text and offers the place to an out-parameter.
    BSTR* put() {
        *this = Bstr();
        return &text_;
    }
    // Hands the text to the caller.
    [[nodiscard]] BSTR detach() { return std::exchange(text_, nullptr); }
    // A further text, for an out-parameter.
    [[nodiscard]] BSTR copy() const { return Bstr(*this).detach(); }

private:
    BSTR text_ = nullptr;
};

}  // namespace zel::com
