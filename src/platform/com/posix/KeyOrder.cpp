#include "KeyOrder.h"

#include <algorithm>

namespace zel::com {
namespace {

int Rank(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return Rank(c - 'A' + 'a');
    if (c >= '0' && c <= '9') return 0x100 + c;
    return (c >= 'a' && c <= 'z') || c >= 0x80 ? 0x200 + c : c;
}

}  // namespace

bool KeyOrder::operator()(const std::string& a, const std::string& b) const {
    // Mostly the first byte that differs decides, unless it differs in case alone.
    const auto [atA, atB] = std::ranges::mismatch(a, b);
    if (atA == a.end() || atB == b.end()) return atA == a.end() && atB != b.end();
    if (Rank(*atA) != Rank(*atB)) return Rank(*atA) < Rank(*atB);

    const auto [inA, inB] = std::ranges::mismatch(a, b, {}, Rank, Rank);
    if (inA == a.end() && inB == b.end()) return a > b;  // Lower case first.
    return inB != b.end() && (inA == a.end() || Rank(*inA) < Rank(*inB));
}

}  // namespace zel::com
