#pragma once

#include "Support.h"

namespace zel {

// What a document renders between the tags of its root.
inline std::string ContentOf(const AnyDocument& document) {
    const std::string text = XmlOf(document);
    const std::size_t begin = text.find('>', text.find("<FDT")) + 1;
    return text.substr(begin, text.rfind("</FDT>") - begin);
}

// "a" and half of a pair of surrogates, which no XML text can hold.
inline Bstr LoneSurrogate() {
    static const char16_t kText[] = {u'a', 0xD800};
    Bstr lone;
    *lone.put() = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(kText), 2);
    return lone;
}

}  // namespace zel
