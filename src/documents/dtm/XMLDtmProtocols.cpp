#include "XMLDtmProtocols.h"

#include <climits>

#include "MessageBox.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:DTMProtocolsSchema.xml"}, kFdtPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmProtocols",
    .ending = kTwoBlanks,
    .loadFaultText = "XMLDtmProtocols:LoadXML(",
    .prefixes = kPrefixes,
};

constexpr std::string_view kList = "fdt:BusCategories";
constexpr std::string_view kEntry = "fdt:BusCategories/fdt:BusCategory";
// GetNProtocols counts in 16 bits, and a text holds no more than it could count.
constexpr std::size_t kMaxProtocols = SHRT_MAX;

}  // namespace

CXMLDtmProtocols::CXMLDtmProtocols() : DualDocument(kTraits) {}

// Without the list, not even an empty one could be written.
HRESULT CXMLDtmProtocols::SetClear() {
    return Guard("SetClear", [&] {
        const xml::Document dom = Dom();
        if (dom && !GetNodeByName(dom, kList)) return E_FAIL;
        protocols_ = std::vector<Protocol>();
        protocolStrings_ = std::vector<std::string>();
        loaded_ = false;
        return S_OK;
    });
}

HRESULT CXMLDtmProtocols::SetProtocol(BusCategory bc) {
    return Guard("SetProtocol", [&] {
        const std::string_view uuid = BC2UUid(bc);
        if (!Takes(uuid)) return E_FAIL;
        // A category without a UUID of its own is written, and so read, as HART.
        protocols_.Push(Protocol{UUid2BC(uuid)});
        loaded_ = false;
        return S_OK;
    });
}

HRESULT CXMLDtmProtocols::GetNProtocols(short* nprot) {
    if (!nprot) return E_POINTER;
    *nprot = static_cast<short>(protocols_->size());
    return S_OK;
}

HRESULT CXMLDtmProtocols::GetProtocol(short nprot, BusCategory* bc) {
    if (!bc) return E_POINTER;
    return Guard("GetProtocol", [&] {
        if (nprot >= 0 && nprot < std::ssize(*protocols_)) {
            *bc = (*protocols_)[nprot].category;
            return S_OK;
        }
        os::ShowMessageBox("ZELFDTXML",
                           "IXMLDtmProtocols_GetProtocol:: bad id= " + std::to_string(nprot));
        *bc = bcHart;
        return E_FAIL;
    });
}

HRESULT CXMLDtmProtocols::SetProtocolString(BSTR bcstr) {
    return Guard("SetProtocolString", [&] {
        std::string uuid = com::TextOf(bcstr);
        if (!IsUuid(uuid) || !Takes(uuid)) return E_FAIL;
        protocolStrings_.Push(std::move(uuid));
        loaded_ = false;
        return S_OK;
    });
}

HRESULT CXMLDtmProtocols::Init(IXMLObject* xmlo, BSTR vender, BSTR manufaturer) {
    protocolStrings_ = std::vector<std::string>();
    return Document::Init(xmlo, vender, manufaturer);
}

// The text is handed out even when an entry is refused. A loaded text keeps its entries, with
// their texts, until the list is changed.
HRESULT CXMLDtmProtocols::Render(const xml::Document& dom, BSTR* xml) {
    if (*loaded_) return Document::Render(dom, xml);
    const xml::Node pattern = patterns_.Copy(dom, kEntry);
    const xml::Node list = GetNodeByName(dom, kList);
    const bool empty = protocols_->empty() && protocolStrings_->empty();
    if (!list || (!pattern && !empty)) return E_FAIL;
    list.RemoveChildren();
    // A text may hold more lists, whose entries were read with the others, and are written here.
    for (const xml::Node& entry : dom.ElementsByTagName(kEntry)) entry.parent().RemoveChild(entry);

    HRESULT written = S_OK;
    const auto append = [&](std::string_view uuid) {
        if (!PutNodeValue(list.Append(pattern.Clone()), "busCategory", uuid)) written = E_FAIL;
    };
    for (const Protocol& protocol : *protocols_) {
        append(protocol.uuid ? *protocol.uuid : BC2UUid(protocol.category));
    }
    for (const std::string& uuid : *protocolStrings_) append(uuid);
    Document::Render(dom, xml);
    return written;
}

HRESULT CXMLDtmProtocols::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    std::vector<Protocol> read;
    const auto entries = dom.ElementsByTagName(kEntry);
    for (const xml::Node& entry : entries) {
        if (const xml::Node uuid = entry.Attribute("busCategory")) {
            read.push_back({UUid2BC(uuid.TypedText()), uuid.Text()});
        }
    }
    *result = VARIANT_FALSE;
    // A text with an entry that names no protocol is refused whole.
    if (read.size() != entries.size()) return Refused(dom, "A protocol has no busCategory.");
    if (read.size() > kMaxProtocols) {
        return Refused(dom, "The text names more than " + std::to_string(kMaxProtocols) +
                                " protocols, which cannot be counted.");
    }
    protocols_ = std::move(read);
    protocolStrings_ = std::vector<std::string>();
    loaded_ = patterns_.Loaded(dom);
    return Document::ReadBack(dom, result);
}

// Every entry is a copy of the same pattern, which the list's schema and a reader's limits judge
// alike wherever it stands; so one more is judged alone, at the cost of one.
bool CXMLDtmProtocols::Takes(std::string_view uuid) {
    if (protocols_->size() + protocolStrings_->size() >= kMaxProtocols) return false;
    const xml::Document dom = Dom();
    if (!dom) return true;
    const xml::Node list = GetNodeByName(dom, kList);
    const xml::Node entry = patterns_.Copy(dom, kEntry);
    return list && entry && PutNodeValue(entry, "busCategory", uuid) &&
           FitsAsOnlyChild(dom, list, entry);
}

}  // namespace zel
