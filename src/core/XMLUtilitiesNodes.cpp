/*
 * Finds, reads, writes and creates parts of XML documents on top of the DOM classes. Lookups give
 * a null node or nothing on a miss, and the writers that can be refused a value report it as false
 * or a null node. FitsAsOnlyChild tries a change in a scratch document from CopyFrame, while
 * PlaceAttribute and PlaceElement work on the caller's own document and count on its edit to undo
 * a failed attempt. The last functions turn whole documents into error texts, structures and COM
 * results.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "ComError.h"
#include "DataType.h"
#include "ErrorConvention.h"
#include "Text.h"
#include "XMLUtilities.h"

namespace zel {
inline namespace XMLUtilities {
namespace {

constexpr std::string_view kCommunicationError = "FDT/fdt:CommunicationError";

// Binds the prefix of a name that is to stand at the element, if it means nothing there and the
// document reads it. Gives what it bound, if anything.
const NamespacePrefix* BindIfUnbound(const xml::Node& element, std::string_view name,
                                     std::span<const NamespacePrefix> prefixes) {
    // A name without a colon has nothing to bind, and a prefix that already means something is
    // left alone, even if that is another namespace than the listed one.
    const std::size_t colon = name.find(':');
    if (colon == name.npos || !element.NamespaceOf(name.substr(0, colon)).empty()) return nullptr;
    for (const NamespacePrefix& known : prefixes) {
        if (known.prefix != name.substr(0, colon)) continue;
        BindPrefix(element, known);
        // Points into the caller's span, so it must not outlive the array behind it.
        return &known;
    }
    return nullptr;
}

}  // namespace

xml::Node GetNodeByName(const xml::Node& scope, std::string_view path) {
    return GetElementByName(scope, path, 0);
}

xml::Node GetElementByName(const xml::Node& scope, std::string_view path, std::size_t index) {
    return scope.ElementByTagName(path, index);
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
    return attribute.TypedText();
}

com::Variant GetTypedNodeValue(const xml::Node& element, std::string_view name) {
    const xml::Node attribute = element.Attribute(name);
    return attribute ? attribute.TypedValue() : com::Variant();
}

std::optional<std::string> GetValueAt(const xml::Node& scope, std::string_view path,
                                      std::string_view name) {
    const xml::Node element = GetNodeByName(scope, path);
    return element ? GetNodeValue(element, name) : std::nullopt;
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
    return !attribute || value.text() == attribute.TypedText() || attribute.SetText(value);
}

// A document of the same schemas holds the element and its ancestors without their other
// children, so that the check costs no more than the child and its place.
Frame CopyFrame(const xml::Document& dom, const xml::Node& element) {
    std::vector<xml::Node> place;
    // Ends at the document node, which is no element. For FDT/DtmInfo the list is DtmInfo, FDT, so
    // the copying below runs through it backwards.
    for (xml::Node up = element; up.IsElement(); up = up.parent()) place.push_back(up);
    // From the root down, so that each copy finds its namespaces declared above it.
    Frame frame{xml::Document::New(dom.schemas()), {}};
    xml::Edit built(frame.document);
    xml::Node parent = frame.document;
    for (std::size_t level = place.size(); level-- > 0;) {
        // Each copy becomes the parent of the next, so after the last round parent is the copy of
        // the element itself.
        parent = parent.Append(place[level].Clone(false));
    }
    // Elements without their children may not satisfy the schemas, so this edit does not end with
    // Keep, whose verdict FitsAsOnlyChild asks for once a child is in place.
    built.KeepAsIs();
    frame.element = parent;
    return frame;
}

bool FitsAsOnlyChild(const xml::Document& dom, const xml::Node& element, const xml::Node& child,
                     const std::function<bool(const xml::Node& placed)>& complete) {
    const Frame frame = CopyFrame(dom, element);
    xml::Edit check(frame.document);
    const xml::Node placed = frame.element.Append(child.Clone());
    // The callback runs before Keep, so that what it fills in is judged too; if it refuses, Keep
    // is not called. Keep gives an error, so an empty result means that the child fits. The child
    // was cloned and the frame is dropped on return, which leaves the caller's document untouched.
    return (!complete || complete(placed)) && !check.Keep();
}

bool PutNumber(const xml::Node& element, std::string_view name, LONG number) {
    const auto text = GetNodeValue(element, name);
    return (text && com::ToLong(*text) == number) || element.TryAdd(name, number);
}

bool AddAttributes(const xml::Node& element,
                   std::initializer_list<std::pair<std::string_view, xml::Value>> attributes) {
    bool written = true;
    // The &= does not stop at a refusal: if the second of three values is refused, the third is
    // still written and the result is false.
    for (const auto& [name, value] : attributes) written &= element.TryAdd(name, value);
    return written;
}

bool AddAttribute(const xml::Node& element, std::string_view name, const VARIANT& value) {
    // The attribute's name picks the conversion, not the type of the variant. If Write gives
    // nothing, the element is not touched.
    xml::DataType type;
    // A NaN or a word here would make the receiver refuse the whole document.
    if (name == "number") type.base = xml::DataType::Base::Number;
    if (name == "time") type.base = xml::DataType::Base::DateTime;
    if (name == "binData") type.base = xml::DataType::Base::BinHex;
    const auto text = type.Write(value);
    return text && element.TryAdd(name, *text);
}

bool AddAttributeIfGiven(const xml::Node& element, std::string_view name, const VARIANT& value) {
    // Leaving a value out counts as success, so that a chain such as the one in SetDtmDeviceType
    // goes on. Automation passes an omitted optional argument as VT_ERROR.
    return value.vt == VT_EMPTY || value.vt == VT_NULL || value.vt == VT_ERROR ||
           AddAttribute(element, name, value);
}

xml::Node CreateElement(std::string_view name, std::string_view attribute, const VARIANT& value) {
    const auto element = xml::Node::NewElement(name);
    return AddAttribute(element, attribute, value) ? element : xml::Node();
}

xml::Node CreateEnumeratorElement(LONG index, const xml::Value& name) {
    const auto outer = xml::Node::NewElement("fdt:EnumeratorVariable");
    // Append gives back the appended node, so the chain descends to the innermost element, while
    // outer stays the one to return.
    const auto entry = outer.Append(xml::Node::NewElement("fdt:Variable"))
                           .Append(xml::Node::NewElement("fdt:EnumeratorEntry"));
    return entry.Add("index", index).TryAdd("name", name) ? outer : xml::Node();
}

xml::Node CreateApplicationIdElement(LONG id) {
    return xml::Node::NewElement("appId:ApplicationId", kAppIdNamespace)
        .Add("applicationId", AppId2String(id));
}

std::optional<std::string> NameWithOtherPrefix(const xml::Node& scope,
                                               std::span<const NamespacePrefix> prefixes) {
    // A namespace may be read by more than one prefix.
    const auto isOther = [&](std::string_view prefix, std::string_view uri) {
        // A prefix that differs from one entry may match a later one for the same namespace, so
        // the answer waits for the end of the list. With only "fdt" listed, "f" for that namespace
        // is other and "fdt" is not; a namespace that is not listed never counts.
        bool listed = false;
        for (const NamespacePrefix& expected : prefixes) {
            if (uri != expected.uri) continue;
            if (prefix == expected.prefix) return false;
            listed = true;
        }
        return listed;
    };
    const auto isDeclaration = [](const xml::Node& attribute) {
        return attribute.name() == "xmlns" || attribute.prefix() == "xmlns";
    };
    // A name stands in one of the namespaces with another prefix only where that prefix is
    // declared for it, which most texts never do: their elements need no closer look.
    if (!scope.AnyDeclaration(isOther)) return std::nullopt;
    for (const xml::Node& element : scope.ElementsByTagName("*")) {
        // An element without a prefix counts as well, if a listed namespace is the default one
        // there and no entry has an empty prefix.
        if (isOther(element.prefix(), element.NamespaceUri())) return std::string(element.name());
        for (const xml::Node& attribute : element.Attributes()) {
            // An attribute without a prefix stands in no namespace, whatever the default one is.
            if (!attribute.prefix().empty() && !isDeclaration(attribute) &&
                isOther(attribute.prefix(), attribute.NamespaceUri())) {
                return std::string(attribute.name());
            }
        }
    }
    return std::nullopt;
}

void BindPrefix(const xml::Node& element, const NamespacePrefix& prefix) {
    // Compares with the namespace itself, where BindIfUnbound asks only for some binding, so a
    // prefix bound to something else further up is bound anew here.
    if (element.NamespaceOf(prefix.prefix) == prefix.uri) return;
    element.Add("xmlns:" + std::string(prefix.prefix), prefix.uri);
}

xml::Node PlaceAttribute(const xml::Node& element, std::string_view name,
                         std::span<const NamespacePrefix> prefixes) {
    // Comes first, as a prefixed name means nothing here until its prefix is bound. The binding
    // may stay on this element, which is the one to carry the attribute.
    BindIfUnbound(element, name, prefixes);
    return element.DeclaredAttribute(name);
}

xml::Node PlaceElement(const xml::Node& scope, std::string_view owner, std::string_view path,
                       std::span<const NamespacePrefix> prefixes) {
    // Any owner may already have the whole path: if only the second one does, its element is given
    // back and nothing is made below the first.
    if (xml::Node found = GetNodeByName(scope, std::string(owner).append("/").append(path))) {
        return found;
    }
    xml::Node place = GetNodeByName(scope, owner);
    for (const std::string_view step : Split(path, "/")) {
        if (!place) break;
        // Steps that exist are reused, so only the missing rest of the path is made.
        xml::Node next = place.SelectSingleNode(step);
        if (!next) {
            // The new element carries the binding itself, so that nothing changes outside it.
            const NamespacePrefix* bound = BindIfUnbound(place, step, prefixes);
            next = place.InsertDeclared(step);
            if (bound) {
                // Has to come before BindPrefix, which would otherwise find the prefix still bound
                // by the parent and add nothing to the new element. It also runs when the
                // insertion was refused, so the parent does not keep the binding.
                place.RemoveAttribute("xmlns:" + std::string(bound->prefix));
                if (next) BindPrefix(next, *bound);
            }
        }
        place = std::move(next);
    }
    return place;
}

std::string GetParseError(const xml::Document& dom) {
    const xml::ParseError& error = dom.error();
    // Room for the eight hexadecimal digits of a 32-bit code and the closing zero. The cast below
    // prints a negative code by its bits, so E_FAIL reads "80004005".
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
    const auto text = [&](const char* name) { return GetNodeValue(element, name); };
    // Without this attribute the descriptor begins with "[];" and the error becomes
    // fdtCEunknownError. A number stays a number inside the brackets, while the error field holds
    // the value it stands for.
    const std::string error = text("communicationError").value_or("");
    return {{text("tag"), "[" + error + "];" + text("descriptor").value_or(""),
             String2CommError(error)}};
}

bool SetDtmDeviceType(const xml::Node& element, const VARIANT& manufacturerId,
                      const VARIANT& deviceTypeId, const VARIANT& subDeviceType) {
    // Stops at the first refusal, unlike AddAttributes: if deviceTypeId is refused, manufacturerId
    // stays written and subDeviceType is not tried.
    return AddAttributeIfGiven(element, "manufacturerId", manufacturerId) &&
           AddAttributeIfGiven(element, "deviceTypeId", deviceTypeId) &&
           AddAttributeIfGiven(element, "subDeviceType", subDeviceType);
}

HRESULT GetDtmDeviceType(const xml::Document& dom, VARIANT* manufacturerId, VARIANT* deviceTypeId,
                         VARIANT* subDeviceType) {
    if (com::AnyNull(manufacturerId, deviceTypeId, subDeviceType)) return E_POINTER;
    // Returns with the three results unset, whereas a DOM without the element sets each to
    // VT_EMPTY before E_FAIL.
    if (!dom) return E_FAIL;
    return Guarded("CXMLDtmInit::GetDtmDeviceTypeIDs failed... ", [&] {
        const xml::Node element = GetNodeByName(dom, "fdt:DtmDeviceType");
        const auto read = [&](std::string_view name) {
            const xml::Node attribute = element ? element.Attribute(name) : xml::Node();
            if (!attribute) return com::Variant();
            const com::Variant typed = attribute.TypedValue();
            // An attribute whose typed value is empty gives its plain text instead, so that it is
            // not taken for a missing one.
            return typed.vt != VT_EMPTY ? typed : com::Variant(attribute.Text());
        };
        *manufacturerId = read("manufacturerId").detach();
        *deviceTypeId = read("deviceTypeId").detach();
        *subDeviceType = read("subDeviceType").detach();
        return element ? S_OK : E_FAIL;
    });
}

// A cut may join what is left into another declaration, so the result is searched as it grows.
std::string FixMSXML(std::string_view text) {
    constexpr std::string_view kEmptyDeclaration = "xmlns=\"\"";
    std::string fixed;
    for (const char c : text) {
        fixed += c;
        // For xmlnsxmlns=""="" the inner declaration is cut first, which leaves xmlns; the next
        // three characters complete a second one, which is cut as well.
        if (fixed.ends_with(kEmptyDeclaration))
            fixed.resize(fixed.size() - kEmptyDeclaration.size());
    }
    return fixed;
}

}  // namespace XMLUtilities
}  // namespace zel
