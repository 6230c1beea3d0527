#pragma once

#include "MessageTest.h"

namespace zel {

// A VARIANT's type and text, for comparing.
using Shown = std::pair<VARTYPE, std::string>;
inline Shown Show(const VARIANT& value) {
    return {value.vt, com::ToText(value).value_or("?")};
}
inline Shown Text(const std::string& text) {
    return {VT_BSTR, text};
}
inline Shown Long(LONG number) {
    return {VT_I4, std::to_string(number)};
}
inline const Shown kEmpty = {VT_EMPTY, ""};
// For an out-value that a method may leave alone.
inline const Shown kStale = {VT_I2, "9"};
inline Variant Stale() {
    return {VT_I2, 9};
}

// An element with the reference "r", further attributes and children.
inline std::string Element(const std::string& name, const std::string& attributes,
                           const std::string& children = "") {
    return '<' + name + R"( fftypes:communicationReference="r")" + (attributes.empty() ? "" : " ") +
           attributes + (children.empty() ? "/>" : '>' + children + "</" + name + '>');
}

inline const std::string kAddress =
    R"(<fftypes:DataLinkAddress linkId="-1" nodeId="2" selector="3"/>)";

class FFH1Test : public MessageTest<IXMLFFH1Communication> {
protected:
    ComPtr<I> Make(CommunicationContent content) override {
        return New<I>(manager, &IXMLManager::newXMLFFH1Communication, content);
    }

    auto Address() const { return std::tuple(link, node, selector); }

    short link = 9;
    short node = 9;
    short selector = 9;
};

}  // namespace zel
