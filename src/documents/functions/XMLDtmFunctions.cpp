#include "XMLDtmFunctions.h"

#include "Text.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmFunctions",
    .ending = kTwoBlanks,
    .getXMLWithoutDom = WithoutDom::Fail,
    .loadFault = LoadFault::ReportAndClear,
    .loadFaultText = "CXMLDtmFunctions:LoadXML(",
};

constexpr LONG kPrintableFunctionId = 52;

xml::Node NewElement(std::string_view name) {
    return xml::Node::NewElement(name, "x-schema:DTMFunctionsSchema.xml");
}

// These two go on after a text that XML cannot hold, and are false in the end.

bool Function2XML(const DtmFunctionEntry& function, const xml::Node& parent) {
    const bool standard = function.isStandard == VARIANT_TRUE;
    const xml::Node element = parent.Append(NewElement(standard ? "StandardFunction" : "Function"));
    bool written = AddAttributes(element, {{"fdt:name", function.name}, {"help", function.help}});
    if (standard) {
        element.Add("printableStandardFunction",
                    Bool2String(function.functionId == kPrintableFunctionId));
    } else {
        written &= element.TryAdd("label", function.label);
        element.Add("hasGUI", Bool2String(function.hasGUI)).Add("resizable", "1");
    }
    element.Add("functionId", function.functionId);
    element.Append(NewElement("Status"))
        .Add("toggle", Bool2String(function.toggle))
        .Add("checked", Bool2String(function.checked))
        .Add("enabled", Bool2String(function.enabled))
        .Add("hidden", Bool2String(function.hidden))
        .Add("separator", Bool2String(function.separator));

    const xml::Node ids =
        standard
            ? element
            : element.Append(xml::Node::NewElement("appId:FDTApplicationIds", kAppIdNamespace));
    for (LONG id = fdtOfflineParameterize; id <= fdtOnlineCompare; id <<= 1) {
        if ((function.applicationIdMask & id) == 0) continue;
        ids.Append(CreateApplicationIdElement(id));
        if (standard) break;
    }
    return written;
}

bool FunctionList2XML(const DtmFunctionList& group, const xml::Node& parent) {
    const bool standard = group.isStandard == VARIANT_TRUE;
    const xml::Node element =
        parent.Append(NewElement(standard ? "StandardFunctions" : "Functions"));
    if (standard) element.Append(CreateApplicationIdElement(group.appId));
    bool written = standard || element.TryAdd("label", group.label);
    written &= AddAttributes(element, {{"fdt:name", group.name}, {"help", group.help}});
    for (const auto& function : group.functions) written &= Function2XML(function, element);
    for (const auto& subgroup : group.groups) written &= FunctionList2XML(subgroup, element);
    return written;
}

}  // namespace

CXMLDtmFunctions::CXMLDtmFunctions() : DualDocument(kTraits) {}

HRESULT CXMLDtmFunctions::Clear() {
    return Guard("Clear", [&] {
        root_ = DtmFunctionList({.name = "/", .label = "/", .help = "/"});
        return S_OK;
    });
}

HRESULT CXMLDtmFunctions::AddGroup(VARIANT_BOOL isstandard, BSTR grp, BSTR nm, BSTR label,
                                   BSTR help, FDTApplicationId appId) {
    return Guard("AddGroup", [&] {
        grpnm2list(grp).AddGroup({.name = com::TextOf(nm),
                                  .label = com::TextOf(label),
                                  .help = com::TextOf(help),
                                  .appId = appId,
                                  .isStandard = isstandard});
        return S_OK;
    });
}

HRESULT CXMLDtmFunctions::AddFunction(VARIANT_BOOL isstandard, LONG functionId, BSTR grp, BSTR nm,
                                      BSTR label, BSTR help, LONG ApplicationIdMask,
                                      VARIANT_BOOL hasgui, VARIANT_BOOL toggle,
                                      VARIANT_BOOL checked, VARIANT_BOOL enabled,
                                      VARIANT_BOOL hidden, VARIANT_BOOL separator) {
    return Guard("AddFunction", [&] {
        DtmFunctionList& group = isstandard == VARIANT_TRUE ? root_ : grpnm2list(grp);
        group.AddFunction({.name = com::TextOf(nm),
                           .label = com::TextOf(label),
                           .help = com::TextOf(help),
                           .toggle = toggle == VARIANT_TRUE,
                           .checked = checked == VARIANT_TRUE,
                           .enabled = enabled == VARIANT_TRUE,
                           .hidden = hidden == VARIANT_TRUE,
                           .separator = separator == VARIANT_TRUE,
                           .hasGUI = hasgui == VARIANT_TRUE,
                           .functionId = functionId,
                           .applicationIdMask = ApplicationIdMask,
                           .isStandard = isstandard});
        return S_OK;
    });
}

HRESULT CXMLDtmFunctions::DOM(IDispatch** DOM) {
    return Guard("DOM", [&] { return GiveDom(DOM); });
}

HRESULT CXMLDtmFunctions::Render(const xml::Document& dom, BSTR* xml) {
    const xml::Node fdt = GetNodeByName(dom, "FDT");
    if (!fdt) return E_FAIL;
    if (rendered_ && rendered_.parent() == fdt) fdt.RemoveChild(rendered_);
    const bool written = FunctionList2XML(root_, fdt);
    rendered_ = fdt.lastChild();
    return written ? Document::Render(dom, xml) : E_FAIL;
}

void CXMLDtmFunctions::BeforeLoad() {
    root_ = DtmFunctionList();
    rendered_ = {};
}

// A loaded text only gives the frame; its functions are dropped.
HRESULT CXMLDtmFunctions::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    return RemoveFirst(dom, "FDT", "Functions") ? Document::ReadBack(dom, result) : E_FAIL;
}

DtmFunctionList& CXMLDtmFunctions::grpnm2list(BSTR path) {
    const std::string text = com::TextOf(path);
    DtmFunctionList* group = &root_;
    for (const std::string_view name : Split(text, "/")) {
        if (DtmFunctionList* subgroup = group->groups.Find(name)) group = subgroup;
    }
    return *group;
}

}  // namespace zel
