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

bool FlagOf(const xml::Node& element, std::string_view name) {
    const auto text = GetNodeValue(element, name);
    return text == "1" || text == "true";
}

// The OR of the application ids among the children of the element.
LONG MaskOf(const xml::Node& element) {
    LONG mask = 0;
    for (const FDTApplicationId id :
         GetXML2ApplicationIds(element.SelectNodes("appId:ApplicationId"))
             .value_or(std::vector<FDTApplicationId>{})) {
        mask |= id;
    }
    return mask;
}

DtmFunctionEntry XML2Function(const xml::Node& element, bool standard) {
    const xml::Node status = element.SelectSingleNode("Status");
    const xml::Node ids = standard ? element : element.SelectSingleNode("appId:FDTApplicationIds");
    return {.name = GetNodeValue(element, "fdt:name").value_or(""),
            .label = GetNodeValue(element, "label").value_or(""),
            .help = GetNodeValue(element, "help").value_or(""),
            .toggle = status && FlagOf(status, "toggle"),
            .checked = status && FlagOf(status, "checked"),
            .enabled = status && FlagOf(status, "enabled"),
            .hidden = status && FlagOf(status, "hidden"),
            .separator = status && FlagOf(status, "separator"),
            .hasGUI = FlagOf(element, "hasGUI"),
            .functionId = Variant2Long(GetNodeValue(element, "functionId").value_or("")),
            .applicationIdMask = ids ? MaskOf(ids) : 0,
            .isStandard = com::ToVariantBool(standard)};
}

// The reverse of FunctionList2XML. Of two entries with one name, the first is kept.
void XML2FunctionList(const xml::Node& element, DtmFunctionList& group) {
    const bool standard = element.baseName() == "StandardFunctions";
    group.name = GetNodeValue(element, "fdt:name").value_or("");
    group.label = GetNodeValue(element, "label").value_or("");
    group.help = GetNodeValue(element, "help").value_or("");
    group.isStandard = com::ToVariantBool(standard);
    group.appId = standard ? MaskOf(element) : 0;
    for (const xml::Node& child : element.Children()) {
        if (!child.IsElement()) continue;
        const std::string_view kind = child.baseName();
        if (kind == "Function" || kind == "StandardFunction") {
            DtmFunctionEntry function = XML2Function(child, kind == "StandardFunction");
            if (!group.functions.Find(function.name)) group.functions.Add(std::move(function));
        } else if (kind == "Functions" || kind == "StandardFunctions") {
            DtmFunctionList subgroup;
            XML2FunctionList(child, subgroup);
            if (!group.groups.Find(subgroup.name)) group.groups.Add(std::move(subgroup));
        }
    }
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
        // The root's element lies just below FDT, and this group's just below its parent's.
        if (DepthOf(Find("FDT")) + level + 2 + kFunctionDepth > xml::kMaxDepth) return E_FAIL;
        parent.AddGroup(group);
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
        (isstandard == VARIANT_TRUE ? root_ : grpnm2list(grp)).AddFunction(function);
        return S_OK;
    });
}

HRESULT CXMLDtmFunctions::DOM(IDispatch** DOM) {
    return Guard("DOM", [&] { return GiveDom(DOM); });
}

// A rendering that fails leaves the DOM as it was.
HRESULT CXMLDtmFunctions::Render(const xml::Document& dom, BSTR* xml) {
    const xml::Node fdt = GetNodeByName(dom, "FDT");
    if (!fdt) return E_FAIL;
    const HRESULT written = Edited(nullptr, E_FAIL, [&] {
        if (rendered_ && rendered_.parent() == fdt) fdt.RemoveChild(rendered_);
        return FunctionList2XML(root_, fdt) ? S_OK : E_FAIL;
    });
    if (written != S_OK) return written;
    rendered_ = fdt.lastChild();
    return Document::Render(dom, xml);
}

// The functions of a loaded text are taken into the model, which renders them again in their place
// at the end of the frame. A text without them leaves the model as it was.
HRESULT CXMLDtmFunctions::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const xml::Node functions = GetNodeByName(dom, "FDT/Functions");
    if (!functions) return E_FAIL;
    DtmFunctionList read;
    XML2FunctionList(functions, read);
    if (!RemoveFirst(dom, "FDT", "Functions")) return E_FAIL;
    root_ = std::move(read);
    rendered_ = {};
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
