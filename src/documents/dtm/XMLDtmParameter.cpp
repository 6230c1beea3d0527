#include "XMLDtmParameter.h"

#include <algorithm>

#include "UserDefinedBusPath.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {
    {"", "x-schema:DTMParameterSchema.xml"},
    {"", "x-schema:FdtFFH1ManagementSchema.xml"},
    kFFTypesPrefix,
    kFdtPrefix,
};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmParameter",
    .ending = kTwoBlanks,
    .initEnding = kInAssignment,
    .getXMLWithoutDom = WithoutDom::Fail,
    .loadFaultText = "XMLDtmParameter:LoadXML(",
    .prefixes = kPrefixes,
};

constexpr std::string_view kDevice = "FDT/DtmDevice";
constexpr std::string_view kVariableList = "FDT/DtmDevice/ExportedVariables/fdt:DtmVariables";

// Where the bus address stands; the element is null if the bus has none.
struct AddressPlace {
    xml::Node element;
    std::string_view attribute;
};

AddressPlace FindAddress(const xml::Document& dom) {
    if (const xml::Node slave = GetNodeByName(dom, "FDT/DtmDevice/BusInformation/SlaveAddress")) {
        return {slave, "slaveAddress"};
    }
    return {GetNodeByName(dom, "FDT/DtmDevice/BusInformation/MasterSlaveBus"), "busAddress"};
}

// Comments and processing instructions between them are passed over.
std::vector<xml::Node> ElementsIn(const xml::Node& parent) {
    std::vector<xml::Node> elements = parent.Children();
    std::erase_if(elements, [](const xml::Node& child) { return !child.IsElement(); });
    return elements;
}

}  // namespace

CXMLDtmParameter::CXMLDtmParameter() : DualDocument(kTraits) {}

HRESULT CXMLDtmParameter::SetInit(BSTR tag, LONG slaveaddress, BSTR datasetState, BSTR storageState,
                                  SAFEARRAY** chanRef) {
    return WithDom("SetInit", [&](const xml::Document& /*dom*/) {
        const auto references =
            chanRef && *chanRef ? com::ElementsOf<BSTR>(*chanRef) : std::span<BSTR>();
        if (!references) return E_FAIL;
        std::vector<std::string> channels;
        for (BSTR reference : *references) channels.push_back(com::TextOf(reference));
        std::string dataSetText = com::TextOf(datasetState);
        std::string storageText = com::TextOf(storageState);
        if (!std::ranges::all_of(channels, IsWritableText) || !IsWritableText(com::TextOf(tag)) ||
            !IsWritableText(dataSetText) || !IsWritableText(storageText)) {
            return E_FAIL;
        }
        channelReferences_ = std::move(channels);
        slaveAddress_ = slaveaddress;
        tag_ = com::Bstr(tag);
        dataSetState_ = std::move(dataSetText);
        storageState_ = std::move(storageText);
        exportedVariables_ = std::vector<DtmExportedVariable>();
        // A data set that lacks the place of a value has it made where the schemas let it stand,
        // or the call fails and the members are put back with its edit.
        return RendersChange() ? S_OK : E_FAIL;
    });
}

HRESULT CXMLDtmParameter::SetExportedVariable(BSTR name, BSTR descr, BSTR value, VARIANT varvalue,
                                              LONG valueIdx, DataStorageType valueType, BSTR unit,
                                              LONG unitIdx, BSTR min, VARIANT minvalue, BSTR max,
                                              VARIANT maxvalue, VARIANT_BOOL isreadableparam,
                                              VARIANT_BOOL iswritableparam, BSTR status) {
    return Guard("SetExportedVariable", [&] {
        DtmExportedVariable variable = {.name = com::TextOf(name),
                                        .descr = com::TextOf(descr),
                                        .value = com::TextOf(value),
                                        .varvalue = com::Variant(varvalue),
                                        .valueIdx = valueIdx,
                                        .valueType = valueType,
                                        .status = com::TextOf(status),
                                        .unit = com::TextOf(unit),
                                        .unitIdx = unitIdx,
                                        .min = com::TextOf(min),
                                        .minvalue = com::Variant(minvalue),
                                        .max = com::TextOf(max),
                                        .maxvalue = com::Variant(maxvalue),
                                        .readable = isreadableparam,
                                        .writable = iswritableparam};
        if (!variable.IsWritable() || !FitsBus(variable) || !FitsList(variable)) return E_FAIL;
        exportedVariables_.Push(std::move(variable));
        return S_OK;
    });
}

