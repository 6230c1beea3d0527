#include "XMLDtmTopology.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "XMLUtilities.h"

namespace zel {
namespace {

// The Zelcom template names its devices by a prefix of the scan's own namespace.
constexpr std::string_view kScanNamespace = "x-schema:DTMTopologyScanSchemaFF.xml";
constexpr NamespacePrefix kPrefixes[] = {
    {"", kScanNamespace},
    {"zel", kScanNamespace},
    {"fdthart", "x-schema:FDTHARTCommunicationSchema.xml"},
    {"fdthartdevice", "x-schema:DTMHARTDeviceSchema.xml"},
    {"fdtffdevice", "x-schema:DtmFFSchema.xml"},
    kFFTypesPrefix,
    kFdtPrefix,
};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmTopology",
    .ending = kTwoBlanks,
    .getXMLText =
        "GENERIC EXCEPTION : CXMLDtmDeviceStatus::Set... exception in XMLObject assignment ",
    .loadFaultText = "DtmTopology:LoadXML(",
    .prefixes = kPrefixes,
};

// A text may have left out an attribute or a part, which is made where its schema allows it.
bool Put(const xml::Node& element, std::string_view name, const xml::Value& value) {
    const xml::Node attribute = PlaceAttribute(element, name, kPrefixes);
    return attribute && attribute.SetText(value);
}

xml::Node Part(const xml::Node& element, std::string_view name) {
    const xml::Node part = GetNodeByName(element, name);
    return part ? part : element.InsertDeclared(name);
}

bool WriteZelcom(const xml::Node& element, const TopologyDevice& device) {
    return Put(element, "deviceTypeId", device.devtyp) && Put(element, "fdt:tag", device.tag) &&
           Put(element, "serialNumber", device.serialnumber);
}

bool WriteHart(const xml::Node& element, const TopologyDevice& device) {
    return Put(element, "fdthart:manufacturerId", device.manuf) &&
           Put(element, "fdthart:deviceTypeId", device.devtyp) &&
           Put(element, "fdt:tag", device.tag) && Put(element, "fdthart:shortAddress", device.addr);
}

bool WriteH1(const xml::Node& element, const TopologyDevice& device) {
    if (!Put(element, "fftypes:deviceType", "H1Device") || !Put(element, "fdt:tag", device.tag) ||
        !Put(element, "fftypes:devID", device.devID)) {
        return false;
    }
    const xml::Node vfd = Part(element, "fftypes:VfdIdentification");
    const xml::Node address = Part(element, "fftypes:DataLinkAddress");
    return vfd && address && Put(vfd, "deviceRevision", device.deviceRevision) &&
           Put(vfd, "ddRevision", device.ddRevision) && Put(vfd, "devType", device.devtyp) &&
           Put(vfd, "fdt:manufacturerId", device.manufId) && Put(vfd, "vfdTag", device.vfdTag) &&
           Put(address, "linkId", device.linkId) && Put(address, "nodeId", device.nodeId) &&
           Put(address, "selector", device.selector);
}

struct Bus {
    BusCategory category;
    std::string_view pattern;
    bool (*write)(const xml::Node&, const TopologyDevice&);
};

// An HSE device is an empty element, and has no pattern.
constexpr Bus kBuses[] = {
    {bcZelCOM, "TopologyScan/zel:ZELCOMDevice", WriteZelcom},
    {bcHart, "TopologyScan/fdthartdevice:HARTDevice", WriteHart},
    {bcFFH1, "TopologyScan/fdtffdevice:FoundationFieldbusH1Device", WriteH1},
    {bcFFHSE, "", [](const xml::Node&, const TopologyDevice&) { return true; }},
};

xml::Node NewHseDevice(const xml::Node& scan) {
    const std::string_view declared = scan.NamespaceOf("fdtffdevice");
    return xml::Node::NewElement("fdtffdevice:FoundationFieldbusHSEDevice",
                                 declared.empty() ? "x-schema:DtmFFSchema.xml" : declared);
}

// The hexadecimal number at the start of the text; 0 if there is none.
LONG LeadingHexNumber(const std::string& text) {
    return static_cast<LONG>(std::strtoull(text.c_str(), nullptr, 16));
}

}  // namespace

CXMLDtmTopology::CXMLDtmTopology() : Document(kTraits) {}

HRESULT CXMLDtmTopology::SetBC(BusCategory bc) {
    busCategory_ = bc;
    return S_OK;
}

HRESULT CXMLDtmTopology::SetClear() {
    devices_ = std::vector<TopologyDevice>();
    loaded_ = false;
    return S_OK;
}

