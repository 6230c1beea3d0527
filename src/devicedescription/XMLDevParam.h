#pragma once

#include <optional>
#include <string_view>

#include "Bstr.h"
#include "ComPtr.h"
#include "Variant.h"
#include "ZELFDTXML.h"

namespace zel {

// A text that a description may leave out, which a getter then gives as an empty one. Most are left
// out, and a description may hold many parameters; a null one set through Init stays null.
using GivenText = std::optional<com::Bstr>;

// The properties of a device parameter, as IXMLDevParam names them.
struct DevParamValues {
    GivenText name;
    GivenText storage;
    LONG descriptionId = 0;
    LONG revision = 0;
    LONG Hht = 0;
    LONG pc20rdorder = 0;
    LONG pc20wrorder = 0;
    LONG docuorder = 0;
    LONG tokenizeid = 0;
    LONG updatecycle = 0;
    VARIANT_BOOL ischannel = VARIANT_FALSE;
    VARIANT_BOOL isexportedvariable = VARIANT_FALSE;
    com::Variant upperLimit;
    com::Variant lowerLimit;
    GivenText unit;
    VARIANT_BOOL isworking = VARIANT_FALSE;
    com::Variant defaultvalue;
    VARIANT_BOOL isaudittrail = VARIANT_FALSE;
    VARIANT_BOOL isonlinediagnosis = VARIANT_FALSE;
    VARIANT_BOOL istrend = VARIANT_FALSE;
    GivenText editgroup;
    GivenText description;
    GivenText devicestorage;
    VARIANT_BOOL isspecialparam = VARIANT_FALSE;
    DevParamMeaning parammeaning = paramStandard;
    GivenText minparam;
    GivenText maxparam;
    GivenText unitparam;
    GivenText highhighalarmparam;
    GivenText highalarmparam;
    GivenText lowalarmparam;
    GivenText lowlowalarmparam;
    VARIANT_BOOL waitreply = VARIANT_FALSE;
    GivenText enumvalues;
    GivenText label;
    LONG maxLength = 0;
};

// paramStandard for a text that names no other meaning.
DevParamMeaning String2DevParamMeaning(std::string_view text);

com::ComPtr<IXMLDevParam> NewDevParam(DevParamValues values);

}  // namespace zel
