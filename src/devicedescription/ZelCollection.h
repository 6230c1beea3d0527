#pragma once

#include <vector>

#include "ComPtr.h"
#include "Variant.h"
#include "ZELFDTXML.h"

namespace zel {

// A new collection that holds the values under the keys "1" to "n". It keeps its entries in text
// order, so positions and enumerators reach "10" before "2".
com::ComPtr<_Collection> NewCollection(std::vector<com::Variant> values);

}  // namespace zel
