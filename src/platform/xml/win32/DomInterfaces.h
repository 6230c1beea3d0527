// The DOM interfaces are the system's own here.
#pragma once

#include <msxml2.h>

#include "ComBase.h"
// After the interfaces.
#include "../DomInterfaceIds.h"
