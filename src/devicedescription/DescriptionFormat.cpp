#include "DescriptionFormat.h"

#include <algorithm>
#include <variant>

#include "NameTable.h"
#include "Text.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr Named<BusCategory> kBuses[] = {
    {bcHart, "HART"},
    {bcFFH1, "FF H1"},
    {bcFFHSE, "FF HSE"},
    {bcPBDPV1, "Profibus DPV1"},
};

// An attribute and the field that it fills. The field's type decides the conversion.
template <class Record>
struct Attribute {
    std::string_view name;
    std::variant<com::Bstr Record::*, GivenText Record::*, com::Variant Record::*, LONG Record::*,
                 VARIANT_BOOL Record::*, DevParamMeaning Record::*>
        field;
};

constexpr Attribute<DevParamValues> kCommonAttributes[] = {
    {"name", &DevParamValues::name},
    {"devicestorage", &DevParamValues::devicestorage},
    {"tokenizeid", &DevParamValues::tokenizeid},
    {"ischannel", &DevParamValues::ischannel},
    {"isexportedvariable", &DevParamValues::isexportedvariable},
    {"lowerlimit", &DevParamValues::lowerLimit},
    {"upperlimit", &DevParamValues::upperLimit},
    {"unit", &DevParamValues::unit},
    {"audittrail", &DevParamValues::isaudittrail},
    {"onlinediagnosis", &DevParamValues::isonlinediagnosis},
    {"description", &DevParamValues::description},
    {"meaning", &DevParamValues::parammeaning},
    {"unitParam", &DevParamValues::unitparam},
    {"maxLength", &DevParamValues::maxLength},
};

constexpr Attribute<DevParamValues> kClassicAttributes[] = {
    {"storage", &DevParamValues::storage},
    {"descriptionid", &DevParamValues::descriptionId},
    {"revision", &DevParamValues::revision},
    {"hht", &DevParamValues::Hht},
    {"pc20rdorder", &DevParamValues::pc20rdorder},
    {"pc20wrorder", &DevParamValues::pc20wrorder},
    {"docuorder", &DevParamValues::docuorder},
    {"updatecycle", &DevParamValues::updatecycle},
    {"isworking", &DevParamValues::isworking},
    {"defaultvalue", &DevParamValues::defaultvalue},
    {"trend", &DevParamValues::istrend},
    {"editgroup", &DevParamValues::editgroup},
    {"isspecialparam", &DevParamValues::isspecialparam},
    {"minParam", &DevParamValues::minparam},
    {"maxParam", &DevParamValues::maxparam},
    {"lowlowAlarmParam", &DevParamValues::lowlowalarmparam},
    {"lowAlarmParam", &DevParamValues::lowalarmparam},
    {"highAlarmParam", &DevParamValues::highalarmparam},
    {"highhighAlarmParam", &DevParamValues::highhighalarmparam},
};

constexpr Attribute<DevParamValues> kNewSchemaAttributes[] = {
    {"defvalue", &DevParamValues::defaultvalue},
    {"label", &DevParamValues::label},
};

constexpr Attribute<DevCmdInfo> kCommandAttributes[] = {
    {"jflag", &DevCmdInfo::jflag},
    {"cflag", &DevCmdInfo::cflag},
    {"revision", &DevCmdInfo::revision},
    {"replylength", &DevCmdInfo::replylength},
    {"cmdgroup", &DevCmdInfo::cmdgroup},
    {"rwdelaytime", &DevCmdInfo::rwdelaytime},
    {"cmddelaytime", &DevCmdInfo::cmddelaytime},
    {"secure", &DevCmdInfo::issecure},
    {"gencommand", &DevCmdInfo::isgencommand},
    {"checknotinuse", &DevCmdInfo::checknotinuse},
    {"waitreply", &DevCmdInfo::waitreply},
};

