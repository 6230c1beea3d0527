#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Document.h"
#include "Kept.h"
#include "XMLDevCmd.h"

namespace zel {

// A device description. Every load adds to the parameters and commands; one that fails leaves
// them, and the bus, as they were.
class CXMLDeviceParameters : public DualDocument<IXMLDeviceParameters> {
public:
    CXMLDeviceParameters();

    STDMETHODIMP get_BusCategory(BusCategory* bc) override;
    STDMETHODIMP DevParams(_Collection** records) override;
    STDMETHODIMP DevCmds(_Collection** cmds) override;

    // Also says why a schema file, a type reference or the registry manager failed the load.
    STDMETHODIMP XMLErrorString(BSTR* info) override;

private:
    // Before a description has loaded there is no text to hand out.
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    void BeforeLoad() override;
    // Validates the text also against the schemas of its own namespaces, which its root names.
    bool LoadText(const xml::Document& dom, const std::string& text) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;
    // The registry manager's, asked once a load; null if there is no registry manager.
    const std::string* SchemaDirectory();

    // Each takes the entries of its own lists among those given. False, with the reason in
    // schemaError_, at the first that cannot be read.
    bool LoadClassicParameters(const std::vector<xml::Node>& lists);
    bool LoadNewSchemaParameters(const xml::Document& dom, const std::vector<xml::Node>& lists,
                                 const std::string& schemaDirectory);
    bool LoadCommands(const std::vector<xml::Node>& lists);
    bool FillXMLDevCmdInfo(CXMLDevCmd& command, const xml::Node& element, std::string_view child,
                           bool read);

    Kept<BusCategory> busCategory_{bcUnknown};
    Kept<std::vector<com::ComPtr<IXMLDevParam>>> paramList_;
    Kept<std::vector<com::ComPtr<CXMLDevCmd>>> commandList_;
    // Why the last load failed where the DOM cannot say; otherwise empty. It outlives the load.
    std::string schemaError_;
    std::optional<std::string> schemaDirectory_;
};

}  // namespace zel
