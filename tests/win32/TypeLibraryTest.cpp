// The type libraries of both builds, read back as a client reads them.
#include "File.h"
#include "Guid.h"
#include "System.h"
#include "Wide.h"

namespace zel {
namespace {

using com::ThrowIfFailed;
using testing::ElementsAre;
using testing::ElementsAreArray;
using Type = ComPtr<ITypeInfo>;

template <class Described>
std::pair<std::string, std::string> NameAndHelp(const ComPtr<Described>& described,
                                                MEMBERID member = MEMBERID_NIL) {
    Bstr name;
    Bstr help;
    ThrowIfFailed(described->GetDocumentation(member, name.put(), help.put(), nullptr, nullptr));
    return {name.text(), help.text()};
}

std::string NameOf(const Type& type) {
    return NameAndHelp(type).first;
}

// Only the plain members of the copy may be read.
TYPEATTR AttributesOf(const Type& type) {
    TYPEATTR* lent = nullptr;
    ThrowIfFailed(type->GetTypeAttr(&lent));
    const TYPEATTR copy = *lent;
    type->ReleaseTypeAttr(lent);
    return copy;
}

Type Referred(const Type& from, HREFTYPE reference) {
    Type type;
    ThrowIfFailed(from->GetRefTypeInfo(reference, type.put()));
    return type;
}

Type Implemented(const Type& type, int index) {
    HREFTYPE reference = 0;
    ThrowIfFailed(type->GetRefTypeOfImplType(index, &reference));
    return Referred(type, reference);
}

// A dual interface appears as the one with slots.
std::vector<Type> TypesOf(const ComPtr<ITypeLib>& library) {
    std::vector<Type> types(library->GetTypeInfoCount());
    for (UINT i = 0; i < types.size(); ++i) {
        ThrowIfFailed(library->GetTypeInfo(i, types[i].put()));
        const TYPEATTR its = AttributesOf(types[i]);
        if (its.typekind == TKIND_DISPATCH && (its.wTypeFlags & TYPEFLAG_FDUAL) != 0) {
            types[i] = Implemented(types[i], -1);
        }
    }
    return types;
}

// One line for each interface and class.
std::vector<std::string> Summary(const ComPtr<ITypeLib>& library) {
    std::vector<std::string> lines;
    for (const Type& type : TypesOf(library)) {
        const TYPEATTR its = AttributesOf(type);
        const std::string start = com::FormatGuid(its.guid) + ' ' + NameOf(type);
        if (its.typekind == TKIND_COCLASS) {
            EXPECT_EQ(its.wTypeFlags, TYPEFLAG_FCANCREATE) << start;
            EXPECT_EQ(its.cImplTypes, 1) << start;
            lines.push_back(start + " class " + NameOf(Implemented(type, 0)));
        } else if (its.typekind == TKIND_INTERFACE) {
            const auto flag = [&](WORD bit) { return (its.wTypeFlags & bit) != 0; };
            const bool dual = flag(TYPEFLAG_FDUAL);
            EXPECT_EQ(flag(TYPEFLAG_FOLEAUTOMATION), dual) << start;
            const std::string base = NameOf(Implemented(type, 0));
            if (dual) {
                EXPECT_EQ(base, "IDispatch") << start;
            }
            lines.push_back(start + (dual ? " dual " : " plain ") +
                            (base == "IUnknown" || dual ? "" : ": " + base + ' ') +
                            (flag(TYPEFLAG_FNONEXTENSIBLE) ? "nonextensible " : "") +
                            (flag(TYPEFLAG_FHIDDEN) ? "hidden " : "") + std::to_string(its.cFuncs));
        } else if (its.typekind == TKIND_DISPATCH) {
            EXPECT_EQ(NameOf(Implemented(type, 0)), "IDispatch") << start;
            lines.push_back(start + " dispinterface " + std::to_string(its.cFuncs));
        }
    }
    return lines;
}

// A type of another library appears with its identifier.
std::string Spelling(const Type& user, const TYPEDESC& type) {
    switch (type.vt) {
        case VT_PTR: return Spelling(user, *type.lptdesc) + '*';
        case VT_BSTR: return "BSTR";
        case VT_BOOL: return "VARIANT_BOOL";
        case VT_USERDEFINED:
            return com::FormatGuid(AttributesOf(Referred(user, type.hreftype)).guid).substr(1, 8);
        default: return std::to_string(type.vt);
    }
}

std::vector<std::string> Signatures(const Type& type) {
    std::vector<std::string> lines;
    for (UINT i = 0; i < AttributesOf(type).cFuncs; ++i) {
        FUNCDESC* method = nullptr;
        ThrowIfFailed(type->GetFuncDesc(i, &method));
        std::string line =
            std::to_string(method->memid) + ' ' + NameAndHelp(type, method->memid).first;
        for (const ELEMDESC& parameter : std::span(method->lprgelemdescParam, method->cParams)) {
            const bool result = parameter.paramdesc.wParamFlags & PARAMFLAG_FRETVAL;
            line += (result ? " -> " : " ") + Spelling(type, parameter.tdesc);
        }
        type->ReleaseFuncDesc(method);
        lines.push_back(line);
    }
    return lines;
}

class TypeLibraryOf : public testing::TestWithParam<int> {
protected:
    // The 64-bit library is found through the registry.
    static ComPtr<ITypeLib> Open(const std::string& server, REFGUID id, WORD major, WORD minor,
                                 LCID locale) {
        ComPtr<ITypeLib> library;
        const std::wstring file = os::ToWide(BuiltDll(GetParam(), server));
        ThrowIfFailed(GetParam() == 64 ? LoadRegTypeLib(id, major, minor, locale, library.put())
                                       : LoadTypeLibEx(file.c_str(), REGKIND_NONE, library.put()));
        TLIBATTR* its = nullptr;
        ThrowIfFailed(library->GetLibAttr(&its));
        EXPECT_EQ(std::tie(its->guid, its->wMajorVerNum, its->wMinorVerNum, its->lcid),
                  std::tie(id, major, minor, locale));
        EXPECT_EQ(its->syskind, GetParam() == 64 ? SYS_WIN64 : SYS_WIN32);
        library->ReleaseTLibAttr(its);
        return library;
    }

