#include "XMLDtmAuditTrail.h"

#include "StatusInformation.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:DTMAuditTrailSchema.xml"}, kFdtPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmAuditTrail",
    .initEnding = kInAssignment,
    .getXMLWithoutDom = WithoutDom::Throw,
    .loadClearsResult = true,
    .loadFaultText = "XMLDtmAuditTrail:LoadXML(",
    .prefixes = kPrefixes,
};

xml::Node NewElement(std::string_view name) {
    return xml::Node::NewElement(name, "x-schema:DTMAuditTrailSchema.xml");
}

// Gives back the variable inside the new element.
xml::Node AddChangedInfo(const xml::Node& event, std::string_view name, BSTR value) {
    return event.Append(NewElement(name))
        .Append(NewElement("AuditTrailVariable"))
        .Add("fdt:display", value);
}

}  // namespace

CXMLDtmAuditTrail::CXMLDtmAuditTrail() : DualDocument(kTraits) {}

template <class Fill>
HRESULT CXMLDtmAuditTrail::Record(std::string_view method, std::string_view name, Fill fill) {
    return WithDom(method, [&](const xml::Document& dom) {
        const xml::Node container = GetNodeByName(dom, "FDT/AuditTrailEvent");
        if (!container) return E_FAIL;
        container.RemoveChildren();
        fill(container.Append(NewElement(name)));
        return S_OK;
    });
}

HRESULT CXMLDtmAuditTrail::FunctionEvent(BSTR event) {
    return Record("FunctionEvent", "AuditTrailFunctionEvent",
                  [&](const xml::Node& element) { element.Add("fdt:display", event); });
}

HRESULT CXMLDtmAuditTrail::VariableEvent(BSTR name, BSTR oldvalue, BSTR newvalue) {
    return Record("VariableEvent", "AuditTrailVariableEvent", [&](const xml::Node& element) {
        element.Add("fdt:name", name);
        AddChangedInfo(element, "ChangedFrom", oldvalue);
        AddChangedInfo(element, "ChangedTo", newvalue);
    });
}

HRESULT CXMLDtmAuditTrail::DeviceStatusEvent(StatusFlag flag, short nr, BSTR event,
                                             BSTR description) {
    // Peers read "statusflag" with a lower-case f here, and "description", not "descriptor".
    const auto fill = [&](const xml::Node& element) {
        element.Add("fdt:statusflag", StatusFlag2String(flag))
            .Append(xml::Node::NewElement("fdt:StatusInformation"))
            .Add("readAccess", "1")
            .Add("writeAccess", "0")
            .Append(xml::Node::NewElement("fdt:EnumeratorEntry"))
            .Add("index", nr)
            .Add("name", event)
            .Add("description", description);
    };
    return Record("DeviceStatusEvent", "AuditTrailDeviceStatusEvent", fill);
}

HRESULT CXMLDtmAuditTrail::VariableEvent2(BSTR name, BSTR description, BSTR oldvalue, BSTR newvalue,
                                          BSTR status) {
    return Record("VariableEvent2", "AuditTrailVariableEvent", [&](const xml::Node& element) {
        element.Add("fdt:name", name).Add("fdt:descriptor", description);
        AddChangedInfo(element, "ChangedFrom", oldvalue);
        AddChangedInfo(element, "ChangedTo", newvalue).Add("fdt:statusFlag", status);
    });
}

}  // namespace zel
