#pragma once

#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "XMLUtilities.h"

namespace zel {

// What a mishap does to the method that meets it.
enum class Effect {
    Skip,   // nothing
    Flag,   // the result flag is VARIANT_FALSE, and the method goes on
    Fail,   // E_FAIL at once; what has been written is undone, what has been read stays
    Throw,  // the COM error E_POINTER
};

// How a message method reports. The protocols differ in this, and their callers rely on it.
struct Policy {
    // What the result flag is set to first, and so what it holds beside E_FAIL.
    std::optional<VARIANT_BOOL> firstResult = std::nullopt;

    Effect missingMessage = Effect::Fail;
    // Without this, a method that fails without its message fails without a DOM too, and one
    // that would go on throws for lack of one.
    std::optional<Effect> missingDom = std::nullopt;
    // A write never passes over what is missing, since it would report a value as sent that is
    // not: where these two say Skip, it makes the element or attribute if the schema allows it
    // there, and meets a bad value if not.
    Effect missingElement = Effect::Fail;
    Effect missingAttribute = Effect::Fail;
    // A value that the DOM refuses, or a text that does not convert.
    Effect badValue = Effect::Fail;

    // Whether an exception of the DOM's holder takes InitContent's text in place of the method's.
    bool usesInitContent = false;
};

// Every element and attribute must be there, and only success is written to the flag.
inline constexpr Policy kStrict = {};
// The same, but an attribute may be left out.
inline constexpr Policy kSparse = {.missingAttribute = Effect::Skip};
// As kStrict, with VARIANT_FALSE beside E_FAIL.
inline constexpr Policy kStrictFromFalse = {.firstResult = VARIANT_FALSE, .usesInitContent = true};

// Only the message element must be there. The two differ in the flag that they give without it.
constexpr Policy Lenient(VARIANT_BOOL firstResult) {
    return {.firstResult = firstResult,
            .missingElement = Effect::Skip,
            .missingAttribute = Effect::Skip,
            .badValue = Effect::Flag,
            .usesInitContent = true};
}
inline constexpr Policy kLenientFromTrue = Lenient(VARIANT_TRUE);
inline constexpr Policy kLenientFromFalse = Lenient(VARIANT_FALSE);

// Only the result flag tells of a failure, unless there is no DOM at all. What a text left out is
// made where the schema allows it there.
inline constexpr Policy kFlagOnly = {.missingMessage = Effect::Flag,
                                     .missingDom = Effect::Fail,
                                     .missingElement = Effect::Flag,
                                     .missingAttribute = Effect::Skip,
                                     .badValue = Effect::Flag};

// Writes and reads the attributes of a message, at one element after the other. A message has
// the shape of its template, or of a peer's text, which may leave out what its schema allows; a
// write makes only that. Once it has failed, every step is idle.
class Message {
public:
    // Begins at the message element, which is the first one that the path matches.
    Message(xml::Document dom, std::string_view path, const Policy& policy);

    bool failed() const { return failed_; }
    bool flagged() const { return flagged_; }
    void Apply(Effect effect);

    // Whether the current element is there and nothing has failed.
    explicit operator bool() const { return static_cast<bool>(element_); }
    const xml::Node& element() const { return element_; }
    const xml::Document& dom() const { return dom_; }

    // These move to an element anywhere in the document, or by its path from the message element.
    // `ifMissing` overrides the policy. The attributes of a missing element are passed over.
    Message& At(std::string_view path, std::optional<Effect> ifMissing = std::nullopt);
    Message& Below(std::string_view path, std::optional<Effect> ifMissing = std::nullopt,
                   std::size_t index = 0);
    Message& At(const xml::Node& node);

    Message& Put(std::string_view name, const xml::Value& value);
    Message& PutBytes(std::string_view name, SAFEARRAY* bytes);
    // In the form of the attribute's data type.
    Message& PutTypedBytes(std::string_view name, SAFEARRAY* bytes);
    // VT_EMPTY, or a null text, removes the attribute.
    Message& PutOrRemove(std::string_view name, const VARIANT& value);
    Message& PutOrRemove(std::string_view name, BSTR text);
    Message& Remove(std::string_view name);

    // A missing attribute leaves its out-value alone; a present one overwrites it without freeing.
    Message& Get(std::string_view name, BSTR* text);
    // `convert` gives the value of a text, or an empty optional if there is none.
    template <class Out, class Convert>
    Message& Get(std::string_view name, Out* out, Convert convert) {
        if (const xml::Node attribute = Attribute(name)) {
            const std::optional value = convert(attribute.TypedText());
            if (value) *out = static_cast<Out>(*value);
            Check(value.has_value());
        }
        return *this;
    }
    // These two give VT_EMPTY, or null, for a missing attribute.
    Message& GetOrEmpty(std::string_view name, VARIANT* text);
    Message& GetOrNull(std::string_view name, BSTR* text);
    // Resizes and fills the caller's array.
    Message& GetBytes(std::string_view name, SAFEARRAY* bytes);
    // Replaces the caller's array, if the attribute's data type is a binary one.
    Message& GetTypedBytes(std::string_view name, SAFEARRAY** bytes);
    // Flags the result if the attribute, or its element, is missing.
    Message& Expect(std::string_view name);
    // Meets a bad value, as the policy says, unless the value is good.
    Message& Check(bool goodValue);

private:
    Message& MoveTo(xml::Node element, Effect ifMissing);
    xml::Node Attribute(std::string_view name);
    // The attribute that a write goes to, made with its element where the policy says Skip.
    xml::Node Target(std::string_view name);

    xml::Document dom_;
    std::string_view path_;
    const Policy& policy_;
    xml::Node element_;
    // A missing element that was passed over: its parent, if there is one, and its name.
    struct Gap {
        xml::Node parent;
        std::string name;
    };
    std::optional<Gap> gap_;
    bool failed_ = false;
    bool flagged_ = false;
};

// The value of the first row whose element, or path, the DOM holds anywhere.
template <class Table>
auto Detect(const xml::Document& dom, const Table& table) {
    std::optional<decltype(std::data(table)->value)> found;
    for (const auto& row : table) {
        if (!found && GetNodeByName(dom, row.name)) found = row.value;
    }
    return found;
}

// The Automation conversions for Message::Get. Unlike NodeValue2Long and its kin, they take the
// whole text and may fail.
std::optional<LONG> AsLong(std::string_view text);
std::optional<BYTE> AsByte(std::string_view text);
std::optional<VARIANT_BOOL> AsBool(std::string_view text);
// These give a VARIANT that the caller owns.
std::optional<VARIANT> AsLongVariant(std::string_view text);
VARIANT AsText(std::string_view text);

}  // namespace zel