// A missing attribute leaves the field as it is. False, with the reason in `error`, for a text
// that the field cannot take.
template <class Field>
bool Read(const xml::Node& element, std::string_view name, Field& field, std::string& error) {
    if constexpr (std::is_same_v<Field, LONG>) {
        return ReadInteger(element, name, field, error);
    } else if constexpr (std::is_same_v<Field, VARIANT_BOOL>) {
        // A flag is read as a number, which is true unless it is 0.
        LONG number = field;
        if (!ReadInteger(element, name, number, error)) return false;
        field = com::ToVariantBool(number != 0);
        return true;
    } else {
        const auto text = GetNodeValue(element, name);
        if (!text) return true;
        if constexpr (std::is_same_v<Field, DevParamMeaning>) {
            field = String2DevParamMeaning(*text);
        } else {
            field = Field(*text);
        }
        return true;
    }
}

template <class Record, std::size_t N>
bool ReadAll(const xml::Node& element, const Attribute<Record> (&attributes)[N], Record& record,
             std::string& error) {
    return std::ranges::all_of(attributes, [&](const Attribute<Record>& attribute) {
        return std::visit(
            [&](auto field) { return Read(element, attribute.name, record.*field, error); },
            attribute.field);
    });
}

std::optional<DevParamValues> ReadCommon(const xml::Node& element, std::string& error) {
    DevParamValues values;
    values.isworking = VARIANT_TRUE;
    // On a parameter, any text sets this flag, even "0".
    values.waitreply = com::ToVariantBool(!GetNodeValue(element, "waitreply").value_or("").empty());
    if (!ReadAll(element, kCommonAttributes, values, error)) return std::nullopt;
    return values;
}

void ReadType(const xml::Node& type, DevParamValues& values) {
    std::string texts;  // Texts always fit.
    Read(type, "dt:type", values.storage, texts);
    if (values.storage && values.storage->text() == "enumeration") {
        Read(type, "dt:values", values.enumvalues, texts);
    }
}

}  // namespace

std::optional<BusCategory> ReadBus(const xml::Node& description) {
    const auto name = description ? GetNodeValue(description, "bus") : std::nullopt;
    if (!name) return std::nullopt;
    return ValueOf(kBuses, *name).value_or(bcZelCOM);
}

bool UsesNewSchema(const xml::Node& description, BusCategory bus) {
    const auto choice = description ? GetNodeValue(description, "devparschemanew") : std::nullopt;
    return choice ? !choice->empty() && *choice != "0" : bus == bcFFH1 || bus == bcFFHSE;
}

bool ReadInteger(const xml::Node& element, std::string_view name, LONG& value, std::string& error) {
    const auto text = GetNodeValue(element, name);
    if (!text) return true;
    const auto number = com::ToLong(*text);
    if (!number) {
        error = "The attribute " + Quoted(name) + " of the element " + Quoted(element.name()) +
                " holds " + Quoted(*text) + ", which is no 32-bit integer.";
        return false;
    }
    value = *number;
    return true;
}

std::optional<DevParamValues> ReadClassicParameter(const xml::Node& element, std::string& error) {
    auto values = ReadCommon(element, error);
    if (!values || !ReadAll(element, kClassicAttributes, *values, error)) return std::nullopt;
    return values;
}

std::optional<DevParamValues> ReadNewSchemaParameter(const xml::Node& element,
                                                     const SchemaTable& schemas,
                                                     std::string& error) {
    auto values = ReadCommon(element, error);
    if (!values || !ReadAll(element, kNewSchemaAttributes, *values, error)) return std::nullopt;

    // Inline declarations override one another; the first reference that resolves is final.
    for (const xml::Node& declaration : element.Children()) {
        if (GetNodeValue(declaration, "required") != "yes") continue;
        const auto reference = GetNodeValue(declaration, "type");
        const auto type = reference ? schemas.Find(*reference) : declaration;
        if (!type) {
            error =
                "The type " + Quoted(*reference) + " refers to no schema file that the root names.";
            return std::nullopt;
        }
        if (!*type) continue;
        ReadType(*type, *values);
        if (reference) break;
    }
    return values;
}

std::optional<DevCmdInfo> ReadCommandInfo(const xml::Node& element, std::string& error) {
    DevCmdInfo info{};
    if (!ReadAll(element, kCommandAttributes, info, error)) return std::nullopt;
    return info;
}

}  // namespace zel
