#include <array>
#include <cstdio>

#include "DataType.h"
#include "XMLUtilities.h"

namespace zel {
inline namespace XMLUtilities {
namespace {

constexpr std::string_view kCommunicationError = "FDT/fdt:CommunicationError";
constexpr std::string_view kDeviceType = "fdt:DtmDeviceType";

}  // namespace

xml::Node GetNodeByName(const xml::Node& scope, std::string_view path) {
    return GetElementByName(scope, path, 0);
}

xml::Node GetElementByName(const xml::Node& scope, std::string_view path, std::size_t index) {
    const auto elements = scope.ElementsByTagName(path, index + 1);
    return index < elements.size() ? elements.back() : xml::Node();
}

xml::Node RemoveFirst(const xml::Node& scope, std::string_view parent, std::string_view child) {
    const xml::Node removed = GetNodeByName(scope, std::string(parent).append("/").append(child));
    if (!removed) return {};
    xml::Node from = GetNodeByName(scope, parent);
    from.RemoveChild(removed);
    return from;
}

std::optional<std::string> GetNodeValue(const xml::Node& element, std::string_view name) {
    const xml::Node attribute = element.Attribute(name);
    if (!attribute) return std::nullopt;
    return attribute.Text();
}

com::Variant GetTypedNodeValue(const xml::Node& element, std::string_view name) {
    const xml::Node attribute = element.Attribute(name);
    return attribute ? attribute.TypedValue() : com::Variant();
}

bool PutNodeValue(const xml::Node& element, std::string_view name, const xml::Value& value) {
    const xml::Node attribute = element.Attribute(name);
    return attribute && attribute.SetText(value);
}

bool PutTypedNodeValue(const xml::Node& element, std::string_view name, const VARIANT& value) {
    const xml::Node attribute = element.Attribute(name);
    return attribute && attribute.SetTypedValue(value);
}

bool PutNodeValueIfPresent(const xml::Node& element, std::string_view name,
                           const xml::Value& value) {
    const xml::Node attribute = element.Attribute(name);
    return !attribute || attribute.SetText(value);
}

bool AddAttributes(const xml::Node& element,
                   std::initializer_list<std::pair<std::string_view, xml::Value>> attributes) {
    bool written = true;
    for (const auto& [name, value] : attributes) written &= element.TryAdd(name, value);
    return written;
}

bool AddAttribute(const xml::Node& element, std::string_view name, const VARIANT& value) {
    xml::DataType type;
    if (name == "time") type.base = xml::DataType::Base::DateTime;
    if (name == "binData") type.base = xml::DataType::Base::BinHex;
    const auto text = type.Write(value);
    return text && element.TryAdd(name, *text);
}

xml::Node CreateElement(std::string_view name, std::string_view attribute, const VARIANT& value) {
    const auto element = xml::Node::NewElement(name);
    return AddAttribute(element, attribute, value) ? element : xml::Node();
}

xml::Node CreateEnumeratorElement(LONG index, const xml::Value& name) {
    const auto outer = xml::Node::NewElement("fdt:EnumeratorVariable");
    const auto entry = outer.Append(xml::Node::NewElement("fdt:Variable"))
                           .Append(xml::Node::NewElement("fdt:EnumeratorEntry"));
    return entry.Add("index", index).TryAdd("name", name) ? outer : xml::Node();
}

xml::Node CreateApplicationIdElement(LONG id) {
    return xml::Node::NewElement("appId:ApplicationId", kAppIdNamespace)
        .Add("applicationId", AppId2String(id));
}

std::string GetParseError(const xml::Document& dom) {
    const xml::ParseError& error = dom.error();
    std::array<char, 9> code{};
    std::snprintf(code.data(), code.size(), "%x", static_cast<unsigned>(error.code));
    return "Document failed to load due the following error.\n Error #: 0x" +
           std::string(code.data()) + " : " + error.reason +
           " Line #: " + std::to_string(error.line) +
           " \n Line Position: " + std::to_string(error.column) +
           "\n Position In File: " + std::to_string(error.position) +
           "\n Source Text: " + error.sourceText + "\n Document URL: " + error.url + "\n";
}

std::optional<CommunicationErrorInfo> RecvCommunicationError(const xml::Document& dom) {
    const xml::Node element = GetNodeByName(dom, kCommunicationError);
    if (!element) return std::nullopt;
    const auto text = [&](const char* name) { return GetNodeValue(element, name).value_or(""); };
    const std::string error = text("communicationError");
    return {{GetNodeValue(element, "tag"), "[" + error + "];" + text("descriptor"),
             String2CommError(error)}};
}

bool SendCommunicationError(const xml::Document& dom, BSTR tag, BSTR descriptor,
                            FDTCommunicationError error) {
    const xml::Node element = GetNodeByName(dom, kCommunicationError);
    return element && PutNodeValueIfPresent(element, "tag", tag) &&
           PutNodeValueIfPresent(element, "descriptor", descriptor) &&
           PutNodeValueIfPresent(element, "communicationError", CommError2String(error));
}

HRESULT SetDtmDeviceType(const xml::Document& dom, const VARIANT& manufacturerId,
                         const VARIANT& deviceTypeId, const VARIANT& subDeviceType) {
    const xml::Node element = GetNodeByName(dom, kDeviceType);
    if (!element) return E_FAIL;
    if (manufacturerId.vt != VT_EMPTY) AddAttribute(element, "manufacturerId", manufacturerId);
    if (deviceTypeId.vt != VT_EMPTY) AddAttribute(element, "deviceTypeId", deviceTypeId);
    if (subDeviceType.vt != VT_EMPTY) AddAttribute(element, "subDeviceType", subDeviceType);
    return S_OK;
}

HRESULT GetDtmDeviceType(const xml::Document& dom, VARIANT* manufacturerId, VARIANT* deviceTypeId,
                         VARIANT* subDeviceType) {
    for (VARIANT* out : {manufacturerId, deviceTypeId, subDeviceType}) VariantInit(out);
    const xml::Node element = GetNodeByName(dom, kDeviceType);
    if (!element) return E_FAIL;
    *manufacturerId = GetTypedNodeValue(element, "manufacturerId").detach();
    *deviceTypeId = GetTypedNodeValue(element, "deviceTypeId").detach();
    *subDeviceType = GetTypedNodeValue(element, "subDeviceType").detach();
    return S_OK;
}

// A cut may join what is left into another declaration, so the result is searched as it grows.
std::string FixMSXML(std::string_view text) {
    constexpr std::string_view kEmptyDeclaration = "xmlns=\"\"";
    std::string fixed;
    for (const char c : text) {
        fixed += c;
        if (fixed.ends_with(kEmptyDeclaration))
            fixed.resize(fixed.size() - kEmptyDeclaration.size());
    }
    return fixed;
}

}  // namespace XMLUtilities
}  // namespace zel
