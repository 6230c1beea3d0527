/*
 * Turns one channel's data into the elements of a channel document, and reads the protection flag
 * back from one. Write goes through identity, unit, ranges and alarms in that order; a section
 * that the text lacks is restored from the patterns, then filled or removed. The first value that
 * cannot be written ends it with false, and Write itself undoes nothing of what it wrote before.
 * It does not test its strings either, so IsWritable is the check to make beforehand.
 */
#include "FDTChannelData.h"

#include <algorithm>

#include "Text.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr std::string_view kProtected = "protectedByChannelAssignment";

// Ties the text of an alarm type to the field with its parameter, so that writing, clearing and
// checking run over the same rows.
struct Alarm {
    std::string_view type;
    std::string FDTChannelData::*reference;
};

// The order of the rows is the order in which the alarms are appended. With lowalarmparam and
// highalarmparam given, lowAlarm comes first and the two other rows add nothing.
constexpr Alarm kAlarms[] = {
    {"lowAlarm", &FDTChannelData::lowalarmparam},
    {"lowLowAlarm", &FDTChannelData::lowlowalarmparam},
    {"highAlarm", &FDTChannelData::highalarmparam},
    {"highHighAlarm", &FDTChannelData::highhighalarmparam},
};

constexpr NamespacePrefix kFdt[] = {kFdtPrefix};

// A text may have left out an attribute, which is made where its schema allows it.
bool Put(const xml::Node& element, std::string_view name, const xml::Value& value) {
    const xml::Node attribute = PlaceAttribute(element, name, kFdt);
    return attribute && attribute.SetText(value);
}

// A peer may have given the unit or a range end as a value; the reference takes its place.
bool PutReference(const xml::Node& holder, const std::string& reference) {
    if (!holder) return false;
    xml::Node element = GetNodeByName(holder, "fdt:ChannelReference");
    if (!element) {
        // Everything under the holder goes, else the old value would stand beside the reference. A
        // holder that already has a reference keeps its other children.
        holder.RemoveChildren();
        element = holder.Append(xml::Node::NewElement("fdt:ChannelReference"));
    }
    return element.TryAdd("idref", reference);
}

// Of the length and the number, the one that the text holds is written, else the bus's own.
bool WriteIdentity(const xml::Document& dom, const Patterns& patterns, const FDTChannelData& data,
                   std::string_view length) {
    xml::Node type = patterns.Restore(dom, "FDTChannelType/fdt:VersionInformation");
    if (!type) type = PlaceElement(dom, "FDT", "FDTChannelType/fdt:VersionInformation", kFdt);
    const xml::Node channel = GetNodeByName(dom, "FDTChannel");
    if (!type || !channel) return false;
    // In the chain below, byteLength is tried before number, and `length` counts when neither is
    // there: a text with number keeps number even if `length` says byteLength.
    const auto put = [&](std::string_view name, const xml::Value& value) {
        return Put(channel, name, value);
    };
    // The schema requires only the name; no call gives a vendor.
    return AddAttributes(type, {{"name", data.name},
                                {"version", data.version},
                                {"date", Date2String(data.dtmdate)}}) &&
           PutNodeValueIfPresent(type, "vendor", "") && put("fdt:tag", data.tag) &&
           put("fdt:id", data.id) && put(kProtected, VariantBool2String(data.isprotected)) &&
           put("fdt:dataType", DataStorageType2DataType(data.typ).name) &&
           (PutNodeValue(channel, "byteLength", data.bytelength) ||
            PutNodeValue(channel, "number", data.bytelength) || put(length, data.bytelength)) &&
           put("fdt:signalType", data.isinput ? "input" : "output");
}

bool AddAlarm(const std::string& reference, std::string_view type, const xml::Node& alarms,
              const xml::Node& pattern) {
    // The pattern itself stays unchanged, so it serves for each alarm in turn; the values go into
    // the copy that now stands in the document.
    const xml::Node alarm = alarms.Append(pattern.Clone());
    return Put(alarm, "alarmType", type) && PutReference(alarm, reference);
}

