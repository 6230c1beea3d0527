/*
 * Walks the DOM of one message and reads or writes attributes at the element where it stands,
 * turning each mishap into the Effect that the Policy names. Moves end in MoveTo, reads look up
 * their attribute through Attribute, and writes that need one go through Target, which may create
 * it. The outcome gathers in failed_ and flagged_, which the caller inspects after the chain of
 * steps. The path and the policy are held without a copy, so both must outlive the Message.
 */
#include "Message.h"

#include <cstdint>
#include <string>
#include <utility>

#include "Bstr.h"
#include "ComError.h"

namespace zel {

Message::Message(xml::Document dom, std::string_view path, const Policy& policy)
    : dom_(std::move(dom)), path_(path), policy_(policy) {
    // A method that would go on without its message still needs a DOM, and throws for lack of one.
    const Effect withoutDom = policy.missingDom.value_or(
        policy.missingMessage == Effect::Fail ? Effect::Fail : Effect::Skip);
    // Must come before the first move: a Fail here makes At idle, while a Skip lets At go on to
    // the lookup with no DOM.
    if (!dom_) Apply(withoutDom);
    At(path, policy.missingMessage);
}

void Message::Apply(Effect effect) {
    switch (effect) {
        case Effect::Skip: break;
        case Effect::Flag: flagged_ = true; break;
        case Effect::Fail:
            failed_ = true;
            // Dropping the element is what idles the later reads and Remove, which test only
            // element_.
            element_ = {};
            break;
        case Effect::Throw: throw com::Error(E_POINTER);
    }
}

Message& Message::At(std::string_view path, std::optional<Effect> ifMissing) {
    if (failed_) return *this;
    return MoveTo(GetNodeByName(dom_, path), ifMissing.value_or(policy_.missingElement));
}

Message& Message::Below(std::string_view path, std::optional<Effect> ifMissing, std::size_t index) {
    if (failed_) return *this;
    const std::string fullPath = std::string(path_).append("/").append(path);
    const Effect effect = ifMissing.value_or(policy_.missingElement);
    // MoveTo clears gap_, so the new gap can be recorded only after it.
    MoveTo(GetElementByName(dom_, fullPath, index), effect);
    if (!element_ && !failed_ && effect == Effect::Skip) {
        // For "FDT/ConnectResponse/BlockAddress" the parent is "FDT/ConnectResponse" and the name
        // "BlockAddress". Nothing is created yet, so a read leaves the DOM as it was.
        const std::size_t slash = fullPath.rfind('/');
        gap_ = Gap{GetElementByName(dom_, std::string_view(fullPath).substr(0, slash), 0),
                   fullPath.substr(slash + 1)};
    }
    return *this;
}

Message& Message::At(const xml::Node& node) {
    return failed_ ? *this : MoveTo(node, policy_.missingElement);
}

Message& Message::Put(std::string_view name, const xml::Value& value) {
    const xml::Node attribute = Target(name);
    // A null attribute counts as good, because Target has already applied whatever effect was due.
    return Check(!attribute || attribute.SetText(value));
}

Message& Message::PutBytes(std::string_view name, SAFEARRAY* bytes) {
    // Converting first means that no element or attribute is made for bytes that have no text.
    auto text = ByteArray2HexString(bytes);
    return text ? Put(name, std::move(*text)) : Check(false);
}

Message& Message::PutTypedBytes(std::string_view name, SAFEARRAY* bytes) {
    const xml::Node attribute = Target(name);
    const auto elements = com::ElementsOf<BYTE>(bytes);
    return Check(!attribute ||
                 (elements && attribute.SetTypedValue(com::Variant::OfBytes(*elements))));
}

Message& Message::PutOrRemove(std::string_view name, const VARIANT& value) {
    // Only VT_EMPTY removes; VT_NULL goes on to Put as a value.
    return value.vt == VT_EMPTY ? Remove(name) : Put(name, value);
}

Message& Message::PutOrRemove(std::string_view name, BSTR text) {
    // An empty but non-null BSTR is written as an empty text, unlike a null one.
    return text ? Put(name, text) : Remove(name);
}

Message& Message::Remove(std::string_view name) {
    if (element_) element_.RemoveAttribute(name);
    return *this;
}

Message& Message::Get(std::string_view name, BSTR* text) {
    return Get(name, text, com::NewBstr);
}

Message& Message::GetOrEmpty(std::string_view name, VARIANT* text) {
    VariantInit(text);
    return Get(name, text, AsText);
}

Message& Message::GetOrNull(std::string_view name, BSTR* text) {
    *text = nullptr;
    return Get(name, text);
}

Message& Message::GetBytes(std::string_view name, SAFEARRAY* bytes) {
    const xml::Node attribute = Attribute(name);
    return Check(!attribute || HexString2ByteArray(attribute.TypedText(), bytes));
}

Message& Message::GetTypedBytes(std::string_view name, SAFEARRAY** bytes) {
    const xml::Node attribute = Attribute(name);
    com::Variant value = attribute ? attribute.TypedValue() : com::Variant();
    if (value.vt == (VT_ARRAY | VT_UI1)) {
        // The exchange stores the new array before the old one is released, so the caller's
        // pointer is not left on a freed array.
        const auto replaced = com::SafeArray::Adopt(std::exchange(*bytes, value.detach().parray));
    }
    return *this;
}

Message& Message::Expect(std::string_view name) {
    // Attribute may already have applied the policy's effect; the flag comes on top of it, even
    // where the policy says Skip.
    if (!Attribute(name)) Apply(Effect::Flag);
    return *this;
}

Message& Message::MoveTo(xml::Node element, Effect ifMissing) {
    element_ = std::move(element);
    gap_.reset();
    if (!element_) Apply(ifMissing);
    return *this;
}

xml::Node Message::Attribute(std::string_view name) {
    // No effect here, since the move that found no element has already applied its own.
    if (!element_) return {};
    xml::Node attribute = element_.Attribute(name);
    if (!attribute) Apply(policy_.missingAttribute);
    return attribute;
}

xml::Node Message::Target(std::string_view name) {
    if (failed_) return {};
    // The first write after a skipped Below creates the element. If that fails, gap_ stays, and
    // the check below meets a bad value; without a gap the write is passed over.
    if (gap_ && gap_->parent) element_ = gap_->parent.InsertDeclared(gap_->name);
    if (gap_ && element_) gap_.reset();
    if (!element_) {
        Check(!gap_);
        return {};
    }
    if (xml::Node attribute = element_.Attribute(name)) return attribute;
    if (policy_.missingAttribute != Effect::Skip) {
        Apply(policy_.missingAttribute);
        return {};
    }
    xml::Node made = element_.DeclaredAttribute(name);
    Check(static_cast<bool>(made));
    return made;
}

Message& Message::Check(bool goodValue) {
    if (!goodValue) Apply(policy_.badValue);
    return *this;
}

std::optional<LONG> AsLong(std::string_view text) {
    return com::ToLong(text);
}

std::optional<BYTE> AsByte(std::string_view text) {
    const auto number = AsLong(text);
    // "255" gives 255, while "256" and "-1" give nothing instead of wrapping round.
    if (!number || *number < 0 || *number > UINT8_MAX) return std::nullopt;
    return static_cast<BYTE>(*number);
}

std::optional<VARIANT_BOOL> AsBool(std::string_view text) {
    const auto number = AsLong(text);
    if (!number) return std::nullopt;
    // Zero is false and other numbers are true, so "-1" and "2" both give VARIANT_TRUE.
    return com::ToVariantBool(*number != 0);
}

std::optional<VARIANT> AsLongVariant(std::string_view text) {
    const auto number = AsLong(text);
    if (!number) return std::nullopt;
    return com::Variant(*number).detach();
}

VARIANT AsText(std::string_view text) {
    return com::Variant(text).detach();
}

}  // namespace zel
