#include "XMLDtmPONavigation.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmPONavigation",
    .ending = kTwoBlanks,
    .loadFaultText = "XMLDtmPONavigation:LoadXML(",
};

}  // namespace

CXMLDtmPONavigation::CXMLDtmPONavigation() : DualDocument(kTraits) {}

HRESULT CXMLDtmPONavigation::get_DOM(IDispatch** DOM) {
    return Guard("get_DOM", [&] { return GiveDom(DOM); });
}

HRESULT CXMLDtmPONavigation::Set(BSTR name, BSTR group, BSTR progid, NavigationIcon iconid,
                                 LONG funcId) {
    return WithDom("Set", [&](const xml::Document& dom) {
        const xml::Node navigation = GetNodeByName(dom, "FDT/Navigation");
        if (!navigation) return E_FAIL;
        const xml::Node item = navigation.Append(xml::Node::NewElement("Item"));
        const bool written = AddAttributes(item, {{"name", name},
                                                  {"group", group},
                                                  {"ocx", progid},
                                                  {"icon", LONG{iconid}},
                                                  {"functionId", funcId}});
        return written ? S_OK : E_FAIL;
    });
}

}  // namespace zel
