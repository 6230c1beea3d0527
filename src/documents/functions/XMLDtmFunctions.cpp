#include "XMLDtmFunctions.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "Parser.h"
#include "Text.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {
    {"", "x-schema:DTMFunctionsSchema.xml"}, kFdtPrefix, kAppIdPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmFunctions",
    .ending = kTwoBlanks,
    .getXMLWithoutDom = WithoutDom::Fail,
    .loadFault = LoadFault::ReportAndClear,
    .loadFaultText = "CXMLDtmFunctions:LoadXML(",
    .prefixes = kPrefixes,
};

constexpr LONG kPrintableFunctionId = 52;

// How far a function reaches below its group: the function, its list of application ids and one
// of them.
constexpr std::size_t kFunctionDepth = 3;

std::size_t DepthOf(xml::Node node) {
    std::size_t depth = 0;
    for (; node && node.IsElement(); node = node.parent()) ++depth;
    return depth;
}

// Whether a reader could take a function below the last group of a way: the root's element lies
// just below FDT, and each group's just below its parent's. A trial would tell as much, but takes
// the longer the deeper the way.
bool ReachesFunctions(const xml::Node& fdt, std::size_t way) {
    return DepthOf(fdt) + way + kFunctionDepth <= xml::kMaxDepth;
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

// A document that stands in for the frame around a tree of functions: the elements from the root
// down to FDT with their attributes, and the children of FDT but the one that the tree replaces,
// each without what it holds, which a trial below FDT does not look at. A trial there costs what
// the frame costs, not what the replaced tree holds.
Frame StandInFor(const xml::Document& dom, const xml::Node& fdt, const xml::Node& replaced) {
    Frame standIn = CopyFrame(dom, fdt);
    xml::Edit built(standIn.document);
    for (const xml::Node& child : fdt.Children()) {
        if (child != replaced) standIn.element.Append(child.Clone(false));
    }
    built.KeepAsIs();
    return standIn;
}

// Why the frame would not take a tree of functions in the place of a node of its own, which may be
// null, as GetXML writes it: a reader could not take it, or its schemas refuse it. Nothing if it
// would. The DOM stays as it is.
std::optional<std::string> RefusalOf(const xml::Document& dom, const xml::Node& fdt,
                                     const xml::Node& replaced, const DtmFunctionList& tree) {
    const Frame standIn = StandInFor(dom, fdt, replaced);
    xml::Edit edit(standIn.document);
    if (!FunctionList2XML(tree, standIn.element)) {
        return "A function or group has a text that XML cannot hold.";
    }
    return edit.Keep();
}

// Why a text that has loaded is no functions text; nothing if it is one. The functions of a text
// but the template must stand right below its first FDT. Either way the frame must take the tree
// that the calls build.
std::optional<std::string> Unread(const xml::Document& dom, bool isTemplate) {
    const xml::Node fdt = GetNodeByName(dom, "FDT");
    const xml::Node functions = GetNodeByName(dom, "FDT/Functions");
    if (!fdt || !functions) return "The text has no FDT/Functions.";
    if (!isTemplate && functions.parent() != fdt) {
        return "The text's FDT/Functions is not a child of its first FDT.";
    }
    if (const auto refusal = RefusalOf(dom, fdt, functions, DtmFunctionList())) {
        return "The text's FDT cannot take functions: " + *refusal;
    }
    return std::nullopt;
}

// A copy of the groups on a way from the root, each holding only the next; `fill` adds to the
// last.
template <class Fill>
DtmFunctionList Branch(const std::vector<const DtmFunctionList*>& way, Fill&& fill) {
    DtmFunctionList branch(static_cast<const DtmFunctionGroup&>(*way.back()));
    fill(branch);
    for (auto group = std::next(way.rbegin()); group != way.rend(); ++group) {
        DtmFunctionList parent(static_cast<const DtmFunctionGroup&>(**group));
        parent.groups.Add(std::move(branch));
        branch = std::move(parent);
    }
    return branch;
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
        std::vector<const DtmFunctionList*> way;
        DtmFunctionList& parent = grpnm2list(grp, way);
        // A group that could not take a function is refused.
        const auto addWithFunction = [&](DtmFunctionList& last) {
            DtmFunctionList added(group);
            DtmFunctionEntry function;
            function.applicationIdMask = fdtOfflineParameterize;
            added.AddFunction(function);
            last.groups.Add(std::move(added));
        };
        if (!ReachesFunctions(Find("FDT"), way.size() + 1) || !Takes(way, addWithFunction)) {
            return E_FAIL;
        }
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
        std::vector<const DtmFunctionList*> way;
        DtmFunctionList& group = grpnm2list(isstandard == VARIANT_TRUE ? nullptr : grp, way);
        if (!ReachesFunctions(Find("FDT"), way.size()) ||
            !Takes(way, [&](DtmFunctionList& last) { last.AddFunction(function); })) {
            return E_FAIL;
        }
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
    if (*rendered_ && rendered_->parent() == fdt) fdt.RemoveChild(*rendered_);
    if (!FunctionList2XML(root_, fdt)) return E_FAIL;
    rendered_ = fdt.lastChild();
    return Document::Render(dom, xml);
}

bool CXMLDtmFunctions::Reads(const xml::Document& loaded) const {
    return !Unread(loaded, false);
}

// The template's functions only frame what the calls build, and are removed. A later text's are
// rendered as they were read, until the first call starts the content anew; its tree then replaces
// them at the end of the frame.
HRESULT CXMLDtmFunctions::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    if (const auto why = Unread(dom, LoadsTemplate())) return Refused(dom, *why);
    xml::Node functions = GetNodeByName(dom, "FDT/Functions");
    if (LoadsTemplate()) {
        functions.parent().RemoveChild(functions);
        functions = {};
    }
    root_ = DtmFunctionList();
    rendered_ = functions;
    return Document::ReadBack(dom, result);
}

DtmFunctionList& CXMLDtmFunctions::grpnm2list(BSTR path, std::vector<const DtmFunctionList*>& way) {
    const std::string text = com::TextOf(path);
    DtmFunctionList* group = &root_;
    way = {group};
    for (const std::string_view name : Split(text, "/")) {
        if (DtmFunctionList* subgroup = group->groups.Find(name)) {
            group = subgroup;
            way.push_back(group);
        }
    }
    return *group;
}

template <class Fill>
bool CXMLDtmFunctions::Takes(const std::vector<const DtmFunctionList*>& way, Fill&& fill) const {
    const xml::Document dom = Dom();
    const xml::Node fdt = dom ? GetNodeByName(dom, "FDT") : xml::Node();
    if (!fdt) return true;
    const xml::Node replaced = *rendered_ && rendered_->parent() == fdt ? *rendered_ : xml::Node();
    return !RefusalOf(dom, fdt, replaced, Branch(way, fill));
}

}  // namespace zel
