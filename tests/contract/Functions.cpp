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
    return [=](const ComPtr<IXMLManager>& manager) {
        const ComPtr<IXMLInfo> document = From(factory)(manager);
        EXPECT_TRUE(Loads(document, text));
        return document;
    };
}

// A call of a method without parameters.
template <class Interface>
Call Bare(std::string name, HRESULT (STDMETHODCALLTYPE Interface::*method)()) {
    return {std::move(name), false,
            [method](const ComPtr<IXMLInfo>& document, Arguments&, VARIANT_BOOL*) {
                return (document.As<Interface>().get()->*method)();
            }};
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

const bool added = Add({
    {"DtmFunctions",
     From(&IXMLManager::newXMLDtmFunctions),
     {
         Bare("Clear", &Functions::Clear),
         Method("AddGroup", &Functions::AddGroup),
         Method("AddFunction", &Functions::AddFunction),
     },
     {},
     {"*"}},
    {"DtmFunctionCall",
     From(&IXMLManager::newXMLDtmFunctionCall),
     {Method("Set", &IXMLDtmFunctionCall::Set)}},
    {"DtmPONavigation",
     From(&IXMLManager::newXMLDtmPONavigation),
     {Method("Set", &IXMLDtmPONavigation::Set)}},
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
    {"DeviceParameters without a text", From(&IXMLManager::newXMLDeviceParameters), {}},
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
