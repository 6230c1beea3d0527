// The documents in which a DTM describes itself, its device, its channels and its user.
#include <algorithm>
#include <regex>

#include "Contract.h"

namespace zel::contract {
namespace {

// A method without parameters.
template <class Interface>
Call SetClear() {
    return {"SetClear", false, [](const ComPtr<IXMLInfo>& document, Arguments&, VARIANT_BOOL*) {
                return document.As<Interface>()->SetClear();
            }};
}

// What differs between a value that a Get read and the one that was set, as texts.
std::string Differs(const char* what, const std::string& read, const std::string& wanted) {
    return read == wanted ? std::string() : std::string(" ") + what + ' ' + read + " for " + wanted;
}
template <class Value>
std::string Differs(const char* what, Value read, Value wanted) {
    return Differs(what, contract::Shown(read), contract::Shown(wanted));
}

Subject Information() {
    using I = IXMLDtmInformation;
    return {"DtmInformation",
            From(&IXMLManager::newXMLDtmInformation),
            {
                Method("Set", &I::Set),
                Method("InitSuppProtColl", &I::InitSuppProtColl),
                Method("AddSuppProtToColl", &I::AddSuppProtToColl),
                Method("SetNewDtmDeviceType", &I::SetNewDtmDeviceType),
            },
            {},
            {"FDT/DtmInfo/FDTVersion@major", "FDT/DtmInfo/FDTVersion@minor",
             "FDT/DtmInfo/VersionInformation@vendor"},
            {
                Reads("GetDtmDeviceTypeIDs", &I::GetDtmDeviceTypeIDs),
                Reads("GetReqProtocol", &I::GetReqProtocol),
            },
            {},
            // The protocols for the next device type.
            {Collected("GetSuppProtColl", &I::GetSuppProtColl)}};
}

Subject Init() {
    using I = IXMLDtmInit;
    return {"DtmInit",
            From(&IXMLManager::newXMLDtmInit),
            {Paired("Set", &I::Set, &I::Get)},
            {},
            {},
            {Reads("GetDtmDeviceTypeIDs", &I::GetDtmDeviceTypeIDs)}};
}

// The channel references are an array of texts.
Call SetInit() {
    return Checked("SetInit", [](const ComPtr<IXMLInfo>& document, Arguments& arguments,
                                 Check& check) {
        const BSTR tag = arguments.Text();
        const LONG address = arguments.Long();
        const BSTR dataSetState = arguments.Text();
        const BSTR storageState = arguments.Text();
        std::vector<std::optional<std::string>> channels;
        for (int i = arguments.Byte() % 3; i > 0; --i) {
            const BSTR channel = arguments.Text();
            channels.push_back(channel ? std::optional(com::TextOf(channel)) : std::nullopt);
        }
        SafeArray references = SafeArray::OfTexts(channels);
        check = [tag = Shown(tag), address](const ComPtr<IXMLInfo>& fresh) {
            Bstr readTag;
            LONG readAddress = 0;
            LONG count = -1;
            const HRESULT code =
                fresh.As<IXMLDtmParameter>()->GetInit(readTag.put(), &readAddress, &count);
            if (code != S_OK) return " a failure, " + Hex(code);
            // The null tag is read as the empty one.
            return Differs("tag", Shown(readTag), tag) + Differs("address", readAddress, address) +
                   Differs("records", count, LONG(0));
        };
        return document.As<IXMLDtmParameter>()->SetInit(
            tag, address, dataSetState, storageState,
            channels.empty() ? nullptr : references.address());
    });
}

// A record of an exported variable, as GetExportedVariable reads it: the name, description and
// value that a text holds, not the unit, range and status, which it does not.
std::string Record(const ComPtr<IXMLDtmParameter>& document, LONG n) {
    std::tuple<Room<BSTR>, Room<BSTR>, Room<BSTR>> rooms;
    Bstr unit;
    Bstr min;
    Bstr max;
    Bstr status;
    const HRESULT code = std::apply(
        [&](auto&... room) {
            return document->GetExportedVariable(n, room.get()..., unit.put(), min.put(), max.put(),
                                                 status.put());
        },
        rooms);
    return ShownRooms(code, rooms);
}

LONG RecordCount(const ComPtr<IXMLDtmParameter>& document) {
    Bstr tag;
    LONG address = 0;
    LONG count = 0;
    document->GetInit(tag.put(), &address, &count);
    return count;
}

std::string ExportedVariables(const ComPtr<IXMLInfo>& document) {
    const ComPtr<IXMLDtmParameter> own = document.As<IXMLDtmParameter>();
    std::string shown = "GetExportedVariable:";
    for (LONG n = 0, count = RecordCount(own); n < count; ++n) {
        shown += "\n  " + std::to_string(n) + ": " + Record(own, n);
    }
    return shown;
}

// A record appended, which the last one read back gives.
Call SetExportedVariable() {
    return Checked("SetExportedVariable", [](const ComPtr<IXMLInfo>& document, Arguments& arguments,
                                             Check& check) {
        const BSTR name = arguments.Text();
        const BSTR descr = arguments.Text();
        // A caller gives the value twice: as a text, and typed. A text holds the typed one where
        // it has a text, so the two are given alike.
        const VARIANT varValue = arguments.Value();
        const auto typed = com::ToText(varValue);
        Bstr typedText(typed.value_or(""));
        const BSTR value = typed ? typedText.get() : arguments.Text();
        const LONG valueIndex = arguments.Long();
        const auto type = arguments.Next<DataStorageType>();
        const BSTR unit = arguments.Text();
        const LONG unitIndex = arguments.Long();
        const BSTR min = arguments.Text();
        const VARIANT minValue = arguments.Value();
        const BSTR max = arguments.Text();
        const VARIANT maxValue = arguments.Value();
        const short readable = arguments.Short();
        const short writable = arguments.Short();
        const BSTR status = arguments.Text();
        const ComPtr<IXMLDtmParameter> own = document.As<IXMLDtmParameter>();
        // A text holds the name, description and value of a record, but not its unit, range
        // and status.
        check = [wanted = Hex(S_OK) + ' ' + Shown(name) + ' ' + Shown(descr) + ' ' +
                          Shown(value)](const ComPtr<IXMLInfo>& fresh) {
            const ComPtr<IXMLDtmParameter> read = fresh.As<IXMLDtmParameter>();
            const LONG count = RecordCount(read);
            const std::string last = count > 0 ? Record(read, count - 1) : "no record";
            return last == wanted ? std::string() : " " + last + " for " + wanted;
        };
        return own->SetExportedVariable(name, descr, value, varValue, valueIndex, type, unit,
                                        unitIndex, min, minValue, max, maxValue, readable, writable,
                                        status);
    });
}

Subject Parameter() {
    using I = IXMLDtmParameter;
    return {
        "DtmParameter",
        From(&IXMLManager::newXMLDtmParameter),
        {
            SetInit(),
            SetExportedVariable(),
            Paired("SetDtmDeviceTypeIDs", &I::SetDtmDeviceTypeIDs, &I::GetDtmDeviceTypeIDs),
        },
        {},
        {},
        {Reads("GetInit", &I::GetInit), ExportedVariables, Reads("GetProtocol", &I::GetProtocol)}};
}

// The protocols as GetNProtocols and GetProtocol read them.
std::string ProtocolList(const ComPtr<IXMLInfo>& document) {
    const ComPtr<IXMLDtmProtocols> own = document.As<IXMLDtmProtocols>();
    short count = 0;
    const HRESULT counted = own->GetNProtocols(&count);
    std::string shown = "GetNProtocols: " + Hex(counted) + ' ' + Shown(count);
    for (short n = 0; n < count; ++n) {
        BusCategory category{};
        const HRESULT read = own->GetProtocol(n, &category);
        shown += ", " + Hex(read) + ' ' + Shown(category);
    }
    return shown;
}

// A protocol appended, which the last entry gives.
// The bus category identifiers of a text, as written.
std::vector<std::string> Identifiers(const ComPtr<IXMLInfo>& document) {
    static const std::regex identifier(R"re(busCategory="([^"]*)")re");
    Bstr xml;
    document->GetXML(xml.put());
    const std::string text = xml ? xml.text() : "";
    std::vector<std::string> identifiers;
    for (std::sregex_iterator at(text.begin(), text.end(), identifier), end; at != end; ++at) {
        identifiers.push_back((*at)[1]);
    }
    return identifiers;
}

// A protocol appended, which a fresh document reads beside the entries before it, which stay as
// written.
Call SetProtocol() {
    return Checked("SetProtocol", [](const ComPtr<IXMLInfo>& document, Arguments& arguments,
                                     Check& check) {
        const auto category = arguments.Next<BusCategory>();
        check = [category, earlier = Identifiers(document)](const ComPtr<IXMLInfo>& fresh) {
            const ComPtr<IXMLDtmProtocols> read = fresh.As<IXMLDtmProtocols>();
            short count = 0;
            if (read->GetNProtocols(&count) != S_OK) return std::string(" no count");
            std::string differs = Differs("count", count, static_cast<short>(earlier.size() + 1));
            bool found = false;
            for (short n = 0; n < count; ++n) {
                BusCategory entry{};
                found = found || (read->GetProtocol(n, &entry) == S_OK && entry == category);
            }
            if (!found) differs += " no entry " + Shown(category);
            std::vector<std::string> now = Identifiers(fresh);
            for (const std::string& identifier : earlier) {
                const auto kept = std::ranges::find(now, identifier);
                if (kept == now.end()) {
                    differs += " no entry " + identifier + " as it was written";
                } else {
                    now.erase(kept);
                }
            }
            return differs;
        };
        return document.As<IXMLDtmProtocols>()->SetProtocol(category);
    });
}

Subject Protocols() {
    using I = IXMLDtmProtocols;
    return {"DtmProtocols",
            From(&IXMLManager::newXMLDtmProtocols),
            {
                SetClear<I>(),
                SetProtocol(),
                Method("SetProtocolString", &I::SetProtocolString),
            },
            {},
            {},
            {ProtocolList}};
}

Subject Topology(BusCategory category, std::string name) {
    using I = IXMLDtmTopology;
    return {"DtmTopology " + name,
            From(&IXMLManager::newXMLDtmTopology, category),
            {
                SetClear<I>(),
                Method("SetHARTDevice", &I::SetHARTDevice),
                Method("SetZelcomDevice", &I::SetZelcomDevice),
                Method("SetFFDevice", &I::SetFFDevice),
            },
            {},
            {},
            {},
            [](const ComPtr<IXMLInfo>& document) {
                ComPtr<IDispatch> dom;
                document.As<I>()->get_DOM(dom.put());
                return dom ? dom.As<IXMLDOMDocument>() : nullptr;
            }};
}

Subject BtmInit() {
    return {"BtmInit",
            From(&IXMLManager::newXMLBtmInit),
            {Paired("Set", &IXMLBtmInit::Set, &IXMLBtmInit::Get)}};
}

// Only VARIANT_TRUE is true to these documents.
std::string Flag(VARIANT_BOOL flag) {
    return flag == VARIANT_TRUE ? "true" : "false";
}

std::string User(const ComPtr<IXMLInfo>& document) {
    FDTUserInformation user = {};
    const HRESULT code = document.As<IXMLFDTUserInformation>()->Get(&user);
    return "Get: " + Hex(code) + ' ' + Shown(user.userLevel) + ' ' + Flag(user.oemService) + ' ' +
           Flag(user.administrator);
}

// The record of a user, which Get reads back.
Call SetUser() {
    return Checked("Set", [](const ComPtr<IXMLInfo>& document, Arguments& arguments, Check& check) {
        FDTUserInformation user = {};
        user.userLevel = arguments.Next<FDTUserLevel>();
        user.oemService = arguments.Short();
        user.administrator = arguments.Short();
        check = [user](const ComPtr<IXMLInfo>& fresh) {
            FDTUserInformation read = {};
            const HRESULT code = fresh.As<IXMLFDTUserInformation>()->Get(&read);
            if (code != S_OK) return " a failure, " + Hex(code);
            return Differs("level", read.userLevel, user.userLevel) +
                   Differs("oemService", Flag(read.oemService), Flag(user.oemService)) +
                   Differs("administrator", Flag(read.administrator), Flag(user.administrator));
        };
        return document.As<IXMLFDTUserInformation>()->Set(&user);
    });
}

template <class Interface>
std::string Protection(const ComPtr<IXMLInfo>& document) {
    VARIANT_BOOL read = kUntouched;
    const HRESULT code = document.As<Interface>()->Get(&read);
    return "Get: " + Hex(code) + ' ' + Flag(read);
}

// A channel set, whose protection Get reads back.
template <class Interface>
Call SetChannel() {
    return Checked("Set", [](const ComPtr<IXMLInfo>& document, Arguments& arguments, Check& check) {
        const BSTR name = arguments.Text();
        const BSTR version = arguments.Text();
        const DATE date = arguments.Real();
        const BSTR tag = arguments.Text();
        const BSTR id = arguments.Text();
        const VARIANT_BOOL isProtected = arguments.Short();
        const auto type = arguments.Next<DataStorageType>();
        const LONG length = arguments.Long();
        BSTR limits[7];
        for (BSTR& limit : limits) limit = arguments.Text();
        const VARIANT_BOOL isInput = arguments.Short();
        check = [isProtected](const ComPtr<IXMLInfo>& fresh) {
            VARIANT_BOOL read = kUntouched;
            const HRESULT code = fresh.As<Interface>()->Get(&read);
            if (code != S_OK) return " a failure, " + Hex(code);
            return Differs("protection", Flag(read), Flag(isProtected));
        };
        return document.As<Interface>()->Set(name, version, date, tag, id, isProtected, type,
                                             length, limits[0], limits[1], limits[2], limits[3],
                                             limits[4], limits[5], limits[6], isInput);
    });
}

template <class Interface>
Subject Channel(std::string name, HRESULT (STDMETHODCALLTYPE IXMLManager::*factory)(Interface**)) {
    return {"ChannelParameter " + name, From(factory), {SetChannel<Interface>()}, {}, {},
            {Protection<Interface>}};
}

Subject ProfibusChannel() {
    using I = IXMLFDTPBDPV1ChannelParameter;
    return {"ChannelParameter PROFIBUS DP-V1",
            From(&IXMLManager::newIXMLFDTPBDPV1ChannelParameter),
            {SetChannel<I>(), Method("SetPBDP", &I::SetPBDP)},
            {},
            {},
            {Protection<I>}};
}

const bool added = Add({
    Information(),
    Init(),
    Parameter(),
    Protocols(),
    Topology(bcZelCOM, "Zelcom"),
    Topology(bcHart, "HART"),
    Topology(bcFFH1, "FF H1"),
    Topology(bcFFHSE, "FF HSE"),
    BtmInit(),
    {"UserInformation", From(&IXMLManager::newXMLFDTUserInformation), {SetUser()}, {}, {}, {User}},
    {"OperationPhase",
     From(&IXMLManager::newXMLFDTOperationPhase),
     {},
     {},
     {},
     {Reads("Get", &IXMLFDTOperationPhase::Get)}},
    Channel("HART", &IXMLManager::newIXMLFDTHartChannelParameter),
    Channel("Zelcom", &IXMLManager::newIXMLFDTZelcomChannelParameter),
    Channel("FF", &IXMLManager::newIXMLFDTFFChannelParameter),
    ProfibusChannel(),
});

}  // namespace
}  // namespace zel::contract
