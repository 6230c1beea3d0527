#include "DtmExportedVariable.h"

#include "UserDefinedBusPath.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

// The fdt:Variant of a variable; null if its value appears as display text only.
xml::Node CreateVariant(const DtmExportedVariable& variable) {
    const FDTDataType type = DataStorageType2DataType(variable.valueType);
    xml::Node content;
    if (type.element == "fdt:NumberData" || type.element == "fdt:StringData") {
        content = CreateElement(type.element, type.attribute, variable.varvalue);
    } else if (type.element == "fdt:EnumeratorVariable") {
        content = CreateEnumeratorElement(variable.valueIdx, variable.value);
    }
    if (!content) return {};
    xml::Node variant = xml::Node::NewElement("fdt:Variant").Add("dataType", type.name);
    variant.Append(content);
    return variant;
}

// A placeholder gives way to typed content. Without any it stays, and takes the text.
bool Fill(const xml::Node& holder, std::string_view placeholder, const xml::Node& content,
          std::string_view attribute, const xml::Value& text) {
    const xml::Node standIn = GetNodeByName(holder, placeholder);
    if (!content) return PutNodeValue(standIn, attribute, text);
    holder.RemoveChild(standIn);
    holder.Append(content);
    return true;
}

bool WriteValue(const xml::Node& element, const DtmExportedVariable& variable) {
    const xml::Node value = GetNodeByName(element, "fdt:Value");
    value.Add("writeAccess", VariantBool2String(variable.writable))
        .Add("readAccess", VariantBool2String(variable.readable));
    return Fill(value, "fdt:Display", CreateVariant(variable), "string", variable.value);
}

// The part to write into; null if the pattern lacks it, or if it has no data and is removed.
xml::Node PartFor(const xml::Node& parent, std::string_view name, bool hasData) {
    xml::Node part = GetNodeByName(parent, name);
    if (!part || hasData) return part;
    parent.RemoveChild(part);
    return {};
}

bool WriteUnit(const xml::Node& element, const std::string& text, LONG index) {
    const xml::Node unit = PartFor(element, "fdt:Unit", !text.empty());
    return !unit ||
           Fill(unit, "fdt:ChannelReference", CreateEnumeratorElement(index, text), "idref", text);
}

bool WriteRanges(const xml::Node& element, const VARIANT& min, const VARIANT& max) {
    const xml::Node ranges =
        PartFor(element, "fdt:Ranges", min.vt != VT_EMPTY || max.vt != VT_EMPTY);
    const auto writeEnd = [&](std::string_view name, const VARIANT& limit) {
        const xml::Node end = PartFor(ranges, name, limit.vt != VT_EMPTY);
        const xml::Node number = CreateElement("fdt:NumberData", "number", limit);
        return !end || Fill(end, "fdt:ChannelReference", number, "idref", limit);
    };
    return !ranges || (writeEnd("fdt:LowerRange", min) && writeEnd("fdt:UpperRange", max));
}

// Empty for a data type that is not known; nothing if the value of a known one is missing.
std::optional<std::string> TextOfVariant(const xml::Node& variant) {
    const auto type = DataType2ValuePath(GetNodeValue(variant, "dataType").value_or(""));
    if (!type) return "";
    const xml::Node holder = variant.SelectSingleNode(type->path);
    return holder ? GetNodeValue(holder, type->attribute) : std::nullopt;
}

}  // namespace

std::optional<DtmExportedVariable> DtmExportedVariable::Read(const xml::Node& element) {
    const xml::Node variant = element.SelectSingleNode("fdt:Value/fdt:Variant");
    const xml::Node display = element.SelectSingleNode("fdt:Value/fdt:Display");
    if (!variant && !display) return std::nullopt;
    const std::optional<std::string> text =
        variant ? TextOfVariant(variant) : GetNodeValue(display, "string").value_or("");
    if (!text) return std::nullopt;
    const xml::Node value = (variant ? variant : display).parent();
    return {{
        .name = GetNodeValue(element, "name").value_or(""),
        .descr = GetNodeValue(element, "descriptor").value_or(""),
        .value = text.value_or(""),
        .readable = Variant2Bool(GetNodeValue(value, "readAccess").value_or("0")),
        .writable = Variant2Bool(GetNodeValue(value, "writeAccess").value_or("0")),
        .loaded = element,
    }};
}

bool DtmExportedVariable::IsWritable() const {
    // A range end that is no number is written as its text.
    const auto isEnd = [](const VARIANT& end) {
        const auto text = com::ToText(end);
        return end.vt == VT_EMPTY || (text && IsWritableText(*text));
    };
    return IsWritableText(name) && IsWritableText(descr) && IsWritableText(value) &&
           IsWritableText(unit) && isEnd(minvalue) && isEnd(maxvalue);
}

bool DtmExportedVariable::Write(const xml::Node& list, const xml::Node& pattern) const {
    if (loaded) return static_cast<bool>(list.Append(loaded.Clone()));
    const xml::Node element = list.Append(pattern.Clone());
    return PutNodeValue(element, "name", name) && PutNodeValue(element, "descriptor", descr) &&
           WriteValue(element, *this) && WriteUnit(element, unit, unitIdx) &&
           WriteRanges(element, minvalue, maxvalue);
}

bool DtmExportedVariable::WriteToBus(const xml::Document& dom, const xml::Node& element) const {
    const auto places = UserDefinedBusPath::PlacesOf(element);
    const xml::Node& place = places.value;
    if (!place) return false;
    // A form that the attribute's type refuses is undone, and the next one is tried.
    const auto fits = [&](const auto& write) {
        xml::Edit attempt(dom);
        return write() && !attempt.Keep();
    };
    const bool written = fits([&] { return place.SetTypedValue(varvalue); }) ||
                         fits([&] { return place.SetText(varvalue); }) ||
                         fits([&] { return place.SetText(value); }) ||
                         fits([&] { return place.SetText("???incorrect type???"); });
    return written && (!places.access || places.access.SetText(VariantBool2String(writable)));
}

}  // namespace zel
