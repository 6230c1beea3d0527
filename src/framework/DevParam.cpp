#include "DevParam.h"

#include <algorithm>

#include "DocumentCalls.h"
#include "Text.h"

namespace ZelFDT {
namespace {

constexpr std::size_t kLongestText = 1024;

template <class Getter>
std::string TextFrom(IXMLDevParam& description, Getter getter) {
    com::Bstr text;
    com::ThrowIfFailed((description.*getter)(text.put()));
    return text.text();
}

template <class Getter>
bool FlagFrom(IXMLDevParam& description, Getter getter) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    com::ThrowIfFailed((description.*getter)(&flag));
    return flag;
}

// A missing limit is no limit.
std::optional<LONG> LimitOf(const VARIANT& limit) {
    return limit.vt == VT_EMPTY ? std::nullopt : com::ToLong(limit);
}

}  // namespace

DevParam::DevParam(IXMLDevParam& description)
    : name(TextFrom(description, &IXMLDevParam::get_name)),
      unit(TextFrom(description, &IXMLDevParam::get_unit)),
      storage(TextFrom(description, &IXMLDevParam::get_storage) == "dtI4" ? dtI4 : dtString),
      isChannel(FlagFrom(description, &IXMLDevParam::get_ischannel)),
      isExported(FlagFrom(description, &IXMLDevParam::get_isexportedvariable)) {
    com::ThrowIfFailed(description.get_descriptionId(&descriptionId));
    com::ThrowIfFailed(description.get_lowerLimit(lowerLimit.put()));
    com::ThrowIfFailed(description.get_upperLimit(upperLimit.put()));
    com::ThrowIfFailed(description.get_defaultvalue(defaultValue.put()));
    value_ = defaultValue = Checked(defaultValue);
}

std::string DevParam::text() const {
    return com::ToText(value_).value_or("");
}

com::Variant DevParam::Checked(const VARIANT& value) const {
    if (storage == dtI4) {
        const auto number = com::ToLong(value);
        if (number && *number >= LimitOf(lowerLimit).value_or(*number) &&
            *number <= LimitOf(upperLimit).value_or(*number)) {
            return com::Variant(*number);
        }
    } else if (const auto text = com::ToText(value)) {
        if (text->size() <= kLongestText && XmlTextLength(*text) == text->size()) {
            return com::Variant(*text);
        }
    }
    throw com::Error(E_INVALIDARG, "invalid value for the parameter " + name);
}

DevParam* DevCmdSet::GetParameter(std::string_view name) {
    const auto found = std::ranges::find(parameters_, name, &DevParam::name);
    return found == parameters_.end() ? nullptr : &*found;
}

void DevCmdSet::ReadParameters(IXMLDeviceParameters& description) {
    com::ComPtr<_Collection> records;
    com::ThrowIfFailed(description.DevParams(records.put()));
    LONG count = 0;
    com::ThrowIfFailed(records->Count(&count));
    // The keys give the order of the file; the positions do not.
    for (LONG number = 1; number <= count; ++number) {
        com::Variant key(std::to_string(number));
        com::Variant item;
        com::ThrowIfFailed(records->Item(&key, item.put()));
        const com::ComPtr<IDispatch> record = item.vt == VT_DISPATCH ? item.pdispVal : nullptr;
        const auto parameter = record.As<IXMLDevParam>();
        Require(static_cast<bool>(parameter), "a device parameter is missing");
        parameters_.emplace_back(*parameter.get());
    }
}

}  // namespace ZelFDT