HRESULT CXMLDtmTopology::SetHARTDevice(short manuf, short devtyp, BSTR tag, short addr) {
    if (busCategory_ != bcHart) return S_OK;
    return Guard("SetHARTDevice", [&] {
        return Add({.tag = com::TextOf(tag), .devtyp = devtyp, .manuf = manuf, .addr = addr});
    });
}

HRESULT CXMLDtmTopology::SetZelcomDevice(short devtyp, BSTR tag, short serialnumber) {
    if (busCategory_ != bcZelCOM) return S_OK;
    // Callers know this method's error text under the other one's name.
    return Guard("SetHARTDevice", [&] {
        return Add({.tag = com::TextOf(tag),
                    .devtyp = devtyp,
                    .serialnumber = static_cast<std::uint16_t>(serialnumber)});
    });
}

HRESULT CXMLDtmTopology::get_DOM(IDispatch** DOM) {
    return Guard("get_DOM", [&] { return GiveDom(DOM); });
}

HRESULT CXMLDtmTopology::SetFFDevice(FFDeviceType /*deviceType*/, BSTR tag, BSTR devID,
                                     BSTR manufId, unsigned char deviceRevision,
                                     unsigned char ddRevision, short linkId, short nodeId,
                                     short selector, BSTR vfdTag, BSTR DevType) {
    if (busCategory_ != bcFFH1 && busCategory_ != bcFFHSE) return S_OK;
    return Guard("SetFFDevice", [&] {
        return Add({.tag = com::TextOf(tag),
                    .devtyp = LeadingHexNumber(com::TextOf(DevType)),
                    .devID = com::TextOf(devID),
                    .manufId = com::TextOf(manufId),
                    .deviceRevision = deviceRevision,
                    .ddRevision = ddRevision,
                    .linkId = linkId,
                    .nodeId = nodeId,
                    .selector = selector,
                    .vfdTag = com::TextOf(vfdTag)});
    });
}

// A loaded text keeps its devices until the list is changed.
HRESULT CXMLDtmTopology::Render(const xml::Document& dom, BSTR* xml) {
    const Bus* bus = std::ranges::find(kBuses, busCategory_, &Bus::category);
    const xml::Node scan = GetNodeByName(dom, "TopologyScan");
    if (bus == std::end(kBuses) || !scan) return E_FAIL;
    if (*loaded_) return Document::Render(dom, xml);

    const xml::Node element = Element(dom, scan, bus->pattern);
    for (const xml::Node& child : scan.Children()) {
        if (child.baseName() != "Schema") scan.RemoveChild(child);
    }
    // Each device is written where it stands, in the scan's namespaces.
    for (const TopologyDevice& device : *devices_) {
        if (!bus->write(scan.Append(element.Clone()), device)) return E_FAIL;
    }
    return Document::Render(dom, xml);
}

// Without the list of devices, no device could ever be rendered: such a text is refused.
HRESULT CXMLDtmTopology::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    if (!Reads(dom)) return Refused(dom, "The text has no TopologyScan element.");
    loaded_ = patterns_.Loaded(dom);
    return Document::ReadBack(dom, result);
}

bool CXMLDtmTopology::Reads(const xml::Document& loaded) const {
    return static_cast<bool>(GetNodeByName(loaded, "TopologyScan"));
}

// Every device is a copy of the same pattern, so the scan's schema and a reader's limits judge each
// alike: one more is judged alone, at the cost of one. Without a pattern this throws, as GetXML
// would.
HRESULT CXMLDtmTopology::Add(TopologyDevice device) {
    for (const std::string* text : {&device.tag, &device.devID, &device.manufId, &device.vfdTag}) {
        if (!IsWritableText(*text)) return E_FAIL;
    }
    const Bus* bus = std::ranges::find(kBuses, busCategory_, &Bus::category);
    const xml::Document dom = Dom();
    if (dom && bus != std::end(kBuses)) {
        const xml::Node scan = GetNodeByName(dom, "TopologyScan");
        if (!scan) return E_FAIL;
        const auto write = [&](const xml::Node& placed) { return bus->write(placed, device); };
        if (!FitsAsOnlyChild(dom, scan, Element(dom, scan, bus->pattern), write)) return E_FAIL;
    }
    devices_.Push(std::move(device));
    loaded_ = false;
    return S_OK;
}

xml::Node CXMLDtmTopology::Element(const xml::Document& dom, const xml::Node& scan,
                                   std::string_view pattern) {
    return pattern.empty() ? NewHseDevice(scan) : patterns_.Copy(dom, pattern);
}

}  // namespace zel