HRESULT CXMLDtmParameter::GetInit(BSTR* tag, LONG* slaveaddress, LONG* nvariables) {
    if (com::AnyNull(tag, slaveaddress, nvariables)) return E_POINTER;
    return Guard("GetInit", [&] {
        *tag = *tag_ ? (*tag_)->copy() : nullptr;
        // A data set without an address, such as one of a user-defined bus alone, gives 0.
        *slaveaddress = slaveAddress_->value_or(0);
        *nvariables = static_cast<LONG>(exportedVariables_->size());
        return S_OK;
    });
}

HRESULT CXMLDtmParameter::GetExportedVariable(LONG nparam, BSTR* name, BSTR* descr, BSTR* value,
                                              BSTR* unit, BSTR* min, BSTR* max, BSTR* status) {
    if (com::AnyNull(name, descr, value, unit, min, max, status)) return E_POINTER;
    return Guard("GetExportedVariable", [&] {
        const DtmExportedVariable& variable = exportedVariables_->at(nparam);
        *name = com::NewBstr(variable.name);
        *descr = com::NewBstr(variable.descr);
        *value = com::NewBstr(variable.value);
        *unit = com::NewBstr(variable.unit);
        *min = com::NewBstr(variable.min);
        *max = com::NewBstr(variable.max);
        *status = com::NewBstr(variable.status);
        return S_OK;
    });
}

HRESULT CXMLDtmParameter::SetDtmDeviceTypeIDs(VARIANT manufacturerId, VARIANT deviceTypeId,
                                              VARIANT subDeviceType) {
    return Guarded("CXMLDtmInit::SetDtmDeviceTypeIDs failed... ", [&] {
        return Edited(nullptr, E_FAIL, [&] {
            const xml::Node type = Find("fdt:DtmDeviceType");
            return type && SetDtmDeviceType(type, manufacturerId, deviceTypeId, subDeviceType)
                       ? S_OK
                       : E_FAIL;
        });
    });
}

HRESULT CXMLDtmParameter::GetDtmDeviceTypeIDs(VARIANT* manufacturerId, VARIANT* deviceTypeId,
                                              VARIANT* subDeviceType) {
    return GetDtmDeviceType(Dom(), manufacturerId, deviceTypeId, subDeviceType);
}

HRESULT CXMLDtmParameter::GetProtocol(BusCategory* bc) {
    if (!bc) return E_POINTER;
    return Guarded("CXMLDtmInit::GetProtocol failed... ", [&] {
        const xml::Document dom = Dom();
        if (!dom) return E_FAIL;
        const xml::Node category = GetNodeByName(dom, "fdt:BusCategory");
        *bc = category ? UUid2BC(GetNodeValue(category, "busCategory").value_or("")) : bcUnknown;
        return S_OK;
    });
}

// A copy is filled, so that nothing of one rendering shows in the next.
HRESULT CXMLDtmParameter::Render(const xml::Document& dom, BSTR* xml) {
    return RenderCopy(dom, xml, [&](const xml::Document& copy) {
        const bool written = WriteDevice(copy) && WriteChannelReferences(copy) &&
                             WriteVariables(copy, *exportedVariables_);
        return written ? S_OK : E_FAIL;
    });
}

