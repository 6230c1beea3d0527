/*
 * Resolves a variable's name to an element of the bus, and tells which attributes of an element
 * take the value and the access. FindNode splits the name and compares it with a table of list
 * fields: a match goes to SelectNode, which may lengthen the list and sets its counter, and the
 * rest is looked up by element name. The index of names is built at construction and each list is
 * remembered at its first use, so elements that others add later are not noticed.
 */
#include "UserDefinedBusPath.h"

#include <algorithm>
#include <optional>

#include "Text.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

// An object dictionary has 16-bit indices, so no device has a longer list.
constexpr std::int32_t kMaxPosition = 65535;

constexpr std::string_view kWriteAccess = "writeAccess";

// `group` and `name` are matched against the variable's name; `entryPath` leads to the entries of
// the list, and `value` from one entry to the wanted element.
struct Field {
    std::string_view group;
    std::string_view name;
    std::string_view entryPath;
    std::string_view value;
};

// These paths are also the keys of listsByEntryPath_, which stores views, so they must be text
// that outlives the object, as literals do.
constexpr std::string_view kVfdEntry = "VfdList/VfdRefEntry";
constexpr std::string_view kFbStartEntry = "ListOfFbStartEntries/FbStartEntry";

constexpr Field Vcr(std::string_view name) {
    return {"VCRStatic", name, "ListOfVcrStaticEntries/VcrStaticEntry", name};
}

constexpr Field kFields[] = {
    {"Vfd", "Ref", kVfdEntry, "fftypes:VfdRef"},
    {"Vfd", "Tag", kVfdEntry, "fftypes:VfdTag"},
    {"FBSched", "TimeOffset", kFbStartEntry, "StartTimeOffset"},
    {"FBSched", "FbObjectIndex", kFbStartEntry, "FbObjectIndex"},
    {"FBSched", "VfdRef", kFbStartEntry, "fftypes:VfdRef"},
    Vcr("FasArTypeAndRole"),
    Vcr("FasDllLocalAddr"),
    Vcr("FasDllConfiguredRemoteAddr"),
    Vcr("FasDllSDAP"),
    Vcr("FasDllMaxConfirmDelayOnConnect"),
    Vcr("FasDllMaxConfirmDelayOnData"),
    Vcr("FasDllMaxDlsduSize"),
    Vcr("FasDllResidualActivitySupported"),
    Vcr("FasDllTimelinessClass"),
    Vcr("FasDllPublisherTimeWindowSize"),
    Vcr("FasDllPublisherSynchronizingDlcep"),
    Vcr("FasDllSubscriberTimeWindowSize"),
    Vcr("FasDllSubscriberSynchronizingDlcep"),
    Vcr("FmsVfdId"),
    Vcr("FmsMaxOutstandingServicesCalling"),
    Vcr("FmsMaxOutstandingServicesCalled"),
    Vcr("FmsFeaturesSupported"),
};

// "group[n].field", of which the position or the whole group may be missing.
struct Name {
    // Both views point into the text given to SplitName. The position 0 stands for none, and
    // SelectNode refuses it.
    std::string_view group;
    std::string_view field;
    std::int32_t n = 0;
};

std::optional<Name> SplitName(std::string_view name) {
    if (name.find_first_of("_#") != name.npos) return std::nullopt;
    const std::size_t dot = name.find('.');
    if (dot == name.npos) return Name{"", name};
    // "Vfd[2].Tag" splits into the group "Vfd[2]" and the field "Tag"; then open is 3, close is 5
    // and the number is read from "2]", which gives Vfd, Tag and 2.
    const std::string_view group = name.substr(0, dot);
    const std::string_view field = name.substr(dot + 1);
    const std::size_t open = group.find('[');
    const std::size_t close = group.find(']');
    if (close == name.npos || close < open) return Name{group, field};
    return Name{group.substr(0, open), field, LeadingInteger(group.substr(open + 1))};
}

}  // namespace

xml::Node UserDefinedBusPath::GetUserDefinedBus(const xml::Document& dom) {
    return GetNodeByName(dom, "FDT/DtmDevice/BusInformation/UserDefinedBus");
}

std::vector<xml::Node> UserDefinedBusPath::ValuesOf(const xml::Node& element) {
    auto attributes = element.Attributes();
    std::erase_if(attributes, [](const xml::Node& attribute) {
        return attribute.name() == "xmlns" || attribute.prefix() == "xmlns";
    });
    return attributes;
}

// An element that names its access takes the value in its first other attribute, in whatever
// order a text writes them. One that does not has the value first and the access second.
UserDefinedBusPath::Places UserDefinedBusPath::PlacesOf(const xml::Node& element) {
    auto attributes = ValuesOf(element);
    const auto access = std::ranges::find(attributes, kWriteAccess, &xml::Node::name);
    if (access != attributes.end()) {
        // Copied before the erase, which invalidates the iterator.
        const xml::Node named = *access;
        attributes.erase(access);
        return {attributes.empty() ? xml::Node() : attributes.front(), named};
    }
    if (attributes.empty()) return {};
    return {attributes.front(), attributes.size() > 1 ? attributes[1] : xml::Node()};
}

UserDefinedBusPath::UserDefinedBusPath(const xml::Document& dom)
    : dom_(dom), bus_(GetUserDefinedBus(dom)) {
    for (const xml::Node& element : bus_.ElementsByTagName("*")) {
        // The first element of a name wins; try_emplace ignores the later ones.
        firstByName_.try_emplace(std::string(element.name()), element);
    }
}

xml::Node UserDefinedBusPath::FindNode(std::string_view name) {
    const auto parts = SplitName(name);
    if (!parts) return {};
    for (const Field& field : kFields) {
        if (EqualsIgnoreCase(field.group, parts->group) &&
            EqualsIgnoreCase(field.name, parts->field)) {
            // A field of the table ends here even if null comes back; it is not searched for by
            // its name as well.
            return SelectNode(field.entryPath, field.value, parts->n);
        }
    }
    for (const char* prefix : {"", "fftypes:", "fdt:"}) {
        if (xml::Node element = FirstNamed(prefix + std::string(parts->field))) return element;
    }
    return {};
}

xml::Node UserDefinedBusPath::SelectNode(std::string_view entryPath, std::string_view value,
                                         std::int32_t n) {
    if (n < 1 || n > kMaxPosition) return {};
    const auto [known, isNew] = listsByEntryPath_.try_emplace(entryPath);
    auto& [list, entries] = known->second;
    if (isNew) {
        list = GetNodeByName(dom_, entryPath.substr(0, entryPath.find('/')));
        entries = dom_.ElementsByTagName(entryPath);
    }
    // An empty list cannot grow, as its first entry is the model. With one entry and n = 3, two
    // copies are appended, which carry the first entry's content until it is overwritten.
    if (entries.empty()) return {};
    while (std::ssize(entries) < n) entries.push_back(list.Append(entries.front().Clone()));

    // The list's first attribute is its counter.
    const auto attributes = ValuesOf(list);
    if (attributes.empty() || !attributes.front().SetTypedValue(com::Variant(n))) return {};
    // Positions count from 1, the vector from 0.
    return entries[n - 1].SelectSingleNode(value);
}

xml::Node UserDefinedBusPath::FirstNamed(const std::string& name) const {
    // A path is followed from the bus, as the index holds single element names.
    if (name.find('/') != name.npos) return GetNodeByName(bus_, name);
    const auto found = firstByName_.find(name);
    return found == firstByName_.end() ? xml::Node() : found->second;
}

}  // namespace zel
