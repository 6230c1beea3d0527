#pragma once

#include <optional>
#include <string>

#include "Dom.h"
#include "ZELFDTXML.h"

namespace zel {

// One variable of a parameter document.
struct DtmExportedVariable {
    // Takes the name, the descriptor and the value with its type and access from an element.
    // Nothing if it has no value.
    static std::optional<DtmExportedVariable> Read(const xml::Node& element);

    // Fills a copy of the pattern; a unit or a range that it has no place for is left out.
    // False if a text cannot be written.
    [[nodiscard]] bool Write(const xml::Node& element) const;
    // Writes the value into the first attribute of an element of the user-defined bus, and the
    // write access into the second, if there is one.
    [[nodiscard]] bool WriteToBus(const xml::Node& element) const;

    std::string name = {};
    std::string descr = {};
    std::string value = {};
    com::Variant varvalue = {};
    LONG valueIdx = 0;
    DataStorageType valueType = DataNOBYTE;
    std::string status = {};
    std::string unit = {};
    LONG unitIdx = 0;
    std::string min = {};
    com::Variant minvalue = {};
    std::string max = {};
    com::Variant maxvalue = {};
    VARIANT_BOOL readable = VARIANT_FALSE;
    VARIANT_BOOL writable = VARIANT_FALSE;
    // For a variable that was read: its fdt:Value, which stands for `varvalue` and its type.
    xml::Node loadedValue = {};
};

}  // namespace zel
