// A catalogue file lists known instruments as Fieldbus/Instrument.
#pragma once

#include <cstdint>
#include <string>

namespace zel {

// "Manufacturer.Model (Description)" of the first complete entry with these identifiers.
// Empty if there is none, or the file does not load.
std::string GetDeviceTypeInformation(const std::string& path, std::uint32_t manufacturerId,
                                     std::uint16_t deviceType);

}  // namespace zel
