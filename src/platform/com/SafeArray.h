#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ComBase.h"

namespace zel::com {

// Owns a one-dimensional array.
class SafeArray {
public:
    SafeArray() = default;
    // The elements start as zero.
    SafeArray(VARTYPE type, std::size_t count, LONG lowerBound = 0);
    SafeArray(SafeArray&& other) noexcept : array_(other.detach()) {}
    SafeArray& operator=(SafeArray other) noexcept {
        std::swap(array_, other.array_);
        return *this;
    }
    ~SafeArray();

    static SafeArray OfBytes(std::span<const std::uint8_t> bytes);
    // A missing text becomes a null BSTR.
    static SafeArray OfTexts(const std::vector<std::optional<std::string>>& texts);
    // Takes over the caller's array.
    static SafeArray Adopt(SAFEARRAY* array);

    SAFEARRAY* get() const { return array_; }
    // For an in or in-out parameter: the array stays.
    SAFEARRAY** address() { return &array_; }
    // Destroys the array and offers the place to an out-parameter.
    SAFEARRAY** put() {
        *this = SafeArray();
        return &array_;
    }
    // Hands the array to the caller.
    [[nodiscard]] SAFEARRAY* detach() { return std::exchange(array_, nullptr); }

private:
    SAFEARRAY* array_ = nullptr;
};

// Whether this is a one-dimensional array of BSTRs, or else of plain values of the given size.
bool Holds(SAFEARRAY* array, bool texts, std::size_t elementSize);

// The elements from the lower bound on; nothing unless this is a one-dimensional array of T.
template <class T>
std::optional<std::span<T>> ElementsOf(SAFEARRAY* array) {
    if (!Holds(array, std::is_same_v<T, BSTR>, sizeof(T))) return std::nullopt;
    return std::span(static_cast<T*>(array->pvData), array->rgsabound[0].cElements);
}

// Resizes a byte array in place, with lower bound 0, and fills it.
// False if it is no byte array or may not be resized.
bool AssignBytes(SAFEARRAY* array, std::span<const std::uint8_t> bytes);

}  // namespace zel::com
