#include "DescriptionFormat.h"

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

// A missing attribute leaves the field as it is.
template <class Field>
void Read(const xml::Node& element, std::string_view name, Field& field) {
    const auto text = GetNodeValue(element, name);
    if (!text) return;
    if constexpr (std::is_same_v<Field, LONG>) {
        field = Variant2Long(*text);
    } else if constexpr (std::is_same_v<Field, VARIANT_BOOL>) {
        field = Variant2Bool(*text);
    } else if constexpr (std::is_same_v<Field, DevParamMeaning>) {
        field = String2DevParamMeaning(*text);
    } else {
        field = Field(*text);
    }
}

template <class Record, std::size_t N>
void ReadAll(const xml::Node& element, const Attribute<Record> (&attributes)[N], Record& record) {
    for (const auto& attribute : attributes) {
        std::visit([&](auto field) { Read(element, attribute.name, record.*field); },
                   attribute.field);
    }
}

DevParamValues ReadCommon(const xml::Node& element) {
    DevParamValues values;
    values.isworking = VARIANT_TRUE;
    // On a parameter, any text sets this flag, even "0".
    values.waitreply = com::ToVariantBool(!GetNodeValue(element, "waitreply").value_or("").empty());
    ReadAll(element, kCommonAttributes, values);
    return values;
}

void ReadType(const xml::Node& type, DevParamValues& values) {
    Read(type, "dt:type", values.storage);
    if (values.storage && values.storage->text() == "enumeration") {
        Read(type, "dt:values", values.enumvalues);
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

DevParamValues ReadClassicParameter(const xml::Node& element) {
    DevParamValues values = ReadCommon(element);
    ReadAll(element, kClassicAttributes, values);
    return values;
}

std::optional<DevParamValues> ReadNewSchemaParameter(const xml::Node& element,
                                                     const SchemaTable& schemas,
                                                     std::string& error) {
    DevParamValues values = ReadCommon(element);
    ReadAll(element, kNewSchemaAttributes, values);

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
        ReadType(*type, values);
        if (reference) break;
    }
    return values;
}

DevCmdInfo ReadCommandInfo(const xml::Node& element) {
    DevCmdInfo info{};
    ReadAll(element, kCommandAttributes, info);
    return info;
}

}  // namespace zel
