#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace zel {

// One row of a table that maps values to texts in both directions. The first matching row wins.
template <class Value>
struct Named {
    Value value;
    std::string_view name;
};

template <class Value, std::size_t N>
constexpr std::optional<std::string_view> NameOf(const Named<Value> (&table)[N],
                                                 std::type_identity_t<Value> value) {
    for (const auto& row : table) {
        if (row.value == value) return row.name;
    }
    return std::nullopt;
}

template <class Value, std::size_t N>
constexpr std::optional<Value> ValueOf(const Named<Value> (&table)[N], std::string_view name) {
    for (const auto& row : table) {
        if (row.name == name) return row.value;
    }
    return std::nullopt;
}

}  // namespace zel
