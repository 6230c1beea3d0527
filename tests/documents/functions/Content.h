#pragma once

#include "Support.h"

namespace zel {

// What a document renders between the tags of its root.
inline std::string ContentOf(const AnyDocument& document) {
    const std::string text = XmlOf(document);
    const std::size_t begin = text.find('>', text.find("<FDT")) + 1;
    return text.substr(begin, text.rfind("</FDT>") - begin);
}

}  // namespace zel
