#include "XMLUserMessage.h"

#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:FDTUserMessageSchema.xml"}, kFdtPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLUserMessage",
    .ending = kTwoBlanks,
    .emptyErrorWithoutDom = true,
    .loadFaultText = "CXMLUserMessage:LoadXML",
    .prefixes = kPrefixes,
};

}  // namespace

CXMLUserMessage::CXMLUserMessage() : DualDocument(kTraits) {}

HRESULT CXMLUserMessage::SetUserMessage(BSTR textline) {
    return WithDom("SetUserMessage", [&](const xml::Document& dom) {
        const auto line = xml::Node::NewElement("TextLine", "x-schema:FDTUserMessageSchema.xml");
        if (!line.TryAdd("fdt:string", textline)) return E_FAIL;
        const xml::Node message = RemoveFirst(dom, "FDT/FDTUserMessage", "TextLine");
        if (!message) return E_FAIL;
        message.Append(line);
        return S_OK;
    });
}

}  // namespace zel