// The pattern goes, and with it the alarms that a loaded text has of our four kinds. A text that
// has none takes the template's.
bool WriteAlarms(const xml::Node& alarms, const Patterns& patterns, const FDTChannelData& data) {
    xml::Node pattern = GetNodeByName(alarms, "fdt:Alarm");
    if (pattern) {
        alarms.RemoveChild(pattern);
    } else {
        pattern = patterns.CopyFromTemplate("fdt:Alarms/fdt:Alarm");
        if (!pattern) return false;
    }
    for (const xml::Node& earlier : alarms.SelectNodes("fdt:Alarm")) {
        // An alarm without a type reads as "" and, matching no row, stays.
        const std::string type = GetNodeValue(earlier, "alarmType").value_or("");
        if (std::ranges::count(kAlarms, type, &Alarm::type) > 0) alarms.RemoveChild(earlier);
    }
    return std::ranges::all_of(kAlarms, [&](const Alarm& alarm) {
        const std::string& reference = data.*alarm.reference;
        return reference.empty() || AddAlarm(reference, alarm.type, alarms, pattern);
    });
}

}  // namespace

bool FDTChannelData::Write(const xml::Document& dom, const Patterns& patterns,
                           std::string_view length) const {
    if (!WriteIdentity(dom, patterns, *this, length)) return false;

    // All three are restored even where no data follows, so that the removals below have an
    // element with a parent.
    const xml::Node unit = patterns.Restore(dom, "FDTChannel/fdt:Unit");
    const xml::Node ranges = patterns.Restore(dom, "FDTChannel/fdt:Ranges");
    const xml::Node alarms = patterns.Restore(dom, "FDTChannel/fdt:Alarms");
    if (!unit || !ranges || !alarms) return false;

    if (unitparam.empty()) {
        unit.parent().RemoveChild(unit);
    } else if (!PutReference(unit, unitparam)) {
        return false;
    }

    // One end alone is not written: with minparam "P1" and maxparam "" the whole element goes.
    if (minparam.empty() || maxparam.empty()) {
        ranges.parent().RemoveChild(ranges);
    } else if (!PutReference(patterns.Restore(dom, "fdt:Ranges/fdt:LowerRange"), minparam) ||
               !PutReference(patterns.Restore(dom, "fdt:Ranges/fdt:UpperRange"), maxparam)) {
        return false;
    }

    const auto isGiven = [&](const Alarm& alarm) { return !(this->*alarm.reference).empty(); };
    // With no alarm given, the whole element is removed, alarms of other types included;
    // WriteAlarms would keep those.
    if (std::ranges::any_of(kAlarms, isGiven)) return WriteAlarms(alarms, patterns, *this);
    alarms.parent().RemoveChild(alarms);
    return true;
}

bool FDTChannelData::IsWritable() const {
    const std::string* texts[] = {&name, &version, &tag, &id, &unitparam, &minparam, &maxparam};
    return IsDate(dtmdate) &&
           std::ranges::all_of(texts,
                               [](const std::string* text) { return IsWritableText(*text); }) &&
           std::ranges::all_of(
               kAlarms, [&](const Alarm& alarm) { return IsWritableText(this->*alarm.reference); });
}

// *result is set on success alone; on both refusals it keeps what the caller put there. A text
// without a channel still gives S_OK, an unreadable flag E_FAIL.
HRESULT FDTChannelData::Read(const xml::Document& dom, VARIANT_BOOL* result) {
    const xml::Node channel = GetNodeByName(dom, "FDTChannel");
    if (!channel) {
        dom.Refuse("The text has no FDTChannel element.");
        return S_OK;
    }
    // A flag that cannot be read must not pass for "not protected", nor one that is no integer.
    const auto flag = ParseInteger<LONG>(Trim(GetNodeValue(channel, kProtected).value_or("")));
    if (!flag) {
        dom.Refuse("The channel's protectedByChannelAssignment is missing or no integer.");
        return E_FAIL;
    }
    // Any integer but 0 means protected: 1, 2 and -1 all give the same flag.
    isprotected = com::ToVariantBool(*flag != 0);
    *result = VARIANT_TRUE;
    return S_OK;
}

}  // namespace zel
