// The system management service that finds a tag, on the side that answers.
#include "FFH1Attributes.h"
#include "XMLFFH1Communication.h"

namespace zel {
namespace {

constexpr std::string_view kQuery = "FDT/SmFindTagQuery";
constexpr std::string_view kReply = "FDT/SmFindTagReply";

// In the order of detection.
constexpr Named<SmFindTagQueryType> kQueries[] = {
    {smftqPhysicalDevice, "FDT/SmFindTagQuery/SmQueryPhysicalDevice"},
    {smftqVFD, "FDT/SmFindTagQuery/SmQueryVFD"},
    {smftqFB, "FDT/SmFindTagQuery/SmQueryFB"},
};

// Moves to the element of a kind of query. Without it, the result is flagged and the tag is "-1".
Message& GetTag(Message& message, std::string_view kind, BSTR* tag) {
    if (!message.Below(kind, Effect::Flag)) *tag = com::NewBstr("-1");
    return message.Get("fdt:tag", tag);
}

Message& ToDestination(Message& message) {
    return message.Below(kAddress, Effect::Skip, 1);
}

}  // namespace

// This method alone lets no exception out.
HRESULT CXMLFFH1Communication::GetSmFindTagQueryType(SmFindTagQueryType* type,
                                                     VARIANT_BOOL* result) {
    if (com::AnyNull(type, result)) return E_POINTER;
    const HRESULT found = com::ResultOf([&] {
        const auto kind = Detect(Dom(), kQueries);
        if (kind) *type = *kind;
        return kind ? S_OK : E_FAIL;
    });
    *result = com::ToVariantBool(found == S_OK);
    return S_OK;
}

HRESULT CXMLFFH1Communication::RecvSmFindTagQueryPhysicalDevice(BSTR* commreference, short* linkId,
                                                                short* nodeId, short* selector,
                                                                BSTR* tag, VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, linkId, nodeId, selector, tag)) return E_POINTER;
    return Recv("RecvSmFindTagQueryPhysicalDevice", kQuery, result, [&](Message& message) {
        message.Get(kReference, commreference);
        GetAddress(message, linkId, nodeId, selector, NodeValue2Short);
        GetTag(message, "SmQueryPhysicalDevice", tag);
    });
}

HRESULT CXMLFFH1Communication::RecvSmFindTagQueryVFD(BSTR* commreference, short* linkId,
                                                     short* nodeId, short* selector, BSTR* tag,
                                                     BSTR* vfdTag, VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, linkId, nodeId, selector, tag, vfdTag)) return E_POINTER;
    return Recv("RecvSmFindTagQueryVFD", kQuery, result, [&](Message& message) {
        message.Get(kReference, commreference);
        GetAddress(message, linkId, nodeId, selector, AsLong);
        if (!GetTag(message, "SmQueryVFD", tag)) *vfdTag = com::NewBstr("-1");
        message.Get("fftypes:vfdTag", vfdTag);
    });
}

HRESULT CXMLFFH1Communication::RecvSmFindTagQueryFB(BSTR* commreference, short* linkId,
                                                    short* nodeId, short* selector, BSTR* tag,
                                                    LONG* elementId, VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, linkId, nodeId, selector, tag, elementId)) return E_POINTER;
    return Recv("RecvSmFindTagQueryFB", kQuery, result, [&](Message& message) {
        message.Get(kReference, commreference);
        GetAddress(message, linkId, nodeId, selector, AsLong);
        if (!GetTag(message, "SmQueryFB", tag)) *elementId = -1;
        message.Get("elementID", elementId, AsLong);
    });
}

HRESULT CXMLFFH1Communication::SendSmFindTagReplyPhysicalDevice(BSTR commreference, short srcLinkId,
                                                                short srcNodeId, short srcSelector,
                                                                short destLinkId, short destNodeId,
                                                                short destSelector, BSTR devID,
                                                                BYTE devAdr, VARIANT_BOOL* result) {
    return Send("SendSmFindTagReplyPhysicalDevice", kReply, result, [&](Message& message) {
        message.Put(kReference, commreference).Put("fftypes:nodeId", devAdr);
        PutAddress(message.Below(kAddress), srcLinkId, srcNodeId, srcSelector);
        PutAddress(ToDestination(message), destLinkId, destNodeId, destSelector);
        message.Below("SmReplyPhysicalDevice").Put("fftypes:devID", devID);
    });
}

// The list gets this one index, whatever its count says.
HRESULT CXMLFFH1Communication::SendSmFindTagReplyVFD(
    BSTR commreference, short srcLinkId, short srcNodeId, short srcSelector, short destLinkId,
    short destNodeId, short destSelector, LONG vfdRef, VARIANT_BOOL moreVCRL, short versionOd,
    LONG listCount, LONG Index, BYTE devAdr, VARIANT_BOOL* result) {
    return Send("SendSmFindTagReplyVFD", kReply, result, [&](Message& message) {
        message.Put(kReference, commreference).Put("fftypes:nodeId", devAdr);
        PutAddress(message.Below(kAddress), srcLinkId, srcNodeId, srcSelector);
        PutAddress(ToDestination(message), destLinkId, destNodeId, destSelector);
        message.Below("SmReplyVFD")
            .Put("fftypes:vfdRef", vfdRef)
            .Put("moreVCRL", VariantBool2String(moreVCRL))
            .Put("fftypes:versionOd", versionOd);
        message.Below("SmReplyVFD/fftypes:IndexList").Put("listCount", listCount);
        message.Below("SmReplyVFD/fftypes:IndexList/fftypes:Index").Put("fdt:index", Index);
    });
}

HRESULT CXMLFFH1Communication::SendSmFindTagReplyFB(BSTR, short, short, short, short, short, short,
                                                    LONG, VARIANT_BOOL, short, VARIANT_BOOL,
                                                    VARIANT_BOOL, LONG, LONG, BSTR, VARIANT_BOOL*) {
    return E_NOTIMPL;
}

}  // namespace zel
