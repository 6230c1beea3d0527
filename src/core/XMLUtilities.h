// The routines that the documents share. A null node throws the COM error E_POINTER.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Dom.h"
#include "ZELFDTXML.h"

namespace zel {
inline namespace XMLUtilities {

// Elements and attributes

// The first element below the scope, in document order, that a name such as "fdt:Unit" or a path
// such as "FDT/DtmInfo" matches. The path may begin at any depth.
xml::Node GetNodeByName(const xml::Node& scope, std::string_view path);
xml::Node GetElementByName(const xml::Node& scope, std::string_view path, std::size_t index);
// Takes the first element that "parent/child" matches out of the first one that "parent" matches,
// and gives the latter back. Null, with nothing changed, if either is missing.
xml::Node RemoveFirst(const xml::Node& scope, std::string_view parent, std::string_view child);

// Nothing, or VT_EMPTY, for a missing attribute. The text is read as the schema judged it: a value
// whose type is no string comes without the white space around it.
std::optional<std::string> GetNodeValue(const xml::Node& element, std::string_view name);
com::Variant GetTypedNodeValue(const xml::Node& element, std::string_view name);
// The attribute of the first element on a path; nothing if either is missing.
std::optional<std::string> GetValueAt(const xml::Node& scope, std::string_view path,
                                      std::string_view name);
// These never create the attribute: false if it is missing or refuses the value.
[[nodiscard]] bool PutNodeValue(const xml::Node& element, std::string_view name,
                                const xml::Value& value);
[[nodiscard]] bool PutTypedNodeValue(const xml::Node& element, std::string_view name,
                                     const VARIANT& value);
// For an attribute that may be missing: false only if it refuses the value. A text that already
// reads as the value, such as " runtime " for "runtime", stays as it is written.
[[nodiscard]] bool PutNodeValueIfPresent(const xml::Node& element, std::string_view name,
                                         const xml::Value& value);

// A copy of the elements from the root down to the element, each with its attributes alone, in a
// document of the same schemas. A trial below the copy of the element costs what the frame costs,
// however much the element holds.
struct Frame {
    xml::Document document;
    xml::Node element;
};
Frame CopyFrame(const xml::Document& dom, const xml::Node& element);

// Whether the child could stand below the element as its only child, with the element in its place:
// as the document's schemas and a reader's limits judge it. So a list whose schema judges its
// entries one by one can judge one more at the cost of one, however long the list. `complete`, if
// given, first writes into a copy of the child where it would stand; false from it is false.
// Nothing changes.
bool FitsAsOnlyChild(const xml::Document& dom, const xml::Node& element, const xml::Node& child,
                     const std::function<bool(const xml::Node& placed)>& complete = nullptr);

// Creates the attribute or writes the number into it, but leaves a text that already reads as that
// number, such as " 5" for 5.
[[nodiscard]] bool PutNumber(const xml::Node& element, std::string_view name, LONG number);

// Creates or replaces each attribute. False if any refuses its value; the others are written.
[[nodiscard]] bool AddAttributes(
    const xml::Node& element,
    std::initializer_list<std::pair<std::string_view, xml::Value>> attributes);
// Creates or replaces an attribute from a typed value: "number" takes a finite number, "time" a
// date, "binData" bytes, and any other the value's text. False if the value does not convert.
bool AddAttribute(const xml::Node& element, std::string_view name, const VARIANT& value);
// The same for an optional argument, which VT_EMPTY, VT_NULL and VT_ERROR leave out.
[[nodiscard]] bool AddAttributeIfGiven(const xml::Node& element, std::string_view name,
                                       const VARIANT& value);
// A new element with one such attribute; null if the value does not convert.
xml::Node CreateElement(std::string_view name, std::string_view attribute, const VARIANT& value);
// fdt:EnumeratorVariable/fdt:Variable/fdt:EnumeratorEntry; null if XML cannot hold the name.
xml::Node CreateEnumeratorElement(LONG index, const xml::Value& name);

inline constexpr std::string_view kAppIdNamespace = "x-schema:FDTApplicationIdSchema.xml";
xml::Node CreateApplicationIdElement(LONG id);

// A namespace, and a prefix by which a document finds its names. A namespace may have several.
struct NamespacePrefix {
    std::string_view prefix;
    std::string_view uri;
};
inline constexpr NamespacePrefix kFdtPrefix = {"fdt", "x-schema:FDTDataTypesSchema.xml"};
inline constexpr NamespacePrefix kAppIdPrefix = {"appId", kAppIdNamespace};
inline constexpr NamespacePrefix kFFTypesPrefix = {"fftypes", "x-schema:FdtFFDataTypesSchema.xml"};
inline constexpr NamespacePrefix kFmsPrefix = {"fms", "x-schema:FdtFFFmsSchema.xml"};
inline constexpr NamespacePrefix kBtmPrefix = {"btm", "x-schema:BtmDataTypesSchema.xml"};
// The first element or attribute, such as "f:Unit", that stands in one of the namespaces with
// another prefix. Nothing if there is none.
std::optional<std::string> NameWithOtherPrefix(const xml::Node& scope,
                                               std::span<const NamespacePrefix> prefixes);
// Binds the prefix on the element where its scope binds it to nothing or to another namespace, so
// that a name written with it reads as the document's: a peer's text need not bind it.
void BindPrefix(const xml::Node& element, const NamespacePrefix& prefix);

// For a value whose place a loaded text may lack, so that a call can write it where the schemas let
// it stand. A prefix that means nothing where the place is made is first bound to the namespace by
// which the document reads it. Null where the place may not be made; what was made until then stays
// for the call's edit to undo.
// The attribute, or an empty one made where the element may have it.
xml::Node PlaceAttribute(const xml::Node& element, std::string_view name,
                         std::span<const NamespacePrefix> prefixes);
// The first element that "owner/path" leads to below the scope, or else the one that the steps of
// the path make below the first owner, each where its parent may hold it.
xml::Node PlaceElement(const xml::Node& scope, std::string_view owner, std::string_view path,
                       std::span<const NamespacePrefix> prefixes);

// Values

// Whether a reader could take the text back as a value: only characters that XML holds, and no
// longer than a reader takes.
bool IsWritableText(std::string_view text);

// By the Automation conversion; a text that is no number counts as 0.
LONG Variant2Long(std::string_view text);
VARIANT_BOOL Variant2Bool(std::string_view text);

// By the number that the text begins with. NodeValue2Long gives 0 if there is none, and a number
// beyond 32 bits as the nearest limit. The others give nothing for either, as neither is a value
// that a peer wrote, and cut a number within 32 bits to the result's width.
LONG NodeValue2Long(std::string_view text);
std::optional<LONG> NodeValue2LongIfFits(std::string_view text);
std::optional<short> NodeValue2Short(std::string_view text);
std::optional<BYTE> NodeValue2Byte(std::string_view text);
std::optional<VARIANT_BOOL> NodeValue2Bool(std::string_view text);

// Nothing unless there is an array of bytes.
std::optional<std::string> ByteArray2HexString(SAFEARRAY* bytes);
// Resizes and fills the caller's array. An odd last character is ignored, and a blank may stand
// for one digit of a pair. False, with the array unchanged, for anything else that is not
// hexadecimal and for an array that cannot take the bytes.
[[nodiscard]] bool HexString2ByteArray(std::string_view text, SAFEARRAY* bytes);

std::string_view Bool2String(bool value);
// Only VARIANT_TRUE itself is "1".
std::string_view VariantBool2String(VARIANT_BOOL value);
// "2004-01-31", or "Invalid DateTime".
std::string Date2String(DATE date);
// Whether a date can be written: it is a number, and its year lies from 100 to 9999.
bool IsDate(DATE date);
// Whether the text is a UUID, as a protocol is named.
bool IsUuid(std::string_view text);
// Whether the text is a 32-bit integer as the schemas read one: a sign and digits, with the blanks
// around them.
bool IsI4(std::string_view text);

// Enumerations

std::string_view UserLevel2String(FDTUserLevel level);
FDTUserLevel String2UserLevel(std::string_view text);
std::string_view OperationPhase2String(FDTOperationPhase phase);
FDTOperationPhase String2OperationPhase(std::string_view text);
// Empty unless exactly one known bit is set.
std::string_view AppId2String(LONG id);
std::string_view CommError2String(FDTCommunicationError error);
// By the error's name or its number; unknownError for any other text.
FDTCommunicationError String2CommError(std::string_view text);
std::optional<FFAbortIdentifier> String2AbortIdentifier(std::string_view text);

// In the first two, whatever has no counterpart is HART; in the third, nothing. A UUID is known by
// its digits alone: its case, its hyphens and the blanks around it are passed over.
std::string_view BC2UUid(BusCategory category);
BusCategory UUid2BC(std::string_view uuid);
std::optional<BusCategory> String2BC(std::string_view uuid);

// An FDT data type, and where a value of it stands below fdt:Variant.
struct FDTDataType {
    std::string_view name;       // "float"
    std::string_view element;    // "fdt:NumberData"
    std::string_view path;       // from that element down to the one with the attribute
    std::string_view attribute;  // "number"
};
FDTDataType DataStorageType2DataType(DataStorageType type);
std::optional<FDTDataType> DataType2ValuePath(std::string_view name);

// Whole documents

std::string GetParseError(const xml::Document& dom);

struct CommunicationErrorInfo {
    std::optional<std::string> tag;
    // Begins with the error's text in brackets: "[timeout];no reply".
    std::string descriptor;
    FDTCommunicationError error;
};
// Nothing, or false, without FDT/fdt:CommunicationError. Missing attributes are passed over.
std::optional<CommunicationErrorInfo> RecvCommunicationError(const xml::Document& dom);

// Adds the identifiers that are given to an fdt:DtmDeviceType. False if one cannot be written.
[[nodiscard]] bool SetDtmDeviceType(const xml::Node& element, const VARIANT& manufacturerId,
                                    const VARIANT& deviceTypeId, const VARIANT& subDeviceType);
// The whole of a GetDtmDeviceTypeIDs method: the identifiers of the first fdt:DtmDeviceType, with
// VT_EMPTY for those that are not there. E_FAIL without that element, and without a DOM.
HRESULT GetDtmDeviceType(const xml::Document& dom, VARIANT* manufacturerId, VARIANT* deviceTypeId,
                         VARIANT* subDeviceType);

// Nothing if the "applicationId" of any element is missing or unknown.
std::optional<std::vector<FDTApplicationId>> GetXML2ApplicationIds(
    const std::vector<xml::Node>& elements);

// Cuts out every xmlns="".
std::string FixMSXML(std::string_view text);

}  // namespace XMLUtilities
}  // namespace zel
