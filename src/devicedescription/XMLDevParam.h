#pragma once

#include <string_view>

#include "Bstr.h"
#include "ComPtr.h"
#include "Variant.h"
#include "ZELFDTXML.h"

namespace zel {

// The properties of a device parameter, as IXMLDevParam names them.
struct DevParamValues {
    com::Bstr name{""};
    com::Bstr storage{""};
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
    com::Bstr unit{""};
    VARIANT_BOOL isworking = VARIANT_FALSE;
    com::Variant defaultvalue;
    VARIANT_BOOL isaudittrail = VARIANT_FALSE;
    VARIANT_BOOL isonlinediagnosis = VARIANT_FALSE;
    VARIANT_BOOL istrend = VARIANT_FALSE;
    com::Bstr editgroup{""};
    com::Bstr description{""};
    com::Bstr devicestorage{""};
    VARIANT_BOOL isspecialparam = VARIANT_FALSE;
    DevParamMeaning parammeaning = paramStandard;
    com::Bstr minparam{""};
    com::Bstr maxparam{""};
    com::Bstr unitparam{""};
    com::Bstr highhighalarmparam{""};
    com::Bstr highalarmparam{""};
    com::Bstr lowalarmparam{""};
    com::Bstr lowlowalarmparam{""};
    VARIANT_BOOL waitreply = VARIANT_FALSE;
    com::Bstr enumvalues{""};
    com::Bstr label{""};
    LONG maxLength = 0;
};

// paramStandard for a text that names no other meaning.
DevParamMeaning String2DevParamMeaning(std::string_view text);

com::ComPtr<IXMLDevParam> NewDevParam(DevParamValues values);

}  // namespace zel
