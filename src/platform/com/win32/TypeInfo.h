#pragma once

#include "ComPtr.h"
#include "TypeLibrary.h"

namespace zel::com {

// The description of an interface in a registered library or, for null, in the one that this
// module carries. Throws a com::Error if there is none.
ComPtr<ITypeInfo> LoadTypeInfo(const TypeLibrary* library, REFIID iid);

}  // namespace zel::com
