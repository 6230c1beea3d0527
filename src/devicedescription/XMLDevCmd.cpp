#include "XMLDevCmd.h"

#include "DomFace.h"
#include "ErrorConvention.h"
#include "NameTable.h"
#include "XMLUtilities.h"
#include "ZelCollection.h"

namespace zel {
namespace {

constexpr Named<CommunicationContent> kRequests[] = {
    {SmIdentifyRequest, "SmIdentifyRequest"},
    {FmsReadRequest, "FmsReadRequest"},
    {FmsWriteRequest, "FmsWriteRequest"},
    {FmsStatusRequest, "FmsStatusRequest"},
    {SmSetPDTagRequest, "SmSetPDTagRequest"},
    {SmSetAddressRequest, "SmSetAddressRequest"},
    {FmsInitiateRequest, "FmsInitiateRequest"},
    {FmsIdentifyRequest, "FmsIdentifyRequest"},
    {FmsGetOdRequestNamed, "FmsGetOdRequestNamed"},
    {FmsGetOdRequestIndexed, "FmsGetOdRequestIndexed"},
};

constexpr Named<IndexGroup> kIndexGroups[] = {
    {AddrAssignment, "AddrAssignment"},
    {SmAgent, "SmAgent"},
    {SyncSched, "SyncSched"},
    {VfdList, "VfdList"},
    {FbSched, "FbSched"},
    {StackMgmt, "StackMgmt"},
    {VCRList, "VCRList"},
    {DlmeBasic, "DlmeBasic"},
    {DlmeLinkMaster, "DlmeLinkMaster"},
    {DlmeBridge, "DlmeBridge"},
    {LinkScheduler, "LinkScheduler"},
    {PlmeBasic, "PlmeBasic"},
    {BlockParam, "BlockParam"},
    {RBView4, "RBView4"},
};

// Runs a body that has no failure of its own under the error convention.
template <class Body>
HRESULT Guard(std::string_view method, Body&& body) {
    Guarded({"CXMLDevCmd", method, kOneBlank}, body);
    return S_OK;
}

com::ComPtr<CXMLDevCmd2Param> NewReference(BSTR name, LONG position) {
    auto reference = com::Create<CXMLDevCmd2Param>();
    reference->Init(name, position);
    return reference;
}

}  // namespace

HRESULT CXMLDevCmd::Init(IXMLDOMNode** node, BSTR nm, DevCmdInfo cmdi) {
    if (!node) return E_POINTER;
    return Guard("Init", [&] {
        node_ = xml::TakeIn(com::ComPtr<IXMLDOMNode>::Adopt(*node).get());
        cmdName_ = com::Bstr(nm);
        cmdInfo_ = cmdi;
    });
}

HRESULT CXMLDevCmd::AddRead(BSTR nm, LONG pos) {
    return Guard("AddRead", [&] { readList_.push_back(NewReference(nm, pos)); });
}

HRESULT CXMLDevCmd::AddWrite(BSTR nm, LONG pos) {
    return Guard("AddWrite", [&] { writeList_.push_back(NewReference(nm, pos)); });
}

HRESULT CXMLDevCmd::get_name(BSTR* name) {
    if (!name) return E_POINTER;
    return Guard("get_name", [&] { *name = cmdName_.copy(); });
}

HRESULT CXMLDevCmd::CmdInfo(DevCmdInfo* info) {
    if (!info) return E_POINTER;
    *info = cmdInfo_;
    return S_OK;
}

HRESULT CXMLDevCmd::CmdAttribute(BSTR nm, LONG* value, VARIANT_BOOL* found) {
    if (com::AnyNull(value, found)) return E_POINTER;
    return Guard("CmdAttribute", [&] {
        *found = VARIANT_FALSE;
        const auto text = node_ ? GetNodeValue(node_, com::TextOf(nm)) : std::nullopt;
        // A text that is no 32-bit integer holds no value to give.
        if (const auto number = text ? com::ToLong(*text) : std::nullopt) {
            *value = *number;
            *found = VARIANT_TRUE;
        }
    });
}

HRESULT CXMLDevCmd::ReadParams(_Collection** param) {
    if (!param) return E_POINTER;
    return Guard("ReadParams", [&] { *param = NewCollection(readList_).detach(); });
}

HRESULT CXMLDevCmd::WriteParams(_Collection** param) {
    if (!param) return E_POINTER;
    return Guard("WriteParams", [&] { *param = NewCollection(writeList_).detach(); });
}

HRESULT CXMLDevCmd::GetCmd(CommunicationContent* Content) {
    if (!Content) return E_POINTER;
    return Guard("GetCmd", [&] {
        const std::string text = GetNodeValue(node_, "cmd").value_or("");
        if (const auto request = ValueOf(kRequests, text)) *Content = *request;
    });
}

HRESULT CXMLDevCmd::GetIndexGroup(IndexGroup* group) {
    if (!group) return E_POINTER;
    return Guard("GetIndexGroup", [&] {
        const std::string text = GetNodeValue(node_, "indexgroup").value_or("BlockParam");
        if (const auto named = ValueOf(kIndexGroups, text)) *group = *named;
    });
}

}  // namespace zel
