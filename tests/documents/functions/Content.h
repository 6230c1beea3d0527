#pragma once

#include "Support.h"

namespace zel {

// A text that XML cannot hold.
inline constexpr std::string_view kUnwritable = "bell\a";

// For the result of ThrownBy.
inline auto IsComError() {
    return testing::Optional(testing::StartsWith("COM ERROR: ZELFDTXML"));
}

// What a document renders between the tags of its root.
inline std::string ContentOf(const AnyDocument& document) {
    const std::string text = XmlOf(document);
    const std::size_t begin = text.find('>', text.find("<FDT")) + 1;
    return text.substr(begin, text.rfind("</FDT>") - begin);
}

// The outcome of a GetXML that should fail: its result, and the text if it hands one out.
using Refusal = std::pair<HRESULT, std::optional<std::string>>;
inline Refusal RefusalOf(const AnyDocument& document) {
    Bstr text;
    const HRESULT code = document.info->GetXML(text.put());
    return {code, text ? std::optional(text.text()) : std::nullopt};
}

}  // namespace zel
