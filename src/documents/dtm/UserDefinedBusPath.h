#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Dom.h"

namespace zel {

// Finds the elements of a parameter document that hold the variables of a Foundation Fieldbus
// device. It searches the document once for all of them, so it serves for one rendering only.
class UserDefinedBusPath {
public:
    // Null if the document has no such bus.
    static xml::Node GetUserDefinedBus(const xml::Document& dom);

    // The attributes of one of its elements, without the namespace declarations.
    static std::vector<xml::Node> ValuesOf(const xml::Node& element);

    // Where an element of the bus takes a variable: the attribute for its value, and the one for
    // its write access, if any. Either may be null.
    struct Places {
        xml::Node value;
        xml::Node access;
    };
    static Places PlacesOf(const xml::Node& element);

    // For a document that has such a bus.
    explicit UserDefinedBusPath(const xml::Document& dom);

    // The element for a name such as "Vfd[2].Tag", or null. The list grows to that position, and
    // its counter is set to it. A field of no known list is looked for by its element name, in
    // the bus alone: a variable named "SlaveAddress" must not change the device's address.
    xml::Node FindNode(std::string_view name);

private:
    struct List {
        xml::Node element;
        std::vector<xml::Node> entries;
    };

    xml::Node SelectNode(std::string_view entryPath, std::string_view value, std::int32_t n);
    xml::Node FirstNamed(const std::string& name) const;

    xml::Document dom_;
    xml::Node bus_;
    std::map<std::string, xml::Node> firstByName_;
    std::map<std::string_view, List> listsByEntryPath_;
};

}  // namespace zel
