// The name or value of a node, in 16 bytes. Most names and values are short, so that most nodes
// need no allocation but their own.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zel::xml {

class CompactText {
public:
    CompactText() = default;
    CompactText(std::string_view text) { Assign(text); }
    CompactText(const CompactText& other) : CompactText(other.view()) {}
    CompactText& operator=(const CompactText& other) { return *this = other.view(); }
    CompactText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    ~CompactText() { Free(); }

    operator std::string_view() const { return view(); }
    std::string_view view() const {
        return IsLong() ? std::string_view(long_.data, long_.size)
                        : std::string_view(short_, kShortest - short_[kShortest]);
    }
    std::string str() const { return std::string(view()); }
    bool empty() const { return size() == 0; }
    std::size_t size() const { return view().size(); }

    friend bool operator==(const CompactText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const CompactText& a, const CompactText& b) {
        return a.view() == b.view();
    }

private:
    // The last byte says how much shorter than the longest short text this one is, so that a text
    // of that length ends in a zero; a long one sets it to kLong.
    static constexpr std::size_t kShortest = 15;
    static constexpr char kLong = -1;

    bool IsLong() const { return short_[kShortest] == kLong; }

    void Free() {
        if (IsLong()) delete[] long_.data;
    }

    // The text may lie in this one's own storage.
    void Assign(std::string_view text) {
        if (text.size() <= kShortest) {
            char copy[kShortest + 1] = {};
            text.copy(copy, text.size());
            Free();
            std::memcpy(short_, copy, sizeof copy);
            short_[kShortest] = static_cast<char>(kShortest - text.size());
            return;
        }
        if (text.size() > UINT32_MAX) throw std::length_error("The text is too long for a node.");
        char* data = new char[text.size()];
        text.copy(data, text.size());
        Free();
        long_ = {data, static_cast<std::uint32_t>(text.size()), {}};
        short_[kShortest] = kLong;
    }

    struct Long {
        char* data;
        std::uint32_t size;
        char unused[3];
    };
    union {
        char short_[kShortest + 1] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kShortest};
        Long long_;
    };
};

static_assert(sizeof(CompactText) == 16);

}  // namespace zel::xml
