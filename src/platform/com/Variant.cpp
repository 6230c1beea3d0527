#include "Variant.h"

#include <bit>
#include <cmath>

#include "Bstr.h"
#include "ComError.h"
#include "Date.h"
#include "Text.h"

namespace zel::com {
namespace {

std::string FormatCurrency(std::int64_t tenThousandths) {
    std::string fraction = std::to_string(10000 + std::abs(tenThousandths % 10000)).substr(1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return (tenThousandths < 0 ? "-" : "") + std::to_string(std::abs(tenThousandths / 10000)) +
           (fraction.empty() ? "" : ".") + fraction;
}

// Besides decimal numbers, Automation reads hexadecimal ones written as &H1F.
std::optional<double> ReadNumber(std::string_view text) {
    text = Trim(text);
    if (!EqualsIgnoreCase(text.substr(0, 2), "&H")) return ParseNumber(text);
    const auto bits = ParseInteger<std::uint32_t>(text.substr(2), 16);
    if (!bits) return std::nullopt;
    return static_cast<std::int32_t>(*bits);
}

std::optional<LONG> Round(std::optional<double> number) {
    if (!number) return std::nullopt;
    const double rounded = *number - std::remainder(*number, 1.0);
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) return std::nullopt;
    return static_cast<LONG>(rounded);
}

// Empty for a reference that cannot be followed.
std::optional<Variant> Dereference(const VARIANT& reference) {
    Variant value;
    if (FAILED(VariantCopyInd(value.put(), const_cast<VARIANT*>(&reference)))) return std::nullopt;
    return value;
}

}  // namespace

Variant::Variant(const VARIANT& value) : VARIANT{} {
    ThrowIfFailed(VariantCopyInd(this, const_cast<VARIANT*>(&value)));
}

Variant::Variant(std::string_view text) : VARIANT{} {
    bstrVal = NewBstr(text);
    vt = VT_BSTR;
}

Variant::Variant(double value) : VARIANT{} {
    dblVal = value;
    vt = VT_R8;
}

Variant::Variant(float value) : VARIANT{} {
    fltVal = value;
    vt = VT_R4;
}

// On a little-endian machine the narrower members are the low bytes of the widest.
Variant::Variant(VARTYPE type, std::int64_t value) : VARIANT{} {
    static_assert(std::endian::native == std::endian::little);
    llVal = value;
    vt = type;
}

Variant::Variant(IDispatch* object) : VARIANT{} {
    if (object) object->AddRef();
    pdispVal = object;
    vt = VT_DISPATCH;
}

Variant Variant::OfDate(DATE value) {
    Variant result(value);
    result.vt = VT_DATE;
    return result;
}

Variant Variant::OfBytes(std::span<const std::uint8_t> bytes) {
    Variant result;
    result.parray = SafeArray::OfBytes(bytes).detach();
    result.vt = VT_ARRAY | VT_UI1;
    return result;
}

VARTYPE Variant::IntegerType(std::size_t size, bool isSigned) {
    switch (size) {
        case 1: return isSigned ? VT_I1 : VT_UI1;
        case 2: return isSigned ? VT_I2 : VT_UI2;
        case 4: return isSigned ? VT_I4 : VT_UI4;
        default: return isSigned ? VT_I8 : VT_UI8;
    }
}

std::optional<std::string> ToText(const VARIANT& value) {
    if ((value.vt & VT_BYREF) != 0) {
        const auto target = Dereference(value);
        return target ? ToText(*target) : std::nullopt;
    }
    switch (value.vt) {
        case VT_EMPTY: return "";
        case VT_BSTR: return TextOf(value.bstrVal);
        case VT_BOOL: return value.boolVal != VARIANT_FALSE ? "-1" : "0";
        case VT_I1: return std::to_string(static_cast<signed char>(value.cVal));
        case VT_I2: return std::to_string(value.iVal);
        case VT_I4: return std::to_string(value.lVal);
        case VT_I8: return std::to_string(value.llVal);
        case VT_INT: return std::to_string(value.intVal);
        case VT_UI1: return std::to_string(value.bVal);
        case VT_UI2: return std::to_string(value.uiVal);
        case VT_UI4: return std::to_string(value.ulVal);
        case VT_UI8: return std::to_string(value.ullVal);
        case VT_UINT: return std::to_string(value.uintVal);
        case VT_R4: return FormatNumber(value.fltVal);
        case VT_R8: return FormatNumber(value.dblVal);
        case VT_CY: return FormatCurrency(value.cyVal.int64);
        case VT_DATE: return FormatDate(value.date, DateForm::DateTime);
        default: return std::nullopt;
    }
}

std::optional<double> ToDouble(const VARIANT& value) {
    const auto target = Dereference(value);
    if (!target) return std::nullopt;
    switch (target->vt) {
        case VT_EMPTY: return 0;
        case VT_R4: return target->fltVal;
        case VT_R8: return target->dblVal;
        case VT_DATE: return target->date;
        default: return ReadNumber(ToText(*target).value_or(""));
    }
}

std::optional<LONG> ToLong(const VARIANT& value) {
    return Round(ToDouble(value));
}

std::optional<LONG> ToLong(std::string_view text) {
    return Round(ReadNumber(text));
}

std::optional<bool> ToBool(const VARIANT& value) {
    if (const auto number = ToDouble(value)) return *number != 0;
    const std::string word = ToLower(ToText(value).value_or(""));
    if (word != "true" && word != "false") return std::nullopt;
    return word == "true";
}

}  // namespace zel::com