// Reads all before it changes anything, so that a text that it refuses leaves the members alone.
HRESULT CXMLDtmParameter::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const xml::Node device = GetNodeByName(dom, kDevice);
    if (!device) return Refused(dom, "The text has no FDT/DtmDevice.");
    const auto [element, attribute] = FindAddress(dom);
    if (!element && !UserDefinedBusPath::GetUserDefinedBus(dom)) {
        return Refused(dom,
                       "The device has no address: its BusInformation holds neither "
                       "SlaveAddress, MasterSlaveBus nor UserDefinedBus.");
    }
    // An address that is no 32-bit integer, which the schema refuses as well, refuses the text.
    const auto address = element ? GetNodeValue(element, attribute) : std::nullopt;
    if (address && !IsI4(*address)) {
        return Refused(
            dom, "The " + std::string(attribute) + " \"" + *address + "\" is no 32-bit integer.");
    }
    std::vector<DtmExportedVariable> variables;
    if (const xml::Node list = GetNodeByName(dom, kVariableList)) {
        for (const xml::Node& child : ElementsIn(list)) {
            auto variable = DtmExportedVariable::Read(child);
            if (!variable) {
                return Refused(dom, "The variable \"" + GetNodeValue(child, "name").value_or("") +
                                        "\" has no value that can be read.");
            }
            variables.push_back(std::move(*variable));
        }
    }

    exportedVariables_ = std::move(variables);
    // The template's states and channels are patterns; those of any other text are data.
    if (patterns_.Loaded(dom)) ReadDataSet(dom);
    const auto tag = GetNodeValue(device, "fdt:tag");
    tag_ = tag ? std::optional(com::Bstr(*tag)) : std::nullopt;
    slaveAddress_ = address ? std::optional(Variant2Long(*address)) : std::nullopt;
    return Document::ReadBack(dom, result);
}

// What the text lacks and no call has set stays missing, as it was read.
bool CXMLDtmParameter::WriteDevice(const xml::Document& dom) const {
    const auto put = [](const xml::Node& element, std::string_view name,
                        const std::optional<std::string>& value) {
        return !value || (element && PlaceAttribute(element, name, kPrefixes) &&
                          PutNodeValueIfPresent(element, name, *value));
    };
    const xml::Node root = GetNodeByName(dom, "FDT");
    const auto tag = *tag_ ? std::optional(com::TextOf((*tag_)->get())) : std::nullopt;
    return put(root, "fdt:storageState", *storageState_) &&
           put(root, "fdt:dataSetState", *dataSetState_) &&
           put(GetNodeByName(dom, kDevice), "fdt:tag", tag) && WriteAddress(dom);
}

// A bus without an address, such as a user-defined one, takes one as its SlaveAddress.
bool CXMLDtmParameter::WriteAddress(const xml::Document& dom) const {
    if (!*slaveAddress_) return true;
    AddressPlace address = FindAddress(dom);
    if (!address.element) {
        address = {PlaceElement(dom, "FDT/DtmDevice/BusInformation", "SlaveAddress", kPrefixes),
                   "slaveAddress"};
    }
    return address.element && PutNumber(address.element, address.attribute, **slaveAddress_);
}

// The references that stand are written in place, so that comments and instructions between them
// stay.
bool CXMLDtmParameter::WriteChannelReferences(const xml::Document& dom) const {
    const xml::Node list = patterns_.Restore(dom, "FDT/DtmDevice/fdt:ChannelReferences");
    if (!list) return true;
    const std::vector<std::string>& references = *channelReferences_;
    if (references.empty()) {
        list.parent().RemoveChild(list);
        return true;
    }
    const std::vector<xml::Node> present = ElementsIn(list);
    if (present.empty()) return false;
    xml::Node last;
    for (std::size_t i = 0; i < references.size(); ++i) {
        if (i < present.size()) {
            last = present[i];
        } else {
            const xml::Node next = last.nextSibling();
            last = present.front().Clone();
            list.InsertBefore(last, next);
        }
        if (!PutNodeValue(last, "idref", references[i])) return false;
    }
    for (std::size_t i = references.size(); i < present.size(); ++i) {
        list.RemoveChild(present[i]);
    }
    return true;
}

