// What the messages of several services have in common.
#pragma once

#include <cstdint>
#include <optional>

#include "Message.h"
#include "NameTable.h"
#include "Text.h"

namespace zel {

inline constexpr std::string_view kReference = "fftypes:communicationReference";
inline constexpr std::string_view kAddress = "fftypes:DataLinkAddress";

// The ending of a few methods' catch-all texts.
inline constexpr std::string_view kFullStop = ". ";

// For the element that the message stands at.
inline void PutAddress(Message& message, short linkId, short nodeId, short selector) {
    message.Put("nodeId", nodeId).Put("linkId", linkId).Put("selector", selector);
}

// Without the address, the result is flagged and all three are -1.
template <class Convert>
void GetAddress(Message& message, short* linkId, short* nodeId, short* selector, Convert convert) {
    if (!message.Below(kAddress, Effect::Flag)) *linkId = *nodeId = *selector = -1;
    message.Get("linkId", linkId, convert)
        .Get("nodeId", nodeId, convert)
        .Get("selector", selector, convert);
}

// An index is sent unsigned, or as any VARIANT, so one may not fit VT_I4: that one is handed out
// as its text.
inline VARIANT AsLongOrText(std::string_view text) {
    const auto number = AsLongVariant(text);
    return number ? *number : AsText(text);
}

// The same for a reader that gives nothing for a text that is no number: an index that only its
// schema's 64 bits hold still comes as its text.
inline std::optional<VARIANT> AsIndex(std::string_view text) {
    if (auto number = AsLongVariant(text)) return number;
    if (!ParseInteger<std::int64_t>(text)) return std::nullopt;
    return AsText(text);
}

// For an fftypes:Index that the message stands at.
inline void PutAccessFlags(Message& message, const VARIANT& readAccess,
                           const VARIANT& writeAccess) {
    message.PutOrRemove("fdt:readAccess", readAccess).PutOrRemove("fdt:writeAccess", writeAccess);
}

// A value that the table lacks has no text that a reader would take back: it is a bad value.
template <class Value, std::size_t N>
void PutNamed(Message& message, std::string_view name, Value value,
              const Named<Value> (&table)[N]) {
    const auto text = NameOf(table, value);
    if (text) message.Put(name, *text);
    message.Check(text.has_value());
}

enum class Case { Exact, Ignored };

// A text that the table lacks leaves the out-value alone, and is a bad value: the caller must not
// take the value that it had for one that the text holds.
template <class Value, std::size_t N>
void GetNamed(Message& message, std::string_view name, Value* out, const Named<Value> (&table)[N],
              Case letterCase) {
    message.Get(name, out, [&](std::string_view text) -> std::optional<Value> {
        for (const Named<Value>& row : table) {
            if (letterCase == Case::Exact ? row.name == text : EqualsIgnoreCase(row.name, text)) {
                return row.value;
            }
        }
        return std::nullopt;
    });
}

}  // namespace zel
