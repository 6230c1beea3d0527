/*
 * Builds a table of test cases for the documents that an IXMLManager hands out and passes it to
 * Add. Each row joins a way to get a document with the calls to make on it; some rows also name a
 * schema file, readings of the document's state or a way to its live DOM. Loaded, Bare, DomBy and
 * LoadDescription return function objects, so nothing touches a manager or a document until these
 * are run with one. ParameterOf and CommandOf turn the objects of a device description into text.
 */
#include "Contract.h"

namespace zel::contract {
namespace {

// A device status and an online compare that were read from a text, which they keep.
constexpr std::string_view kDeviceStatus =
    R"(<FDT xmlns="x-schema:DTMDeviceStatusSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
    R"(<DtmDeviceStatus fdt:statusFlag="any"><fdt:StatusInformation readAccess="1"><!--c-->)"
    R"(<fdt:EnumeratorEntry index="4" name="d" descriptor="" description="e"/>)"
    R"(</fdt:StatusInformation></DtmDeviceStatus></FDT>)";
constexpr std::string_view kOnlineCompare =
    R"(<FDT xmlns="x-schema:DTMOnlineCompareSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
    R"(<fdt:CommunicationError communicationError="3" errorCode="x"/></FDT>)";

// A document of a factory that has loaded a text.
template <class... Parameters>
auto Loaded(HRESULT (STDMETHODCALLTYPE IXMLManager::*factory)(Parameters...),
            std::string_view text) {
    // Copies the factory pointer and the view, but a view holds no characters: the text must
    // outlive the returned function. The constants above do, as string literals last as long as
    // the program.
    return [=](const ComPtr<IXMLManager>& manager) {
        const ComPtr<IXMLInfo> document = From(factory)(manager);
        // Records a failed load and goes on, so the document is handed out either way; the fatal
        // ASSERT form would not compile in a lambda that returns a value.
        EXPECT_TRUE(Loads(document, text));
        return document;
    };
}

// A call of a method without parameters.
template <class Interface>
Call Bare(std::string name, HRESULT (STDMETHODCALLTYPE Interface::*method)()) {
    // The flag is false here and the result pointer stays untouched, whereas LoadDescription
    // passes true and lets LoadXML fill the pointer.
    return {std::move(name), false,
            [method](const ComPtr<IXMLInfo>& document, Arguments&, VARIANT_BOOL*) {
                // The temporary ComPtr from As lives until the end of the full expression and so
                // holds the interface through the call.
                return (document.As<Interface>().get()->*method)();
            }};
}

// The live DOM that a document hands out by a method of its own.
template <class Interface>
auto DomBy(HRESULT (STDMETHODCALLTYPE Interface::*give)(IDispatch**)) {
    return [give](const ComPtr<IXMLInfo>& document) {
        ComPtr<IDispatch> dom;
        (document.As<Interface>().get()->*give)(dom.put());
        // The pointer decides, as the HRESULT is dropped: a method that leaves dom null gives an
        // empty ComPtr, which the user of this function must expect.
        return dom ? dom.As<IXMLDOMDocument>() : nullptr;
    };
}

// Device descriptions of both dialects, and texts that fail part of the way through: on the
// type of a later parameter, or at its end.
constexpr std::string_view kDescriptions[] = {
    R"(<ZelFDTDTMDeviceParameters xmlns:dt="urn:schemas-microsoft-com:datatypes" bus="HART"><DevParams><p name="a" unit="m" defaultvalue="1"/>)"
    R"(<p name="b" label="B" maxLength="4"/></DevParams><DevCommands><c name="c1" replylength="4">)"
    R"(<ReadParams><r name="a" position="1"/></ReadParams></c></DevCommands>)"
    R"(</ZelFDTDTMDeviceParameters>)",
    R"(<ZelFDTDTMDeviceParameters xmlns:dt="urn:schemas-microsoft-com:datatypes" bus="FF H1"><DevParams><p name="x" defvalue="2"/>)"
    R"(<p name="y"><T required="yes" dt:type="int"/></p></DevParams>)"
    R"(</ZelFDTDTMDeviceParameters>)",
    R"(<ZelFDTDTMDeviceParameters xmlns:dt="urn:schemas-microsoft-com:datatypes" bus="FF H1"><DevParams><p name="x"/>)"
    R"(<p name="y"><T required="yes" type="u:t"/></p></DevParams></ZelFDTDTMDeviceParameters>)",
    R"(<ZelFDTDTMDeviceParameters xmlns:dt="urn:schemas-microsoft-com:datatypes" bus="Profibus DPV1"><DevParams><p name="q"/><p name="r"/>)"
    R"(</DevParams><DevCommands><c name="c2"/><c name="c3" secure="1"/></DevCommands>)",
    R"(<ZelFDTDTMDeviceParameters xmlns:dt="urn:schemas-microsoft-com:datatypes" bus="FF H1" devparschemanew="1"><DevParams><p name="z"/>)"
    R"(<p name="w"><T required="yes" type="v:t" xmlns:v="x-schema:missing.xml"/></p>)"
    R"(</DevParams></ZelFDTDTMDeviceParameters>)",
};

// Loads one of the descriptions above into the document.
Call LoadDescription() {
    return {"LoadXML of a description", true,
            [](const ComPtr<IXMLInfo>& document, Arguments& arguments, VARIANT_BOOL* result) {
                // The index chosen here selects the text, so the labels must keep the order and
                // the number of kDescriptions. Index 3, for example, is labelled as cut off and
                // picks the text whose root element is not closed.
                const std::size_t text =
                    arguments.Choose({"HART", "FF H1", "FF H1 with an unknown type",
                                      "PROFIBUS cut off", "FF H1 with a missing schema"});
                return document->LoadXML(Bstr(kDescriptions[text]), result);
            }};
}

// A parameter and a command, by their properties.
std::string ParameterOf(const ComPtr<IDispatch>& object) {
    const ComPtr<IXMLDevParam> parameter = object.As<IXMLDevParam>();
    // An object of another kind gives a marker instead of a call through a null pointer, so the
    // mismatch shows up in the text.
    if (!parameter) return "not a parameter";
    Bstr name;
    Bstr unit;
    Bstr label;
    Variant value;
    // The HRESULTs of the getters are not looked at. A getter that writes nothing leaves the start
    // value in the text, such as this 0, so the length needs one before the call.
    LONG length = 0;
    parameter->get_name(name.put());
    parameter->get_unit(unit.put());
    parameter->get_label(label.put());
    parameter->get_defaultvalue(value.put());
    parameter->get_maxLength(&length);
    return Shown(name.get()) + ' ' + Shown(unit.get()) + ' ' + Shown(label.get()) + ' ' +
           Shown(value) + ' ' + Shown(length);
}

std::string CommandOf(const ComPtr<IDispatch>& object) {
    const ComPtr<IXMLDevCmd> command = object.As<IXMLDevCmd>();
    if (!command) return "not a command";
    Bstr name;
    // Zeroed first, since a call that fails without writing would otherwise leave indeterminate
    // values for the text. Of this structure only replylength is shown, while the content goes to
    // Shown as a whole.
    DevCmdInfo info{};
    CommunicationContent content{};
    command->get_name(name.put());
    command->CmdInfo(&info);
    command->GetCmd(&content);
    return Shown(name.get()) + " replylength " + Shown(info.replylength) + ' ' + Shown(content);
}

// Shows a description as its bus category and two collections, whose objects go through
// ParameterOf and CommandOf. The rows for DeviceParameters share these readings, whether they
// start with a text or without one.
std::vector<Reading> DescriptionReadings() {
    using D = IXMLDeviceParameters;
    return {Reads("BusCategory", &D::get_BusCategory),
            Collected("DevParams", &D::DevParams, ParameterOf),
            Collected("DevCmds", &D::DevCmds, CommandOf)};
}

using Functions = IXMLDtmFunctions;
using Audit = IXMLDtmAuditTrail;
using Compare = IXMLDtmOnlineCompare;
using Status = IXMLDtmDeviceStatus;
using Items = IXMLDtmItemList;
using Selection = IXMLDtmItemSelection;

// Each for a new document and a loaded one.
std::vector<Call> StatusCalls() {
    return {Method("Set", &Status::Set), Method("AddError", &Status::AddError)};
}

std::vector<Call> DocumentationCalls() {
    return {
        Method("AddVariable", &IXMLDtmDocumentation::AddVariable),
        Method("AddGraphicReference", &IXMLDtmDocumentation::AddGraphicReference),
        Method("AddDeviceInformation", &IXMLDtmDocumentation::AddDeviceInformation),
    };
}

std::vector<Call> CompareCalls() {
    return {
        Method("Set", &Compare::Set),
        Method("SetCommError", &Compare::SetCommError),
        Method("AddError", &Compare::AddError),
    };
}

// The initialiser runs during static initialisation, and calling Add is its point; the constexpr
// texts of this file are ready by then. Rows are filled by position: name, factory and calls come
// first, a schema file is fourth, readings are sixth and the way to the DOM is seventh. Empty
// braces keep the place of a part that a row does without; drop one and the next value lands in
// the wrong member.
const bool added = Add({
    {"DtmFunctions",
     From(&IXMLManager::newXMLDtmFunctions),
     {
         Bare("Clear", &Functions::Clear),
         Method("AddGroup", &Functions::AddGroup),
         Method("AddFunction", &Functions::AddFunction),
     },
     {},
     {"*"},
     {},
     DomBy(&Functions::DOM)},
    {"DtmFunctionCall",
     From(&IXMLManager::newXMLDtmFunctionCall),
     {Paired("Set", &IXMLDtmFunctionCall::Set, &IXMLDtmFunctionCall::Get)}},
    {"DtmPONavigation",
     From(&IXMLManager::newXMLDtmPONavigation),
     {Method("Set", &IXMLDtmPONavigation::Set)},
     {},
     {},
     {},
     DomBy(&IXMLDtmPONavigation::get_DOM)},
    {"DtmAuditTrail",
     From(&IXMLManager::newXMLDtmAuditTrail),
     {
         Method("FunctionEvent", &Audit::FunctionEvent),
         Method("VariableEvent", &Audit::VariableEvent),
         Method("DeviceStatusEvent", &Audit::DeviceStatusEvent),
         Method("VariableEvent2", &Audit::VariableEvent2),
     }},
    {"UserMessage",
     From(&IXMLManager::newXMLUserMessage),
     {Method("SetUserMessage", &IXMLUserMessage::SetUserMessage)}},
    {"DtmDeviceStatus", From(&IXMLManager::newXMLDtmDeviceStatus), StatusCalls()},
    {"DtmDeviceStatus loaded", Loaded(&IXMLManager::newXMLDtmDeviceStatus, kDeviceStatus),
     StatusCalls()},
    {"DtmOnlineCompare", From(&IXMLManager::newXMLDtmOnlineCompare), CompareCalls()},
    {"DtmOnlineCompare loaded", Loaded(&IXMLManager::newXMLDtmOnlineCompare, kOnlineCompare),
     CompareCalls()},
    {"DtmDocumentation", Loaded(&IXMLManager::newXMLDtmDocumentation, kDocumentationText),
     DocumentationCalls(), "DTMDocumentationSchema.xml"},
    // Without a template, until a text is loaded.
    {"DtmDocumentation without a text", From(&IXMLManager::newXMLDtmDocumentation),
     DocumentationCalls(), "DTMDocumentationSchema.xml"},
    {"DeviceParameters without a text",
     From(&IXMLManager::newXMLDeviceParameters),
     {LoadDescription()},
     {},
     {},
     DescriptionReadings()},
    {"DeviceParameters HART",
     Loaded(&IXMLManager::newXMLDeviceParameters, kDescriptions[0]),
     {LoadDescription()},
     {},
     {},
     DescriptionReadings()},
    {"DeviceParameters FF H1",
     Loaded(&IXMLManager::newXMLDeviceParameters, kDescriptions[1]),
     {LoadDescription()},
     {},
     {},
     DescriptionReadings()},
    {"DtmItemInfoList",
     From(&IXMLManager::newXMLDtmItemInfoList),
     {Method("SetAttributes", &IXMLDtmItemInfoList::SetAttributes)}},
    {"DtmItemList",
     From(&IXMLManager::newXMLDtmItemList),
     {
         Method("SetDtmItem", &Items::SetDtmItem),
         Bare("RemoveTemplateNode", &Items::RemoveTemplateNode),
     }},
    {"DtmItemSelection",
     From(&IXMLManager::newXMLDtmItemSelection),
     {
         Method("SetItemSelection", &Selection::SetItemSelection),
         Bare("RemoveTemplateNode", &Selection::RemoveTemplateNode),
     }},
});

}  // namespace
}  // namespace zel::contract
