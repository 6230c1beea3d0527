/*
 * Holds the identity of a DTM, its device types and the protocols that they support. Set merely
 * keeps the identity in members, which Render writes into the document, while SetNewDtmDeviceType
 * edits the document at once. AddSuppProtToColl collects the protocols that each later device type
 * receives, so they have to be added before it; they remain for the next type until
 * InitSuppProtColl empties the collection. ReadBack replaces the identity with that of the text
 * but leaves the collected protocols.
 */
#include "XMLDtmInformation.h"

#include <tuple>

#include "Constants.h"
#include "XMLUtilities.h"
#include "ZelCollection.h"

namespace zel {
namespace {

constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:DTMInformationSchema.xml"}, kFdtPrefix};

constexpr DocumentTraits kTraits = {
    .className = "CXMLDtmInformation",
    .ending = kTwoBlanks,
    .getXMLWithoutDom = WithoutDom::Fail,
    .loadClearsResult = true,
    .loadFaultText = "XMLDtmFunctions:LoadXML(",
    .prefixes = kPrefixes,
};

constexpr int kFdtVersionMajor = 1;
constexpr int kFdtVersionMinor = 2;
constexpr std::string_view kIdentity = "FDT/DtmInfo/fdt:VersionInformation";

// A category without the entry, or an entry without the attribute, counts as not required.
bool IsRequired(const xml::Node& category) {
    const xml::Node entry = GetNodeByName(category, "fdt:CommunicationTypeEntry");
    return entry && GetNodeValue(entry, "communicationType") == "required";
}

}  // namespace

CXMLDtmInformation::CXMLDtmInformation() : DualDocument(kTraits) {}

HRESULT CXMLDtmInformation::Set(BSTR name, BSTR vers, DATE date) {
    return Guard("Set", [&] {
        std::string nameText = com::TextOf(name);
        std::string versionText = com::TextOf(vers);
        if (!IsWritableText(nameText) || !IsWritableText(versionText) || !IsDate(date))
            return E_FAIL;
        // The values are written at GetXML, which must then succeed.
        auto before = std::tuple(dtmName_, dtmVersion_, dtmDate_);
        // The members are replaced before the trial because Render takes its values from them;
        // `before` holds copies, so that a refused change can be put back as a whole.
        dtmName_ = std::move(nameText);
        dtmVersion_ = std::move(versionText);
        dtmDate_ = date;
        if (RendersChange()) return S_OK;
        std::tie(dtmName_, dtmVersion_, dtmDate_) = std::move(before);
        return E_FAIL;
    });
}

HRESULT CXMLDtmInformation::GetSuppProtColl(_Collection** records) {
    if (!records) return E_POINTER;
    return Guard("GetSuppProtColl", [&] {
        // The UUIDs come in the order in which they were added, repeated ones included, and
        // without their names.
        std::vector<com::Variant> uuids(supportedProtocols_.begin(), supportedProtocols_.end());
        *records = NewCollection(std::move(uuids)).detach();
        return S_OK;
    });
}

HRESULT CXMLDtmInformation::InitSuppProtColl(VARIANT_BOOL* success) {
    if (!success) return E_POINTER;
    // Both are emptied together, as AddSupportedProtocols looks up a name for each listed UUID.
    // Device types already in the document keep their protocols.
    supportedProtocols_.clear();
    protocolNames_.clear();
    *success = VARIANT_TRUE;
    return S_OK;
}

HRESULT CXMLDtmInformation::AddSuppProtToColl(BSTR BusCategory, BSTR busCategoryName,
                                              VARIANT_BOOL* success) {
    if (!success) return E_POINTER;
    return Guard("AddSuppProtToColl", [&] {
        const std::string uuid = com::TextOf(BusCategory);
        std::string name = com::TextOf(busCategoryName);
        if (!IsUuid(uuid) || !IsWritableText(name)) {
            *success = VARIANT_FALSE;
            return E_FAIL;
        }
        // The name goes in before the UUID, so that no listed UUID is without one. Adding the same
        // UUID as "A" and then as "B" lists it twice, both times with the name "B".
        protocolNames_[uuid] = std::move(name);
        supportedProtocols_.push_back(uuid);
        *success = VARIANT_TRUE;
        return S_OK;
    });
}

HRESULT CXMLDtmInformation::SetNewDtmDeviceType(VARIANT_BOOL /*append*/, BSTR name, BSTR vendor,
                                                BSTR vers, DATE date, VARIANT manufacturerId,
                                                VARIANT deviceTypeId, VARIANT subDeviceType,
                                                VARIANT deviceTypeInfo) {
    if (!IsDate(date)) return E_FAIL;
    const HRESULT done = WithDom("SetNewDtmDeviceType", [&](const xml::Document& dom) {
        const xml::Node list = GetNodeByName(dom, "DtmDeviceTypes");
        if (!list) return E_FAIL;
        const xml::Node first = GetNodeByName(dom, "fdt:DtmDeviceType");
        // The template's type is preferred; without it the document's first one is cloned, which
        // must happen before the removal below can take that element away.
        xml::Node type = patterns_.CopyFromTemplate("fdt:DtmDeviceType");
        if (!type && first) type = first.Clone();
        if (!type) return E_FAIL;
        // Starting from the template, the first call replaces its device type and the second adds
        // beside the new one. A loaded text with one type of its own has three after two calls.
        if (holdsTemplate_ && first) first.parent().RemoveChild(first);

        // The first child is taken by its position, whatever its name; a type without children
        // gets no identity.
        const xml::Node version = type.FirstChildElement();
        const bool written = (!version || AddAttributes(version, {{"name", name},
                                                                  {"vendor", vendor},
                                                                  {"version", vers},
                                                                  {"date", Date2String(date)}})) &&
                             SetDtmDeviceType(type, manufacturerId, deviceTypeId, subDeviceType) &&
                             AddAttributeIfGiven(type, "deviceTypeInformation", deviceTypeInfo);
        return written && AddSupportedProtocols(list.Append(type)) ? S_OK : E_FAIL;
    });
    // A call that fails leaves the template's device type where it was.
    if (done == S_OK) holdsTemplate_ = false;
    return done;
}

HRESULT CXMLDtmInformation::GetDtmDeviceTypeIDs(VARIANT* manufacturerId, VARIANT* deviceTypeId,
                                                VARIANT* subDeviceType) {
    return GetDtmDeviceType(Dom(), manufacturerId, deviceTypeId, subDeviceType);
}

HRESULT CXMLDtmInformation::GetReqProtocol(BusCategory* bc) {
    if (!bc) return E_POINTER;
    return Guarded("GENERIC EXCEPTION : CXMLFDTPBDPV1ChannelParameter::GetXML ... ", [&] {
        const xml::Document dom = Dom();
        if (!dom) return E_FAIL;
        *bc = bcUnknown;
        // The first required category decides, and later ones are not looked at. If none is
        // required, the answer is bcUnknown with S_OK.
        for (const xml::Node& category : dom.ElementsByTagName("fdt:BusCategory")) {
            if (!IsRequired(category)) continue;
            *bc = UUid2BC(GetNodeValue(category, "busCategory").value_or(""));
            break;
        }
        return S_OK;
    });
}

HRESULT CXMLDtmInformation::Render(const xml::Document& dom, BSTR* xml) {
    const xml::Node version = GetNodeByName(dom, "FDT/DtmInfo/FDTVersion");
    if (version && (!PutNumber(version, "major", kFdtVersionMajor) ||
                    !PutNumber(version, "minor", kFdtVersionMinor))) {
        return E_FAIL;
    }
    const xml::Node identity = GetNodeByName(dom, kIdentity);
    // Without this element the name, version, vendor and date are not written, and the rendering
    // still goes on.
    if (!identity) return Document::Render(dom, xml);
    const auto addIfKnown = [&](std::string_view name, const auto& value) {
        // A value that is not known counts as written, so that the text's own attribute, or its
        // absence, stands.
        return !value || identity.TryAdd(name, *value);
    };
    const std::optional<std::string> date =
        dtmDate_ ? std::optional(Date2String(*dtmDate_)) : std::nullopt;
    const bool described = addIfKnown("name", dtmName_) && addIfKnown("version", dtmVersion_) &&
                           identity.TryAdd("vendor", VENDOR_NAME) && addIfKnown("date", date);
    return described ? Document::Render(dom, xml) : E_FAIL;
}

HRESULT CXMLDtmInformation::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    const xml::Node identity = GetNodeByName(dom, kIdentity);
    if (!identity) return Refused(dom, "The text has no FDT/DtmInfo/fdt:VersionInformation.");
    dtmName_ = GetNodeValue(identity, "name");
    dtmVersion_ = GetNodeValue(identity, "version");
    // The text's date is not taken into the member; while that is empty, Render leaves the date
    // attribute alone.
    dtmDate_.reset();
    holdsTemplate_ = !patterns_.Loaded(dom);
    return Document::ReadBack(dom, result);
}

// The device type's own first category is the pattern, and stays.
bool CXMLDtmInformation::AddSupportedProtocols(const xml::Node& deviceType) const {
    if (supportedProtocols_.empty()) return true;
    const auto lists = deviceType.ElementsByTagName("fdt:BusCategories");
    if (lists.empty()) return false;
    for (const std::string& uuid : supportedProtocols_) {
        // Each category is cloned from the first one and filled before it is appended; appending
        // at the end keeps the pattern first. With one category of its own and two protocols, the
        // type ends with three.
        const xml::Node category = lists.back().FirstChildElement().Clone();
        const bool written =
            PutNodeValue(category, "busCategory", uuid) &&
            category.TryAdd("busCategoryName", protocolNames_.at(uuid)) &&
            category.FirstChildElement().Attribute("communicationType").SetText("supported");
        if (!written) return false;
        lists.back().Append(category);
    }
    return true;
}

}  // namespace zel
