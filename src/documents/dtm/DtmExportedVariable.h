#pragma once

#include <optional>
#include <string>

#include "Dom.h"
#include "ZELFDTXML.h"

namespace zel {

// One variable of a parameter document.
struct DtmExportedVariable {
    // Takes the name, the descriptor and the value from an element, and keeps the element.
    // Nothing if it has no value, or a typed value without the element of its type.
    static std::optional<DtmExportedVariable> Read(const xml::Node& element);

    // Whether the texts and the range ends can be written.
    bool IsWritable() const;
    // Appends the element that was read, or fills a copy of the pattern; a unit or a range that it
    // has no place for is left out. False if a text cannot be written.
    [[nodiscard]] bool Write(const xml::Node& list, const xml::Node& pattern) const;
    // Writes the value into its attribute of an element of the user-defined bus, in the first form
    // that the attribute's type takes, and the write access into its own, if there is one. False
    // if the element has no attribute for the value.
    [[nodiscard]] bool WriteToBus(const xml::Document& dom, const xml::Node& element) const;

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
    // For a variable that was read: its element, which is written back as it stands.
    xml::Node loaded = {};
};

}  // namespace zel
