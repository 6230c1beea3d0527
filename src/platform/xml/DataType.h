#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Variant.h"

namespace zel::xml {

// A data type of the schema language, with its restrictions.
struct DataType {
    enum class Base {
        String,
        Uri,
        NmToken,
        NmTokens,
        Id,
        IdRef,
        IdRefs,
        Enumeration,
        Uuid,
        Boolean,
        Char,
        I1,
        I2,
        I4,
        I8,
        UI1,
        UI2,
        UI4,
        UI8,
        Number,
        R4,
        R8,
        Fixed,
        Date,
        DateTime,
        DateTimeZone,
        Time,
        TimeZone,
        BinHex,
        BinBase64,
    };

    static std::optional<Base> BaseNamed(std::string_view name);
    // The type of everything that has none.
    static const DataType& Text();

    std::string_view name() const;
    bool Accepts(std::string_view text) const;
    // What of a text the type judges and reads: all of a string, and of any other type what lies
    // between the white space around it.
    std::string_view Significant(std::string_view text) const;
    // An id, or a reference to one.
    bool IsReference() const {
        return base == Base::Id || base == Base::IdRef || base == Base::IdRefs;
    }
    // The typed value of a text, and the text of a value; nothing for one that does not fit.
    std::optional<com::Variant> Read(std::string_view text) const;
    std::optional<std::string> Write(const VARIANT& value) const;

    Base base = Base::String;
    std::vector<std::string> values{};  // of an enumeration
    // In characters, or in bytes for the binary types.
    std::size_t minLength = 0;
    std::size_t maxLength = SIZE_MAX;
};

}  // namespace zel::xml
