#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Framework.h"
#include "Variant.h"
#include "ZELFDTXML.h"

namespace ZelFDT {

// A setting of the DTM: an integer if its description gives the storage "dtI4", else a text.
class ZELFDT_API DevParam {
public:
    // Throws a com::Error if the default value does not fit.
    explicit DevParam(IXMLDevParam& description);

    const com::Variant& variantvalue() const { return value_; }
    std::string text() const;

    // The value in the parameter's own type. Throws a com::Error if it is none or out of range.
    com::Variant Checked(const VARIANT& value) const;
    void Set(com::Variant checked) { value_ = std::move(checked); }

    std::string name;
    std::string unit;
    DataStorageType storage = dtString;
    LONG descriptionId = 0;
    bool isChannel = false;
    bool isExported = false;
    com::Variant lowerLimit;
    com::Variant upperLimit;
    com::Variant defaultValue;

private:
    com::Variant value_;
};

// What the DTM's device description holds. A modem has parameters, and no commands.
class ZELFDT_API DevCmdSet {
public:
    // Null if there is none of that name.
    DevParam* GetParameter(std::string_view name);

protected:
    // Called once: channels keep pointers to their parameters.
    void ReadParameters(IXMLDeviceParameters& description);

    std::vector<DevParam> parameters_;
};

}  // namespace ZelFDT
