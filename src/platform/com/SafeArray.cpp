/*
 * Creates, fills and checks one-dimensional SAFEARRAYs, working on their elements directly through
 * pvData.
 */
#include "SafeArray.h"

#include <algorithm>
#include <new>

#include "Bstr.h"

namespace zel::com {

SafeArray::SafeArray(VARTYPE type, std::size_t count, LONG lowerBound) {
    SAFEARRAYBOUND bound = {static_cast<ULONG>(count), lowerBound};
    array_ = SafeArrayCreate(type, 1, &bound);
    if (!array_) throw std::bad_alloc();
}

SafeArray::~SafeArray() {
    if (array_) SafeArrayDestroy(array_);
}

SafeArray SafeArray::OfBytes(std::span<const std::uint8_t> bytes) {
    SafeArray array(VT_UI1, bytes.size());
    std::ranges::copy(bytes, static_cast<std::uint8_t*>(array.get()->pvData));
    return array;
}

SafeArray SafeArray::OfTexts(const std::vector<std::optional<std::string>>& texts) {
    SafeArray array(VT_BSTR, texts.size());
    // NewBstr may throw midway. The remaining elements are still null, so destroying the array
    // frees just the texts made so far.
    std::ranges::transform(texts, static_cast<BSTR*>(array.get()->pvData),
                           [](const auto& text) { return text ? NewBstr(*text) : nullptr; });
    return array;
}

SafeArray SafeArray::Adopt(SAFEARRAY* array) {
    SafeArray owner;
    owner.array_ = array;
    return owner;
}

bool Holds(SAFEARRAY* array, bool texts, std::size_t elementSize) {
    if (!array || array->cDims != 1 || array->cbElements != elementSize) return false;
    VARTYPE type = VT_EMPTY;
    SafeArrayGetVartype(array, &type);
    // Size alone cannot tell a BSTR from a number as wide as a pointer, so the element type has to
    // settle it.
    return texts == (type == VT_BSTR);
}

bool AssignBytes(SAFEARRAY* array, std::span<const std::uint8_t> bytes) {
    SAFEARRAYBOUND bound = {static_cast<ULONG>(bytes.size()), 0};
    // Holds comes first so that an array of another kind is never resized. The bytes must not lie
    // in this array, as resizing may move or free its memory.
    if (!Holds(array, false, 1) || FAILED(SafeArrayRedim(array, &bound))) return false;
    std::ranges::copy(bytes, static_cast<std::uint8_t*>(array->pvData));
    return true;
}

}  // namespace zel::com
