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

constexpr std::string_view kEntry = "fdt:BusCategories/fdt:BusCategory";
// GetNProtocols counts in 16 bits.
constexpr std::size_t kMaxProtocols = SHRT_MAX;

}  // namespace

CXMLDtmProtocols::CXMLDtmProtocols() : DualDocument(kTraits) {}

HRESULT CXMLDtmProtocols::SetClear() {
    protocols_.clear();
    protocolStrings_.clear();
    loaded_ = false;
    return S_OK;
}

HRESULT CXMLDtmProtocols::SetProtocol(BusCategory bc) {
    return Guard("SetProtocol", [&] {
        if (protocols_.size() == kMaxProtocols) return E_FAIL;
        protocols_.push_back(bc);
        loaded_ = false;
        return S_OK;
    });
}

HRESULT CXMLDtmProtocols::GetNProtocols(short* nprot) {
    if (!nprot) return E_POINTER;
    *nprot = static_cast<short>(protocols_.size());
    return S_OK;
}

HRESULT CXMLDtmProtocols::GetProtocol(short nprot, BusCategory* bc) {
    if (!bc) return E_POINTER;
    return Guard("GetProtocol", [&] {
        if (nprot >= 0 && nprot < std::ssize(protocols_)) {
            *bc = protocols_[nprot];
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
        if (!IsUuid(uuid)) return E_FAIL;
        protocolStrings_.push_back(std::move(uuid));
        loaded_ = false;
        return S_OK;
    });
}

HRESULT CXMLDtmProtocols::Init(IXMLObject* xmlo, BSTR vender, BSTR manufaturer) {
    protocolStrings_.clear();
    return Document::Init(xmlo, vender, manufaturer);
}

// The text is handed out even when an entry is refused. A loaded text keeps its entries, with
// their texts, until the list is changed.
HRESULT CXMLDtmProtocols::Render(const xml::Document& dom, BSTR* xml) {
    if (loaded_) return Document::Render(dom, xml);
    const xml::Node pattern = patterns_.Copy(dom, kEntry);
    const xml::Node list = GetNodeByName(dom, "fdt:BusCategories");
    if (!pattern || !list) return E_FAIL;
    list.RemoveChildren();

    HRESULT written = S_OK;
    const auto append = [&](std::string_view uuid) {
        if (!PutNodeValue(list.Append(pattern.Clone()), "busCategory", uuid)) written = E_FAIL;
    };
    for (const BusCategory category : protocols_) append(BC2UUid(category));
    for (const std::string& uuid : protocolStrings_) append(uuid);
    Document::Render(dom, xml);
    return written;
}

HRESULT CXMLDtmProtocols::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    std::vector<BusCategory> read;
    const auto entries = dom.ElementsByTagName(kEntry);
    for (const xml::Node& entry : entries) {
        if (const auto uuid = GetNodeValue(entry, "busCategory")) read.push_back(UUid2BC(*uuid));
    }
    *result = VARIANT_FALSE;
    // A text with an entry that names no protocol is refused whole.
    if (read.size() != entries.size()) return Refused(dom, "A protocol has no busCategory.");
    if (read.size() > kMaxProtocols) {
        return Refused(dom, "The text names more than " + std::to_string(kMaxProtocols) +
                                " protocols, which cannot be counted.");
    }
    SetClear();
    for (const BusCategory category : read) SetProtocol(category);
    loaded_ = patterns_.Loaded(dom);
    return Document::ReadBack(dom, result);
}

}  // namespace zel