void CXMLDtmParameter::ReadDataSet(const xml::Document& dom) {
    const xml::Node root = GetNodeByName(dom, "FDT");
    storageState_ = GetNodeValue(root, "fdt:storageState");
    dataSetState_ = GetNodeValue(root, "fdt:dataSetState");
    std::vector<std::string> channels;
    if (const xml::Node list = GetNodeByName(dom, "FDT/DtmDevice/fdt:ChannelReferences")) {
        for (const xml::Node& channel : ElementsIn(list)) {
            channels.push_back(GetNodeValue(channel, "idref").value_or(""));
        }
    }
    channelReferences_ = std::move(channels);
}

bool CXMLDtmParameter::WriteVariables(const xml::Document& dom,
                                      std::span<const DtmExportedVariable> variables) const {
    const xml::Node exported = patterns_.Restore(dom, "FDT/DtmDevice/ExportedVariables");
    if (variables.empty()) {
        // An empty list stays as the text has it; one with the variables of a pattern or of an
        // earlier data set goes.
        const xml::Node list = exported ? GetNodeByName(exported, "fdt:DtmVariables") : xml::Node();
        if (list && !ElementsIn(list).empty()) exported.parent().RemoveChild(exported);
        return static_cast<bool>(exported);
    }
    const xml::Node list = patterns_.Restore(dom, kVariableList);
    // The variables that were read from this text stand in it as they were, with the comments and
    // instructions around them, and the others follow them.
    const auto read = std::ranges::find_if(
        variables, [](const DtmExportedVariable& variable) { return !variable.loaded; });
    auto added = variables.subspan(read - variables.begin());
    if (ElementsIn(list).size() != variables.size() - added.size()) {
        list.RemoveChildren();
        added = variables;
    }
    // New variables are copies of the template's pattern, whatever a peer's text holds.
    const xml::Node patterns = patterns_.CopyFromTemplate(kVariableList);
    const xml::Node pattern = patterns ? patterns.FirstChildElement() : xml::Node();
    if (!added.empty() && !pattern) return false;
    for (const DtmExportedVariable& variable : added) {
        if (!variable.Write(list, pattern)) return false;
    }
    return WriteUserDefinedBus(dom, variables);
}

bool CXMLDtmParameter::WriteUserDefinedBus(const xml::Document& dom,
                                           std::span<const DtmExportedVariable> variables) const {
    if (!UserDefinedBusPath::GetUserDefinedBus(dom)) return true;
    UserDefinedBusPath bus(dom);
    for (const DtmExportedVariable& variable : variables) {
        // The text that a variable was read from has it in its bus already.
        const xml::Node element = variable.loaded ? xml::Node() : bus.FindNode(variable.name);
        if (element && !variable.WriteToBus(dom, element)) return false;
    }
    return true;
}

// Judged on the document as it is: an element of the bus that has no attribute to take the value,
// or whose attribute refuses it in every form.
bool CXMLDtmParameter::FitsBus(const DtmExportedVariable& variable) const {
    const xml::Document dom = Dom();
    if (!dom || !UserDefinedBusPath::GetUserDefinedBus(dom)) return true;
    const xml::Edit trial(dom);  // never kept
    const xml::Node element = UserDefinedBusPath(dom).FindNode(variable.name);
    return !element || variable.WriteToBus(dom, element);
}

// Judged as the bus is: the variable is written where a rendering would add it, and taken back. So
// a list that stands too deep, or below too many attributes, for the variable refuses it here.
bool CXMLDtmParameter::FitsList(const DtmExportedVariable& variable) const {
    const xml::Document dom = Dom();
    if (!dom) return true;
    const xml::Edit trial(dom);  // never kept
    const xml::Node exported = patterns_.Restore(dom, "FDT/DtmDevice/ExportedVariables");
    const xml::Node list = exported ? patterns_.Restore(dom, kVariableList) : xml::Node();
    const xml::Node patterns = patterns_.CopyFromTemplate(kVariableList);
    const xml::Node pattern = patterns ? patterns.FirstChildElement() : xml::Node();
    if (!list || !pattern) return false;
    xml::Edit attempt(dom);
    return variable.Write(list, pattern) && !attempt.Keep();
}

}  // namespace zel
