#include "XMLDtmDocumentation.h"

#include "DeviceCatalogue.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {
    {"", "x-schema:DTMDocumentationSchema.xml"},
    {"dtmi", "x-schema:DTMInformationSchema.xml"},
    kFdtPrefix,
};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmDocumentation",
    .initEnding = kInAssignment,
    .loadFaultText = "XMLDtmDocumentation:LoadXML(",
    .prefixes = kPrefixes,
};

}  // namespace

CXMLDtmDocumentation::CXMLDtmDocumentation() : DualDocument(kTraits) {}

HRESULT CXMLDtmDocumentation::AddVariable(BSTR name, BSTR value, BSTR descriptor) {
    return Guarded({kTraits.className, "AddVariable", kInAssignment}, [&] {
        return Edited(nullptr, E_FAIL, [&] {
            const xml::Node variables = Find("FDT/DocumentVariables");
            if (!variables) return E_FAIL;
            const xml::Node variable = variables.Append(
                xml::Node::NewElement("DocumentVariable", "x-schema:DTMDocumentationSchema.xml"));
            const bool written = variable.TryAdd("fdt:name", name) &&
                                 variable.TryAdd("fdt:descriptor", descriptor) &&
                                 variable.TryAdd("fdt:display", value);
            return written ? S_OK : E_FAIL;
        });
    });
}

// Without a loaded text there is nothing to add to, and nothing to render.
HRESULT CXMLDtmDocumentation::AddGraphicReference(BSTR path) {
    const xml::Document dom = Dom();
    if (!dom || !dom.Root()) return E_FAIL;
    return Edited(nullptr, E_FAIL, [&] {
        const xml::Node graphic = GetNodeByName(dom, "FDT/DocumentVariables/GraphicReference");
        if (!graphic) return S_OK;
        const auto file = GetNodeValue(graphic, "path");
        const bool written =
            file && PutNodeValue(graphic, "path", com::TextOf(path) + '\\' + *file);
        return written ? S_OK : E_FAIL;
    });
}

// Writes all or nothing.
HRESULT CXMLDtmDocumentation::AddDeviceInformation(LONG manuId, short devtyp, BSTR path) {
    return Edited(nullptr, E_FAIL, [&] { return WriteDeviceInformation(manuId, devtyp, path); });
}

HRESULT CXMLDtmDocumentation::WriteDeviceInformation(LONG manuId, short devtyp, BSTR path) {
    const xml::Node fdt = Find("FDT");
    const auto deviceType = static_cast<std::uint16_t>(devtyp);
    if (!fdt || !PutNodeValue(fdt, "fdt:manufacturerId", manuId) ||
        !PutNodeValue(fdt, "fdt:deviceTypeId", deviceType)) {
        return E_FAIL;
    }
    const std::string text = GetDeviceTypeInformation(com::TextOf(path), manuId, deviceType);
    return text.empty() || PutNodeValue(fdt, "dtmi:deviceTypeInformation", text) ? S_OK : E_FAIL;
}

HRESULT CXMLDtmDocumentation::Render(const xml::Document& dom, BSTR* xml) {
    *xml = com::NewBstr(FixMSXML(dom.Xml()));
    return dom.Root() ? S_OK : E_FAIL;
}

}  // namespace zel
