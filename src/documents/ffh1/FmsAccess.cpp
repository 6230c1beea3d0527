// The FMS services that reach a device's objects: read, write and GetOD.
#include "FFH1Attributes.h"
#include "XMLFFH1Communication.h"

namespace zel {
namespace {

constexpr std::string_view kReadRequest = "FDT/fms:FmsReadRequest";
constexpr std::string_view kReadResponse = "FDT/fms:FmsReadResponse";
constexpr std::string_view kWriteRequest = "FDT/fms:FmsWriteRequest";
constexpr std::string_view kGetOdRequest = "FDT/fms:FmsGetOdRequest";
constexpr std::string_view kVariableIndex = "fms:AccessSpecificationVar/fftypes:Index";
constexpr std::string_view kSubIndex = "fftypes:SubIndex";
constexpr std::string_view kData = "fdt:CommunicationData";

// The GetOD methods answer S_OK whatever is missing, and report a missing element in their flag.
constexpr Policy Flagging(std::optional<VARIANT_BOOL> firstResult) {
    return {.firstResult = firstResult,
            .missingMessage = Effect::Flag,
            .missingElement = Effect::Flag,
            .missingAttribute = Effect::Skip,
            .badValue = Effect::Flag};
}
constexpr Policy kGetOdSend = Flagging(VARIANT_TRUE);
constexpr Policy kGetOdRecv = Flagging(std::nullopt);

// In the order of detection.
constexpr Named<FFGetOdRequestType> kOdAccesses[] = {
    {odIndex, "fftypes:Index"},
    {odVariable, "fms:VariableName"},
    {odVariableList, "fms:VariableListName"},
    {odDomain, "fms:DomainName"},
    {odEvent, "fms:EventName"},
    {odPi, "fms:PiName"},
    {odStartIndex, "fms:StartIndex"},
};

Message& ToOdAccess(Message& message, FFGetOdRequestType type) {
    return message.Below(
        std::string("fms:AccessSpecificationOd/").append(NameOf(kOdAccesses, type).value_or("")));
}

Message& GetAccessFlags(Message& message, VARIANT* readAccess, VARIANT* writeAccess) {
    return message.GetOrEmpty("fdt:readAccess", readAccess)
        .GetOrEmpty("fdt:writeAccess", writeAccess);
}

void PutRequest(Message& message, BSTR commreference, ULONG index, ULONG subIndex) {
    message.Put(kReference, commreference);
    message.Below(kVariableIndex).Put("fdt:index", index);
    message.Below(kSubIndex).Put("subIndex", subIndex);
}

void GetRequest(Message& message, BSTR* commreference, VARIANT* subIndex, VARIANT* readAccess,
                VARIANT* writeAccess, VARIANT* index, Effect withoutSubIndex) {
    message.Get(kReference, commreference);
    if (message.Below(kVariableIndex).Expect("fdt:index")) {
        GetAccessFlags(message, readAccess, writeAccess).Get("fdt:index", index, AsLongOrText);
    }
    if (message.Below(kSubIndex, withoutSubIndex)) VariantInit(subIndex);
    message.Get("subIndex", subIndex, AsLongOrText);
}

}  // namespace

HRESULT CXMLFFH1Communication::SendFmsReadRequest(BSTR commreference, ULONG Index, ULONG subindex,
                                                  VARIANT_BOOL* result) {
    return Send("SendFmsReadRequest", kReadRequest, result,
                [&](Message& message) { PutRequest(message, commreference, Index, subindex); });
}

HRESULT CXMLFFH1Communication::RecvFmsReadRequest(BSTR* commreference, VARIANT* varLongsubIndex,
                                                  VARIANT* varboolreadAccess,
                                                  VARIANT* varboolwriteAccess,
                                                  VARIANT* varLongindex, VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, varLongsubIndex, varboolreadAccess, varboolwriteAccess,
                     varLongindex)) {
        return E_POINTER;
    }
    return Recv("RecvFmsReadRequest", kReadRequest, result, [&](Message& message) {
        GetRequest(message, commreference, varLongsubIndex, varboolreadAccess, varboolwriteAccess,
                   varLongindex, Effect::Skip);
    });
}

HRESULT CXMLFFH1Communication::SendFmsReadResponse(BSTR commreference, BSTR communicationData,
                                                   VARIANT_BOOL* result) {
    return Send("SendFmsReadResponse", kReadResponse, result, [&](Message& message) {
        message.Put(kReference, commreference);
        message.Below(kData).Put("byteArray", communicationData);
    });
}

HRESULT CXMLFFH1Communication::RecvFmsReadResponse(BSTR* commreference, BSTR* data,
                                                   VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, data)) return E_POINTER;
    return RecvAnswer("RecvFmsReadResponse", kReadResponse, result, [&](Message& message) {
        message.Get(kReference, commreference);
        message.Below(kData).Get("byteArray", data);
    });
}

