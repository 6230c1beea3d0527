/*
 * Translates between the enumerations of the COM interfaces and the words, UUIDs and element paths
 * that stand in the XML. Constant tables pair values with names; NameOf and ValueOf search them,
 * and a loop does so where a number or another spelling counts as well. What an unknown input
 * gives differs by function: a default value, an empty text or nothing. The data type constants
 * serve two lookups, one by storage type and one by name.
 */
#include <string>

#include "Constants.h"
#include "NameTable.h"
#include "Text.h"
#include "XMLUtilities.h"

namespace zel {
inline namespace XMLUtilities {
namespace {

constexpr Named<FDTUserLevel> kUserLevels[] = {
    {fdtObserver, "observer"},
    {fdtOperator, "operator"},
    {fdtMaintenance, "maintenance"},
    {fdtPlanningEngineer, "planningEngineer"},
};

// Two phases share the word "notSupported", so a phase that is written and read back may come out
// as the other one. Which one a reader gets is up to ValueOf, so the order of these two entries
// may matter.
constexpr Named<FDTOperationPhase> kOperationPhases[] = {
    {fdtnotSupported, "notSupported"}, {fdtnoOperationPhaseSelected, "notSupported"},
    {fdtEngineering, "engineering"},   {fdtCommissioning, "commissioning"},
    {fdtRuntime, "runtime"},
};

constexpr Named<FDTApplicationId> kApplicationIds[] = {
    {fdtOfflineParameterize, "fdtOfflineParameterize"},
    {fdtOnlineParameterize, "fdtOnlineParameterize"},
    {fdtDiagnosis, "fdtDiagnosis"},
    {fdtManagement, "fdtManagement"},
    {fdtObserve, "fdtObserve"},
    {fdtForce, "fdtForce"},
    {fdtAssetManagement, "fdtAssetManagement"},
    {fdtAuditTrail, "fdtAuditTrail"},
    {fdtAdjustSetValue, "fdtAdjustSetValue"},
    {fdtConfiguration, "fdtConfiguration"},
    {fdtOfflineCompare, "fdtOfflineCompare"},
    {fdtOnlineCompare, "fdtOnlineCompare"},
};

constexpr Named<FDTCommunicationError> kCommunicationErrors[] = {
    {fdtCEabort, "abort"},
    {fdtCEbusy, "busy"},
    {fdtCEinvalidCommunicationReference, "invalidCommunicationReference"},
    {fdtCEnoConnection, "noConnection"},
    {fdtCEnoParallelServices, "noParallelServices"},
    {fdtCEnoPendingRequest, "noPendingRequest"},
    {fdtCEunknownError, "unknownError"},
    {fdtCEtimeout, "timeout"},
    {fdtCEdtmSpecific, "dtmSpecific"},
    {fdtCEnotSupportedFeature, "notSupportedFeature"},
};

constexpr Named<FFAbortIdentifier> kAbortIdentifiers[] = {
    {FMSUSER, "FMSUSER"}, {FMS, "FMS"}, {FAS, "FAS"}, {DLL, "DLL"}};

// BC2UUid hands out these texts as they stand, so they set the spelling that is written; String2BC
// compares their digits only.
constexpr Named<BusCategory> kProtocols[] = {
    {bcZelCOM, UUID_ZELCOM}, {bcHart, UUID_HART},     {bcFFH1, UUID_FFH1},
    {bcFFHSE, UUID_FFHSE},   {bcPBDPV0, UUID_PBDPV0}, {bcPBDPV1, UUID_PBDPV1},
};

// For types built here the path is the element itself, as the attribute sits directly on it:
// "float" leads to "number" on fdt:NumberData.
constexpr FDTDataType Simple(std::string_view name, std::string_view element,
                             std::string_view attribute) {
    return {name, element, element, attribute};
}

constexpr FDTDataType kFloat = Simple("float", "fdt:NumberData", "number");
constexpr FDTDataType kInt = Simple("int", "fdt:NumberData", "number");
constexpr FDTDataType kByte = Simple("byte", "fdt:NumberData", "number");
constexpr FDTDataType kUnsigned = Simple("unsigned", "fdt:NumberData", "number");
constexpr FDTDataType kAscii = Simple("ascii", "fdt:StringData", "string");
constexpr FDTDataType kPackedAscii = Simple("packedAscii", "fdt:StringData", "string");
constexpr FDTDataType kHexString = Simple("hexString", "fdt:StringData", "string");
constexpr FDTDataType kDate = Simple("date", "fdt:TimeData", "time");
constexpr FDTDataType kBinary = Simple("binary", "fdt:BinaryVariable", "binData");
constexpr FDTDataType kDtmSpecific = Simple("dtmSpecific", "fdt:BinaryVariable", "binData");
// The value lies two levels below the outer element, in the nesting that CreateEnumeratorElement
// builds, so the path has to be given in full.
constexpr FDTDataType kEnumerator = {"enumerator", "fdt:EnumeratorVariable",
                                     "fdt:EnumeratorVariable/fdt:Variable/fdt:EnumeratorEntry",
                                     "index"};

}  // namespace

std::string_view UserLevel2String(FDTUserLevel level) {
    // The same fallback as in String2UserLevel, so that an unlisted level reads back as
    // fdtObserver.
    return NameOf(kUserLevels, level).value_or("observer");
}

FDTUserLevel String2UserLevel(std::string_view text) {
    return ValueOf(kUserLevels, text).value_or(fdtObserver);
}

std::string_view OperationPhase2String(FDTOperationPhase phase) {
    return NameOf(kOperationPhases, phase).value_or("");
}

FDTOperationPhase String2OperationPhase(std::string_view text) {
    return ValueOf(kOperationPhases, text).value_or(fdtnoOperationPhaseSelected);
}

std::string_view AppId2String(LONG id) {
    return NameOf(kApplicationIds, static_cast<FDTApplicationId>(id)).value_or("");
}

std::optional<std::vector<FDTApplicationId>> GetXML2ApplicationIds(
    const std::vector<xml::Node>& elements) {
    std::vector<FDTApplicationId> ids;
    for (const xml::Node& element : elements) {
        // A missing attribute is looked up as an empty text, so it takes the same exit as an
        // unknown word. One such element discards the ids gathered so far, whereas an empty list
        // of elements gives an empty vector. Duplicates are kept.
        const auto id =
            ValueOf(kApplicationIds, GetNodeValue(element, "applicationId").value_or(""));
        if (!id) return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

std::string_view CommError2String(FDTCommunicationError error) {
    return NameOf(kCommunicationErrors, error).value_or("");
}

FDTCommunicationError String2CommError(std::string_view text) {
    // A block type manager writes the error's number, which the schema takes as well.
    for (const auto& [error, name] : kCommunicationErrors) {
        // The number has to be spelled just as to_string does: with a leading zero, a plus sign or
        // a blank it matches no entry and ends as fdtCEunknownError.
        if (text == name || text == std::to_string(error)) return error;
    }
    return fdtCEunknownError;
}

std::optional<FFAbortIdentifier> String2AbortIdentifier(std::string_view text) {
    return ValueOf(kAbortIdentifiers, text);
}

std::string_view BC2UUid(BusCategory category) {
    return NameOf(kProtocols, category).value_or(UUID_HART);
}

BusCategory UUid2BC(std::string_view uuid) {
    return String2BC(uuid).value_or(bcHart);
}

std::optional<BusCategory> String2BC(std::string_view uuid) {
    // The schemas take a UUID with blanks around it, and with its hyphens anywhere or nowhere: only
    // its digits count.
    const auto digits = [](std::string_view text) {
        // For example, " 0A1B-2C3D " becomes "0a1b2c3d". Braces are not removed, so a text with
        // them would match only a known UUID that has them too.
        std::string kept = ToLower(Trim(text));
        std::erase(kept, '-');
        return kept;
    };
    const std::string wanted = digits(uuid);
    for (const auto& [category, known] : kProtocols) {
        if (wanted == digits(known)) return category;
    }
    return std::nullopt;
}

// The number in a DataByte name does not settle the group: DataByte1 is byte, DataByte2 is int,
// DataByte3 and DataByte4 are unsigned, and DataByte5 to DataByte8 are binary, but DataByte9 and
// DataByte12 are ascii. A new storage type needs its own decision.
FDTDataType DataStorageType2DataType(DataStorageType type) {
    // clang-format off
    switch (type) {
        case DataReal: case dtR4:
            return kFloat;
        case DataInt: case DataByte2: case DataLong: case dtI2: case dtI3: case dtI4:
            return kInt;
        case DataByte1: case dtI1: case dtBoolean:
            return kByte;
        case DataByte4: case DataByte3: case DataInt24:
        case dtUi1: case dtUi2: case dtUi3: case dtUi4:
            return kUnsigned;
        case DataByte12: case DataChar6: case DataChar12: case DataChar14: case DataChar16:
        case DataChar8: case DataChar9: case Ascii07: case Ascii09: case DataByte9:
        case dtString: case dtUri: case DataChar32:
            return kAscii;
        case PackedAc08: case PackedAc16: case PackedAc32:
            return kPackedAscii;
        case dtUuid:
            return kHexString;
        case DataDate1: case dtDate:
            return kDate;
        case DataByte10: case DataByte5: case DataByte6: case DataByte7: case DataByte8:
        case dtBinhex: case DataByte24:
            return kBinary;
        case dtEnumeration:
            return kEnumerator;
        default:
            // A storage type without a case still gets a place for its value, as binary data under
            // the name "dtmSpecific".
            return kDtmSpecific;
    }
    // clang-format on
}

std::optional<FDTDataType> DataType2ValuePath(std::string_view name) {
    // A new type has to join this list, or its name is not found. The name is the only key: float
    // and int, for instance, share both element and attribute, so neither can be told from its
    // path.
    for (const FDTDataType& type : {kFloat, kInt, kByte, kUnsigned, kAscii, kPackedAscii,
                                    kHexString, kDate, kBinary, kDtmSpecific, kEnumerator}) {
        if (type.name == name) return type;
    }
    return std::nullopt;
}

}  // namespace XMLUtilities
}  // namespace zel
