#include "DeviceCatalogue.h"

#include <charconv>
#include <ios>

#include "Dom.h"

namespace zel {
namespace {

std::vector<xml::Node> InstrumentsIn(const std::string& path) {
    try {
        const auto catalogue = xml::Document::New();
        if (!catalogue.LoadFile(path)) return {};
        return catalogue.SelectNodes("Fieldbus/Instrument");
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// A text that does not begin with "0x" and a hexadecimal number counts as 0.
bool HoldsNumber(const xml::Node& element, std::uint32_t wanted) {
    if (!element) return false;
    const std::string text = element.Text();
    std::uint32_t number = 0;
    if (text.starts_with("0x")) {
        std::from_chars(text.data() + 2, text.data() + text.size(), number, 16);
    }
    return number == wanted;
}

}  // namespace

std::string GetDeviceTypeInformation(const std::string& path, std::uint32_t manufacturerId,
                                     std::uint16_t deviceType) {
    for (const xml::Node& instrument : InstrumentsIn(path)) {
        if (!HoldsNumber(instrument.SelectSingleNode("Manufacturer_ID"), manufacturerId) ||
            !HoldsNumber(instrument.SelectSingleNode("Device_Type"), deviceType)) {
            continue;
        }
        const xml::Node manufacturer = instrument.SelectSingleNode("Manufacturer");
        const xml::Node model = instrument.SelectSingleNode("Model");
        const xml::Node description = instrument.SelectSingleNode("Description");
        if (manufacturer && model && description) {
            return manufacturer.Text() + '.' + model.Text() + " (" + description.Text() + ')';
        }
    }
    return {};
}

}  // namespace zel
