#include "XMLDtmFunctions.h"

#include <algorithm>

#include "Parser.h"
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

// How far a function reaches below its group: the function, its list of application ids and one
// of them. A group lies no deeper than that lets a reader take its functions.
constexpr std::size_t kFunctionDepth = 3;

std::size_t DepthOf(xml::Node node) {
    std::size_t depth = 0;
    for (; node && node.IsElement(); node = node.parent()) ++depth;
    return depth;
}

// Whether a reader takes the functions of a group with `level` groups above it, the root not
// counted: the root's element lies just below FDT, and each group's just below its parent's.
bool TakesFunctionsAt(const xml::Node& fdt, std::size_t level) {
    return DepthOf(fdt) + level + 1 + kFunctionDepth <= xml::kMaxDepth;
}

bool AreWritable(std::initializer_list<std::string_view> texts) {
    return std::ranges::all_of(texts, IsWritableText);
}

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

// Whether what a body changes in a DOM would still fit its schemas; it is undone either way.
template <class Body>
bool Fits(const xml::Document& dom, Body&& body) {
    const xml::Edit trial(dom);
    xml::Edit edit(dom);
    return body() && !edit.Keep();
}

}  // namespace

CXMLDtmFunctions::CXMLDtmFunctions() : DualDocument(kTraits) {}

HRESULT CXMLDtmFunctions::Clear() {
    return Guard("Clear", [&] {
        root_ = DtmFunctionList({.name = "/", .label = "/", .help = "/"});
        LeaveAsRead();
        return S_OK;
    });
}

HRESULT CXMLDtmFunctions::AddGroup(VARIANT_BOOL isstandard, BSTR grp, BSTR nm, BSTR label,
                                   BSTR help, FDTApplicationId appId) {
    return Guard("AddGroup", [&] {
        const DtmFunctionGroup group = {.name = com::TextOf(nm),
                                        .label = com::TextOf(label),
                                        .help = com::TextOf(help),
                                        .appId = appId,
                                        .isStandard = isstandard};
        // A standard group names the one use that it serves.
        if (!AreWritable({group.name, group.label, group.help}) ||
            (isstandard == VARIANT_TRUE && AppId2String(appId).empty())) {
            return E_FAIL;
        }
        std::size_t level = 0;
        DtmFunctionList& parent = grpnm2list(grp, &level);
        if (!TakesFunctionsAt(Find("FDT"), level + 1)) return E_FAIL;
        parent.AddGroup(group);
        LeaveAsRead();
        return S_OK;
    });
}

HRESULT CXMLDtmFunctions::AddFunction(VARIANT_BOOL isstandard, LONG functionId, BSTR grp, BSTR nm,
                                      BSTR label, BSTR help, LONG ApplicationIdMask,
                                      VARIANT_BOOL hasgui, VARIANT_BOOL toggle,
                                      VARIANT_BOOL checked, VARIANT_BOOL enabled,
                                      VARIANT_BOOL hidden, VARIANT_BOOL separator) {
    return Guard("AddFunction", [&] {
        const DtmFunctionEntry function = {.name = com::TextOf(nm),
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
                                           .isStandard = isstandard};
        if (!AreWritable({function.name, function.label, function.help})) return E_FAIL;
        std::size_t level = 0;
        DtmFunctionList& group = isstandard == VARIANT_TRUE ? root_ : grpnm2list(grp, &level);
        if (!TakesFunctionsAt(Find("FDT"), level)) return E_FAIL;
        group.AddFunction(function);
        LeaveAsRead();
        return S_OK;
    });
}

HRESULT CXMLDtmFunctions::DOM(IDispatch** DOM) {
    return Guard("DOM", [&] { return GiveDom(DOM); });
}

// Each rendering replaces the last one.
HRESULT CXMLDtmFunctions::Render(const xml::Document& dom, BSTR* xml) {
    if (RendersAsRead()) return Document::Render(dom, xml);
    const xml::Node fdt = GetNodeByName(dom, "FDT");
    if (!fdt) return E_FAIL;
    if (rendered_ && rendered_.parent() == fdt) fdt.RemoveChild(rendered_);
    if (!FunctionList2XML(root_, fdt)) return E_FAIL;
    rendered_ = fdt.lastChild();
    return Document::Render(dom, xml);
}

// The template's functions only frame what the calls build, and are removed. A later text's are
// rendered as they were read, until the first call starts the content anew; its tree then replaces
// them at the end of the frame. Either way the frame must take the tree that the calls build.
HRESULT CXMLDtmFunctions::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const xml::Node fdt = GetNodeByName(dom, "FDT");
    xml::Node functions = GetNodeByName(dom, "FDT/Functions");
    if (!fdt || !functions) return E_FAIL;
    if (LoadsTemplate()) {
        fdt.RemoveChild(functions);
        functions = {};
    } else if (functions.parent() != fdt) {
        return E_FAIL;
    }
    if (!Fits(dom, [&] {
            if (functions) fdt.RemoveChild(functions);
            return FunctionList2XML(DtmFunctionList(), fdt);
        })) {
        return E_FAIL;
    }
    root_ = DtmFunctionList();
    rendered_ = functions;
    return Document::ReadBack(dom, result);
}

DtmFunctionList& CXMLDtmFunctions::grpnm2list(BSTR path, std::size_t* level) {
    const std::string text = com::TextOf(path);
    DtmFunctionList* group = &root_;
    std::size_t found = 0;
    for (const std::string_view name : Split(text, "/")) {
        if (DtmFunctionList* subgroup = group->groups.Find(name)) {
            group = subgroup;
            ++found;
        }
    }
    if (level) *level = found;
    return *group;
}

}  // namespace zel
