#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ComBase.h"
#include "SafeArray.h"

namespace zel::com {

// Owns a VARIANT, and can be passed wherever one is read.
class Variant : public VARIANT {
public:
    Variant() : VARIANT{} {}
    // Copies the value; where it is a reference, the value that it refers to.
    explicit Variant(const VARIANT& value);
    explicit Variant(std::string_view text);
    explicit Variant(double value);
    explicit Variant(float value);
    // VT_I1 to VT_UI8, by the integer's size and sign.
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) explicit Variant(Integer value)
        : Variant(IntegerType(sizeof value, std::is_signed_v<Integer>), value) {}
    // An integer under the given type, such as VT_BOOL, VT_INT, VT_CY or VT_ERROR.
    Variant(VARTYPE type, std::int64_t value);
    // VT_DISPATCH, with a reference of its own.
    explicit Variant(IDispatch* object);

    static Variant OfDate(DATE value);
    static Variant OfBytes(std::span<const std::uint8_t> bytes);

    Variant(const Variant& other) : Variant(static_cast<const VARIANT&>(other)) {}
    Variant(Variant&& other) noexcept : VARIANT(other.detach()) {}
    Variant& operator=(Variant other) noexcept {
        std::swap<VARIANT>(*this, other);
        return *this;
    }
    ~Variant() { VariantClear(this); }

    // Clears the value and offers the place to an out-parameter.
    VARIANT* put() {
        VariantClear(this);
        return this;
    }
    // Hands the value to the caller.
    [[nodiscard]] VARIANT detach() { return std::exchange<VARIANT>(*this, VARIANT{}); }

private:
    static VARTYPE IntegerType(std::size_t size, bool isSigned);
};

constexpr VARIANT_BOOL ToVariantBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The Automation conversions, the same in every locale. They see through references, take VT_EMPTY
// as "" or 0 and VARIANT_TRUE as -1, and give nothing for a value that does not convert.

// Dates come out in ISO 8601, and real numbers with as many digits as they need to read back.
std::optional<std::string> ToText(const VARIANT& value);
std::optional<double> ToDouble(const VARIANT& value);
// A fraction is rounded, a half to the even neighbour.
std::optional<LONG> ToLong(const VARIANT& value);
std::optional<LONG> ToLong(std::string_view text);
// Also reads the words "true" and "false".
std::optional<bool> ToBool(const VARIANT& value);

}  // namespace zel::com
