/*
 * Turns a device description into a bus category, a list of parameters and a list of commands, and
 * hands the lists out as collections. A load first validates the text in LoadText. ReadBack then
 * settles the bus, which helps to choose between two parameter readers, and reads the commands
 * last. The readers share the lists found in one walk and stop at the first entry they cannot
 * read. The steps leave their reason in schemaError_, which XMLErrorString prefers to the DOM's
 * own, and share the directory kept in schemaDirectory_.
 */
#include "XMLDeviceParameters.h"

#include "Constants.h"
#include "DescriptionFormat.h"
#include "DomFace.h"
#include "RegistryManager.h"
#include "SchemaFiles.h"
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

// Calls `visit`, while it returns true, for the entries of those lists that the path leads to.
// Whatever stands in such a list and is no comment is an entry, a text included. False if `visit`
// stopped.
template <class Visit>
bool ForEachEntry(const std::vector<xml::Node>& lists, std::string_view path, Visit visit) {
    // The last step of the path: "ZelFDTDTMDeviceParameters/DevParams" gives "DevParams". Without
    // a slash, rfind gives npos, which plus 1 wraps to 0, so the whole path is the name.
    const std::string_view name = path.substr(path.rfind('/') + 1);
    for (const xml::Node& list : lists) {
        // The lists of parameters and commands come mixed, so those of the other kind are passed
        // over.
        if (list.name() != name) continue;
        for (xml::Node child = list.firstChild(); child; child = child.nextSibling()) {
            if (child.kind() != xml::Kind::Comment && !visit(child)) return false;
        }
    }
    return true;
}

}  // namespace

CXMLDeviceParameters::CXMLDeviceParameters() : DualDocument(kTraits) {}

HRESULT CXMLDeviceParameters::get_BusCategory(BusCategory* bc) {
    if (!bc) return E_POINTER;
    *bc = *busCategory_;
    return S_OK;
}

// Each call builds a new collection, so entries that a caller adds or removes there do not change
// paramList_. The parameter objects themselves are shared.
HRESULT CXMLDeviceParameters::DevParams(_Collection** records) {
    if (!records) return E_POINTER;
    return Guard("DevParams", [&] {
        *records = NewCollection(*paramList_).detach();
        return S_OK;
    });
}

HRESULT CXMLDeviceParameters::DevCmds(_Collection** cmds) {
    if (!cmds) return E_POINTER;
    return Guard("DevCmds", [&] {
        *cmds = NewCollection(*commandList_).detach();
        return S_OK;
    });
}

HRESULT CXMLDeviceParameters::XMLErrorString(BSTR* info) {
    // Without a reason in schemaError_ the base answers. A null info goes there too, so the write
    // below never meets a null pointer.
    if (!info || schemaError_.empty()) return Document::XMLErrorString(info);
    return WithDom("XMLErrorString", [&](const xml::Document& /*dom*/) {
        *info = com::NewBstr(schemaError_);
        return S_OK;
    });
}

HRESULT CXMLDeviceParameters::Render(const xml::Document& dom, BSTR* xml) {
    // Without a root the caller gets an empty string together with E_FAIL, so the output is set
    // even on this failure.
    if (dom.Root()) return Document::Render(dom, xml);
    *xml = com::NewBstr("");
    return E_FAIL;
}

// Drops what belongs to one load. A reason left over would hide the DOM's in XMLErrorString, and a
// directory left over would keep SchemaDirectory from asking again.
void CXMLDeviceParameters::BeforeLoad() {
    schemaError_.clear();
    schemaDirectory_.reset();
}

bool CXMLDeviceParameters::LoadText(const xml::Document& dom, const std::string& text) {
    // The schemas are chosen in a callback because the namespaces are known only once the text is
    // parsed. An empty Chosen stands for failure, while one that holds a pointer is a choice.
    return dom.Load(text, [&](const xml::Document& parsed) {
        using Chosen = std::optional<std::shared_ptr<const xml::SchemaCache>>;
        const auto own = OwnSchemaNamespaces(parsed, parsed.schemas().get());
        // With no namespaces of its own the text keeps the present schemas, and the directory is
        // not needed here. ReadBack still asks for it.
        if (own.empty()) return Chosen(parsed.schemas());
        const std::string* directory = SchemaDirectory();
        if (!directory) return Chosen();
        auto schemas = WithOwnSchemas(parsed.schemas(), own, *directory, schemaError_);
        return schemas ? Chosen(std::move(schemas)) : Chosen();
    });
}

