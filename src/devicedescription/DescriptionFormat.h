// What the attributes of a device description mean. Its parameters come in two dialects: the
// classic one has everything in attributes, the new one takes the data type from a declaration.
#pragma once

#include <optional>
#include <string>

#include "Dom.h"
#include "SchemaTable.h"
#include "XMLDevParam.h"

namespace zel {

// These two take the element ZelFDTDTMDeviceParameters, or a null node if there is none.
// Nothing unless it names a bus; a name that is not known means Zelcom.
std::optional<BusCategory> ReadBus(const xml::Node& description);
// Unless the element chooses a dialect, the bus does.
bool UsesNewSchema(const xml::Node& description, BusCategory bus);

// An integer or a flag is read by the Automation conversion. Each of these fails, with the reason
// in `error`, for a text that it makes no 32-bit integer of, rather than read a number that the
// text does not hold.

// A missing attribute leaves the value as it is.
[[nodiscard]] bool ReadInteger(const xml::Node& element, std::string_view name, LONG& value,
                               std::string& error);

std::optional<DevParamValues> ReadClassicParameter(const xml::Node& element, std::string& error);
// Also fails if a type declaration leads to no schema file.
std::optional<DevParamValues> ReadNewSchemaParameter(const xml::Node& element,
                                                     const SchemaTable& schemas,
                                                     std::string& error);

std::optional<DevCmdInfo> ReadCommandInfo(const xml::Node& element, std::string& error);

}  // namespace zel
