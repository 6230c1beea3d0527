#pragma once

#include <string_view>

#include "Dom.h"

namespace zel {

// A new element of the schema that the three documents of single data access share.
inline xml::Node NewItemElement(std::string_view name) {
    return xml::Node::NewElement(name, "x-schema:DTMItemListSchema.xml");
}

}  // namespace zel