HRESULT CXMLFFH1Communication::SendFmsWriteRequest(BSTR commreference, ULONG Index, ULONG subindex,
                                                   BSTR* data, VARIANT_BOOL* result) {
    if (!data) return E_POINTER;
    return Send("SendFmsWriteRequest", kWriteRequest, result, [&](Message& message) {
        PutRequest(message, commreference, Index, subindex);
        message.Below(kData).Put("byteArray", *data);
    });
}

HRESULT CXMLFFH1Communication::RecvFmsWriteRequest(BSTR* commreference, VARIANT* varLongsubIndex,
                                                   VARIANT* varboolreadAccess,
                                                   VARIANT* varboolwriteAccess,
                                                   VARIANT* varLongindex, BSTR* communicationData,
                                                   VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, varLongsubIndex, varboolreadAccess, varboolwriteAccess,
                     varLongindex, communicationData)) {
        return E_POINTER;
    }
    return Recv("RecvFmsWriteRequest", kWriteRequest, result, [&](Message& message) {
        GetRequest(message, commreference, varLongsubIndex, varboolreadAccess, varboolwriteAccess,
                   varLongindex, Effect::Flag);
        message.Below(kData).Expect("byteArray").Get("byteArray", communicationData);
    });
}

// Peers get a start index as an index without access flags, and every name as a variable's.
HRESULT CXMLFFH1Communication::SendFmsGetOdRequest(BSTR commreference, FFGetOdRequestType ReqType,
                                                   VARIANT_BOOL allAttributes,
                                                   VARIANT_BOOL startFlag, VARIANT requestId,
                                                   VARIANT readAccess, VARIANT writeAccess,
                                                   VARIANT_BOOL* result) {
    return Run(kGetOdSend, "SendFmsGetOdRequest", kGetOdRequest, result, [&](Message& message) {
        message.Put(kReference, commreference)
            .Put("allAttributes", VariantBool2String(allAttributes))
            .Put("startFlag", VariantBool2String(startFlag));
        if (ReqType == odIndex) {
            ToOdAccess(message, odIndex).Put("fdt:index", requestId);
            PutAccessFlags(message, readAccess, writeAccess);
        } else if (ReqType == odStartIndex) {
            ToOdAccess(message, odIndex).Put("fdt:index", requestId);
            message.Remove("fdt:readAccess").Remove("fdt:writeAccess");
        } else {
            ToOdAccess(message, odVariable).Put("fdt:name", requestId);
        }
    });
}

HRESULT CXMLFFH1Communication::RecvFmsGetOdRequest(BSTR* commreference, FFGetOdRequestType* type,
                                                   VARIANT_BOOL* allAttributes,
                                                   VARIANT_BOOL* startFlag, VARIANT* requestId,
                                                   VARIANT* readAccess, VARIANT* writeAccess,
                                                   VARIANT_BOOL* result) {
    if (com::AnyNull(commreference, type, allAttributes, startFlag, requestId, readAccess,
                     writeAccess)) {
        return E_POINTER;
    }
    return Run(kGetOdRecv, "RecvFmsGetOdRequest", kGetOdRequest, result, [&](Message& message) {
        message.Get(kReference, commreference)
            .Get("allAttributes", allAttributes, NodeValue2Bool)
            .Get("startFlag", startFlag, NodeValue2Bool);
        const auto access = Detect(message.dom(), kOdAccesses);
        if (!access) return message.Apply(Effect::Flag);
        *type = *access;
        VariantInit(readAccess);
        VariantInit(writeAccess);
        ToOdAccess(message, *access);
        if (access == odIndex) {
            GetAccessFlags(message, readAccess, writeAccess)
                .Get("fdt:index", requestId, AsLongOrText);
        } else if (access == odStartIndex) {
            message.Get("fdt:index", requestId, AsLongOrText);
        } else {
            message.Get("fdt:name", requestId, AsText);
        }
    });
}

HRESULT CXMLFFH1Communication::SendFmsGetOdResponse(BSTR commreference, VARIANT_BOOL moreFollows,
                                                    BYTE numberOfObjectDescriptions,
                                                    BSTR communicationData, VARIANT_BOOL* result) {
    const auto write = [&](Message& message) {
        message.Put(kReference, commreference)
            .Put("moreFollows", VariantBool2String(moreFollows))
            .Put("numberOfObjectDescriptions", numberOfObjectDescriptions);
        message.Below(kData).Put("byteArray", communicationData);
    };
    return Run(kGetOdSend, "SendFmsGetOdResponse", "FDT/fms:FmsGetOdResponse", result, write);
}

}  // namespace zel