const std::string* CXMLDeviceParameters::SchemaDirectory() {
    // The optional tells "not asked yet" from an empty directory, which is kept like any other. A
    // registry manager that cannot be created leaves it unset, so the next call tries again. The
    // pointer returned leads into the member and is good only until BeforeLoad resets it.
    if (!schemaDirectory_) {
        com::ComPtr<IRegistryManager> registryManager;
        if (FAILED(com::CreateInstance(kRegistryManagerProgId, registryManager))) {
            schemaError_ = "The registry manager cannot be created.";
            return nullptr;
        }
        com::Bstr directory;
        registryManager->GetSchemaDirectory(directory.put());
        schemaDirectory_ = directory.text();
    }
    return &*schemaDirectory_;
}

HRESULT CXMLDeviceParameters::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const xml::Node description = GetNodeByName(dom, "ZelFDTDTMDeviceParameters");
    // Must come before UsesNewSchema, which takes the bus. A description that names none is judged
    // by the bus already held.
    if (const auto bus = ReadBus(description)) busCategory_ = *bus;
    // Asked for before the kind of schema is known, so a missing registry manager also fails a
    // classic description.
    const std::string* schemaDirectory = SchemaDirectory();
    if (!schemaDirectory) return E_FAIL;

    // Both kinds of list, found in one walk of the description.
    const auto lists = dom.ElementsByTagNames({kParameterLists, kCommandLists});
    const bool parameters = UsesNewSchema(description, *busCategory_)
                                ? LoadNewSchemaParameters(dom, lists, *schemaDirectory)
                                : LoadClassicParameters(lists);
    // After a failure in the parameters the commands are not read, so schemaError_ keeps the first
    // reason.
    if (!parameters || !LoadCommands(lists)) return E_FAIL;
    return Document::ReadBack(dom, result);
}

// Parameters are pushed one at a time: if the third entry is bad, two have been added by then, and
// it is for the failed load as a whole to take them back.
bool CXMLDeviceParameters::LoadClassicParameters(const std::vector<xml::Node>& lists) {
    return ForEachEntry(lists, kParameterLists, [&](const xml::Node& entry) {
        auto values = ReadClassicParameter(entry, schemaError_);
        if (values) paramList_.Push(NewDevParam(std::move(*values)));
        return values.has_value();
    });
}

bool CXMLDeviceParameters::LoadNewSchemaParameters(const xml::Document& dom,
                                                   const std::vector<xml::Node>& lists,
                                                   const std::string& schemaDirectory) {
    // Loaded once, ahead of the entries, as each of them is read against it. Its error text is
    // copied because the table ends with this call.
    SchemaTable schemas;
    if (!schemas.Load(dom.Root(), schemaDirectory)) {
        schemaError_ = schemas.error();
        return false;
    }
    return ForEachEntry(lists, kParameterLists, [&](const xml::Node& entry) {
        auto values = ReadNewSchemaParameter(entry, schemas, schemaError_);
        if (values) paramList_.Push(NewDevParam(std::move(*values)));
        return values.has_value();
    });
}

bool CXMLDeviceParameters::LoadCommands(const std::vector<xml::Node>& lists) {
    return ForEachEntry(lists, kCommandLists, [&](const xml::Node& entry) {
        const auto info = ReadCommandInfo(entry, schemaError_);
        const auto command = com::Create<CXMLDevCmd>();
        // Both reference lists are filled before Init and Push, so a command that fails halfway
        // never reaches commandList_.
        if (!info || !FillXMLDevCmdInfo(*command.get(), entry, "ParamsRead", true) ||
            !FillXMLDevCmdInfo(*command.get(), entry, "ParamsWrite", false)) {
            return false;
        }
        // A command without a name is accepted and gets an empty one.
        const com::Bstr name(GetNodeValue(entry, "name").value_or(""));
        IXMLDOMNode* handedOver = xml::FaceOf(entry).detach();
        command->Init(&handedOver, name, *info);
        commandList_.Push(command);
        return true;
    });
}

bool CXMLDeviceParameters::FillXMLDevCmdInfo(CXMLDevCmd& command, const xml::Node& element,
                                             std::string_view child, bool read) {
    // Only S_OK counts as success; any other result of Guard makes this false and so ends
    // LoadCommands.
    return Guard("FillXMLDevCmdInfo", [&] {
               const xml::Node list = element.SelectSingleNode(child);
               // A command need not have this list; it then simply has no references of that kind.
               if (!list) return S_OK;
               for (const xml::Node& reference : list.Children()) {
                   if (!reference.IsElement()) continue;
                   const auto text = GetNodeValue(reference, "nm");
                   const com::Bstr name = text ? com::Bstr(*text) : com::Bstr();
                   LONG position = 0;
                   // One unreadable position fails the whole load, not just this reference.
                   if (!ReadInteger(reference, "position", position, schemaError_)) return E_FAIL;
                   read ? command.AddRead(name, position) : command.AddWrite(name, position);
               }
               return S_OK;
           }) == S_OK;
}

}  // namespace zel
