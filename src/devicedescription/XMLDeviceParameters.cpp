#include "XMLDeviceParameters.h"

#include "Constants.h"
#include "DescriptionFormat.h"
#include "DomFace.h"
#include "RegistryManager.h"
#include "XMLUtilities.h"
#include "ZelCollection.h"

namespace zel {
namespace {

constexpr DocumentTraits kTraits = {
    .className = "CXMLDeviceParameters",
    .loadClearsResult = true,
    .loadFaultText = "XMLDeviceParameters:LoadXML(",
};

constexpr std::string_view kParameterLists = "ZelFDTDTMDeviceParameters/DevParams";
constexpr std::string_view kCommandLists = "ZelFDTDTMDeviceParameters/DevCommands";

// Whatever stands in such a list and is no comment is an entry, a text included.
std::vector<xml::Node> EntriesOf(const xml::Document& dom, std::string_view lists) {
    std::vector<xml::Node> entries;
    for (const xml::Node& list : dom.ElementsByTagName(lists)) {
        for (xml::Node child = list.firstChild(); child; child = child.nextSibling()) {
            if (child.kind() != xml::Kind::Comment) entries.push_back(child);
        }
    }
    return entries;
}

}  // namespace

CXMLDeviceParameters::CXMLDeviceParameters() : DualDocument(kTraits) {}

HRESULT CXMLDeviceParameters::get_BusCategory(BusCategory* bc) {
    if (!bc) return E_POINTER;
    *bc = busCategory_;
    return S_OK;
}

HRESULT CXMLDeviceParameters::DevParams(_Collection** records) {
    if (!records) return E_POINTER;
    return Guard("DevParams", [&] {
        *records = NewCollection(paramList_).detach();
        return S_OK;
    });
}

HRESULT CXMLDeviceParameters::DevCmds(_Collection** cmds) {
    if (!cmds) return E_POINTER;
    return Guard("DevCmds", [&] {
        *cmds = NewCollection(commandList_).detach();
        return S_OK;
    });
}

HRESULT CXMLDeviceParameters::XMLErrorString(BSTR* info) {
    if (!info || schemaError_.empty()) return Document::XMLErrorString(info);
    return WithDom("XMLErrorString", [&](const xml::Document& /*dom*/) {
        *info = com::NewBstr(schemaError_);
        return S_OK;
    });
}

HRESULT CXMLDeviceParameters::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const xml::Node description = GetNodeByName(dom, "ZelFDTDTMDeviceParameters");
    busCategory_ = ReadBus(description).value_or(busCategory_);

    com::ComPtr<IRegistryManager> registryManager;
    if (FAILED(com::CreateInstance(kRegistryManagerProgId, registryManager))) return E_FAIL;
    com::Bstr schemaDirectory;
    registryManager->GetSchemaDirectory(schemaDirectory.put());

    if (!UsesNewSchema(description, busCategory_)) {
        LoadClassicParameters(dom);
    } else if (!LoadNewSchemaParameters(dom, schemaDirectory.text())) {
        return E_FAIL;
    }
    LoadCommands(dom);
    return Document::ReadBack(dom, result);
}

void CXMLDeviceParameters::LoadClassicParameters(const xml::Document& dom) {
    for (const xml::Node& entry : EntriesOf(dom, kParameterLists)) {
        paramList_.push_back(NewDevParam(ReadClassicParameter(entry)));
    }
}

bool CXMLDeviceParameters::LoadNewSchemaParameters(const xml::Document& dom,
                                                   const std::string& schemaDirectory) {
    SchemaTable schemas;
    if (!schemas.Load(dom.Root(), schemaDirectory)) {
        schemaError_ = schemas.error();
        return false;
    }
    for (const xml::Node& entry : EntriesOf(dom, kParameterLists)) {
        auto values = ReadNewSchemaParameter(entry, schemas);
        // The parameter that fails the load stays in the list, blank.
        paramList_.push_back(NewDevParam(values ? std::move(*values) : DevParamValues()));
        if (!values) return false;
    }
    return true;
}

void CXMLDeviceParameters::LoadCommands(const xml::Document& dom) {
    for (const xml::Node& entry : EntriesOf(dom, kCommandLists)) {
        CXMLDevCmd& command = *commandList_.emplace_back(com::Create<CXMLDevCmd>()).get();
        FillXMLDevCmdInfo(command, entry, "ParamsRead", true);
        FillXMLDevCmdInfo(command, entry, "ParamsWrite", false);

        const com::Bstr name(GetNodeValue(entry, "name").value_or(""));
        const DevCmdInfo info = ReadCommandInfo(entry);
        IXMLDOMNode* handedOver = xml::FaceOf(entry).detach();
        command.Init(&handedOver, name, info);
    }
}

void CXMLDeviceParameters::FillXMLDevCmdInfo(CXMLDevCmd& command, const xml::Node& element,
                                             std::string_view child, bool read) const {
    Guard("FillXMLDevCmdInfo", [&] {
        const xml::Node list = element.SelectSingleNode(child);
        if (!list) return S_OK;
        for (const xml::Node& reference : list.Children()) {
            if (!reference.IsElement()) continue;
            const auto text = GetNodeValue(reference, "nm");
            const com::Bstr name = text ? com::Bstr(*text) : com::Bstr();
            const LONG position = Variant2Long(GetNodeValue(reference, "position").value_or("0"));
            read ? command.AddRead(name, position) : command.AddWrite(name, position);
        }
        return S_OK;
    });
}

}  // namespace zel
