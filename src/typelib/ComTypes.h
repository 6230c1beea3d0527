// What ComTypes.idl names, for the headers that are generated from the IDL.
#pragma once

#include "ComBase.h"
#include "DomInterfaces.h"
