#pragma once

#include <vector>

#include "ComPtr.h"
#include "Variant.h"
#include "ZELFDTXML.h"

namespace zel {

// A new collection that holds the values under the keys "1" to "n". It keeps its entries in text
// order, so positions and enumerators reach "10" before "2".
com::ComPtr<_Collection> NewCollection(std::vector<com::Variant> values);

// The same for objects, each as VT_DISPATCH.
template <class Object>
com::ComPtr<_Collection> NewCollection(const std::vector<com::ComPtr<Object>>& objects) {
    std::vector<com::Variant> values;
    values.reserve(objects.size());
    for (const auto& object : objects) values.emplace_back(object.template As<IDispatch>().get());
    return NewCollection(std::move(values));
}

}  // namespace zel