    static ComPtr<ITypeLib> XmlLibrary() {
        const GUID id = com::ParseGuid("{B71F2AB2-40CE-4961-8752-B9CE6E919D06}").value();
        return Open("ZELFDTXML", id, 2, 12, 0x0409);
    }
};
INSTANTIATE_TEST_SUITE_P(Bits, TypeLibraryOf, testing::Values(32, 64),
                         testing::PrintToStringParamName());

TEST_P(TypeLibraryOf, ZELFDTXMLHasItsInterfacesAndClassesAndNoOthers) {
    const auto library = XmlLibrary();
    EXPECT_THAT(NameAndHelp(library), testing::Pair("ZELFDTXMLLib", "ZELFDTXML 1.0 Type Library"));

    const std::string list = os::ReadTextFile(ZEL_SOURCE_DIRECTORY "/ZELFDTXMLLib.txt").value();
    auto expected = Split(list, "\r\n");
    std::erase_if(expected, [](std::string_view line) { return line.starts_with('#'); });
    EXPECT_THAT(Summary(library), ElementsAreArray(expected));

    // The types of its parameters are in the FDT library and in the system's XML library.
    EXPECT_THAT(Signatures(TypesOf(library).front()),
                ElementsAre("1 Init F15BA42E* BSTR 373984C8* -> VARIANT_BOOL*",
                            "2 DOM -> 2933BF81**", "3 Error BSTR"));
}

// Late binding on the manager reads it there.
TEST_P(TypeLibraryOf, ZELFDTXMLCarriesIXMLManager2InALibraryOfItsOwn) {
    const std::wstring second = os::ToWide(BuiltDll(GetParam(), "ZELFDTXML")) + L"\\2";
    ComPtr<ITypeLib> library;
    ThrowIfFailed(LoadTypeLibEx(second.c_str(), REGKIND_NONE, library.put()));
    EXPECT_THAT(Summary(library),
                ElementsAre("{2B24ABA7-DC8C-4574-9A6A-B048F37A7C67} IXMLManager2 plain : "
                            "IXMLManager 1"));
}

TEST_P(TypeLibraryOf, ZELFDTXMLHasItsEnumerationsAndRecordsAndNoOthers) {
    std::map<std::string, int> members;
    std::map<std::string, ULONG> sizes;
    std::set<std::string> aliased;
    for (const Type& named : TypesOf(XmlLibrary())) {
        TYPEATTR its = AttributesOf(named);
        if (its.typekind == TKIND_ALIAS) {
            const Type real = Referred(named, its.tdescAlias.hreftype);
            aliased.insert(NameOf(real));
            its = AttributesOf(real);
        }
        if (its.typekind == TKIND_ENUM || its.typekind == TKIND_RECORD) {
            members[NameOf(named)] = its.cVars;
            sizes[NameOf(named)] = its.cbSizeInstance;
        }
    }
    for (const std::string& tag : aliased) members.erase(tag);

    const std::map<std::string, int> expected = {{"BusCategory", 8},
                                                 {"CommunicationContent", 55},
                                                 {"DataStorageType", 49},
                                                 {"FDTApplicationId", 13},
                                                 {"FDTCommunicationError", 10},
                                                 {"FDTOperationPhase", 5},
                                                 {"NavigationIcon", 16},
                                                 {"FFDeviceType", 4},
                                                 {"StatusFlag", 4},
                                                 {"FDTUserLevel", 5},
                                                 {"FFConnectOption", 3},
                                                 {"FFAbortIdentifier", 4},
                                                 {"FFLogicalStatus", 4},
                                                 {"FFPhysicalStatus", 4},
                                                 {"FFGetOdRequestType", 7},
                                                 {"FFResponseType", 5},
                                                 {"FFReasonCode", 22},
                                                 {"FFSmServiceID", 7},
                                                 {"SmFindTagQueryType", 3},
                                                 {"ItemType", 2},
                                                 {"ItemKind", 23},
                                                 {"QualityBits", 17},
                                                 {"IndexGroup", 14},
                                                 {"DevParamMeaning", 10},
                                                 {"DevCmdInfo", 11},
                                                 {"HartConnectInfo", 6},
                                                 {"HartLongAddress", 5},
                                                 {"HartDataExchangeInfo", 4},
                                                 {"ZelcomDataExchangeInfo", 4},
                                                 {"FDTUserInformation", 3},
                                                 {"FFH1FmsInitiateInfo", 6}};
    EXPECT_EQ(members, expected);
    EXPECT_EQ(sizes["HartConnectInfo"], 16U);
    EXPECT_EQ(sizes["FFH1FmsInitiateInfo"], GetParam() == 32 ? 20U : 32U);
}

TEST_P(TypeLibraryOf, TheModemHasItsFourClasses) {
    const GUID id = com::ParseGuid("{E7617F38-38A1-4631-B9A0-094AB8D7F315}").value();
    const auto library = Open("ZelFDTModem2", id, 2, 12, 0x0409);
    EXPECT_THAT(NameAndHelp(library), testing::Pair("ZELFDTMODEMLib", "ZelFDTModem Typbibliothek"));
    auto classes = Summary(library);
    std::erase(classes, "{00020400-0000-0000-C000-000000000046} IDispatch plain 4");
    EXPECT_THAT(
        classes,
        ElementsAre("{A20EB029-236F-4F51-A227-A7807CA9EEA5} Hartmodem class IDispatch",
                    "{CA26E1DB-3342-4489-9AEC-35C2F4383C7C} HartChannel class IDispatch",
                    "{304C4A22-4221-472F-9E74-A1660D92864A} Zelcommodem class IDispatch",
                    "{0E34BC64-145E-48CE-B4F0-473722E3BFB1} ZelcomChannel class IDispatch"));
}

TEST_P(TypeLibraryOf, VorlithHasTheFourDataAccessInterfaces) {
    const GUID id = com::ParseGuid("{3ABD12D4-6A6F-4A81-A0CC-F23483577F48}").value();
    const auto library = Open("Vorlith", id, 1, 0, 0);
    EXPECT_THAT(NameAndHelp(library),
                testing::Pair("SingleDataAccessLib", "SingleDataAccessLib 1.0 Type Library"));
    EXPECT_THAT(
        Summary(library),
        ElementsAre(
            "{6FB2A1E2-CD75-400C-910B-302ABBD167B2} IDtmSingleDeviceDataAccess dual 4",
            "{0CA43F70-31F7-48E8-83BB-F9EF375D9166} IDtmSingleInstanceDataAccess dual 3",
            "{C34BD7AC-C8D5-4142-A308-41A491B68692} IDtmSingleDeviceDataAccessEvents dual 4",
            "{64B893F1-C86C-4062-966E-F9E07F8BEA8D} IDtmSingleInstanceDataAccessEvents dual 1"));

    const std::vector<Type> types = TypesOf(library);
    ASSERT_EQ(types.size(), 4U);
    // 036D1472 is the FDT library's invoke identifier, and 036D1473 its XML document.
    EXPECT_THAT(
        Signatures(types[0]),
        ElementsAre("1 CancelRequest 036D1472 -> VARIANT_BOOL*", "2 ItemListRequest 036D1472",
                    "3 ReadRequest 036D1472 036D1473", "4 WriteRequest 036D1472 036D1473"));
    EXPECT_THAT(Signatures(types[1]),
                ElementsAre("1 GetItemList -> 036D1473*", "2 Read 036D1473 -> 036D1473*",
                            "3 Write 036D1473 -> 036D1473*"));
    EXPECT_THAT(
        Signatures(types[2]),
        ElementsAre("1 OnItemListResponse 036D1472 036D1473", "2 OnDeviceItemListChanged BSTR",
                    "3 OnReadResponse 036D1472 036D1473", "4 OnWriteResponse 036D1472 036D1473"));
    EXPECT_THAT(Signatures(types[3]), ElementsAre("1 OnInstanceItemListChanged BSTR"));
    EXPECT_EQ(NameAndHelp(types[0]).second, "IDtmSingleDeviceDataAccess Interface");
    EXPECT_EQ(NameAndHelp(types[0], 1).second, "method CancelRequest");
}

}  // namespace
}  // namespace zel
