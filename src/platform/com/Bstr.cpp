/*
 * Converts between UTF-8 strings and BSTRs; allocations go through one helper that throws
 * std::bad_alloc instead of returning null.
 */
#include "Bstr.h"

#include <algorithm>
#include <new>

#include "Text.h"

namespace zel::com {
namespace {

static_assert(sizeof(OLECHAR) == sizeof(char16_t));

BSTR Allocate(const OLECHAR* text, std::size_t length) {
    // Checked before the cast, which would cut a larger length short.
    BSTR copy = length <= INT32_MAX ? SysAllocStringLen(text, static_cast<UINT>(length)) : nullptr;
    if (!copy) throw std::bad_alloc();
    return copy;
}

}  // namespace

std::string TextOf(BSTR text) {
    return ToUtf8({reinterpret_cast<const char16_t*>(text), SysStringLen(text)});
}

BSTR NewBstr(std::string_view text) {
    if (IsAscii(text)) {
        // With a null source the characters are left for the copy below, which widens each char to
        // one unit.
        BSTR copy = Allocate(nullptr, text.size());
        std::ranges::copy(text, copy);
        return copy;
    }
    const std::u16string units = ToUtf16(text);
    return Allocate(reinterpret_cast<const OLECHAR*>(units.data()), units.size());
}

// Taking the stored length keeps embedded null characters.
Bstr::Bstr(BSTR text) : text_(text ? Allocate(text, SysStringLen(text)) : nullptr) {}

}  // namespace zel::com
