// Any text into any document: load it, call every reader, render it twice and load it again.
// The last byte of an input chooses the document, and whether its schemas are passed by.
#include <cstdlib>
#include <tuple>

#include "Bstr.h"
#include "ComPtr.h"
#include "Variant.h"
#include "ZELFDTXML.h"

namespace zel {
namespace {

// Something to pass for a parameter, which owns what the method hands out through it.
template <class Type>
struct Argument {
    // A parameter taken by value gets its zero value, such as 0 for a number.
    Type get() { return {}; }
};
// A plain out-parameter points at storage inside the Argument, which starts at zero and must
// outlive the call.
template <class Type>
struct Argument<Type*> {
    Type* get() { return &value; }
    Type value{};
};
// Being more specialised than the case above, this one takes the pointers to interface pointers,
// and the ComPtr releases what was handed out.
template <class Interface>
struct Argument<Interface**> {
    Interface** get() { return value.put(); }
    com::ComPtr<Interface> value;
};
// BSTR is itself a pointer, so without this full specialisation a BSTR* would be taken for the
// address of an interface pointer.
template <>
struct Argument<BSTR*> {
    BSTR* get() { return value.put(); }
    com::Bstr value;
};
// Would otherwise fall under the plain pointers, and a string or object inside the variant would
// have no owner.
template <>
struct Argument<VARIANT*> {
    VARIANT* get() { return value.put(); }
    com::Variant value;
};
template <>
struct Argument<SAFEARRAY**> {
    // Gives the address of the array with its present content kept, which Read needs when it has
    // put an array there first.
    SAFEARRAY** get() { return value.address(); }
    com::SafeArray value;
};

// The parameter types are deduced from the method pointer, so one template can call readers of any
// signature. The HRESULT is dropped on purpose: a reader may refuse the document, but it must not
// crash.
template <class Interface, class... Parameters>
void Read(const com::ComPtr<Interface>& document, HRESULT (Interface::*method)(Parameters...)) {
    // Made afresh for each reader and released when Read returns, so no reader sees what another
    // has left behind.
    std::tuple<Argument<Parameters>...> arguments;
    // Messages fill a byte array in place; the item documents hand out new arrays.
    const auto prepare = []<class Type>(Argument<Type>& argument) {
        // Has to be decided at compile time, because for other parameter types the assignment
        // below would not compile.
        if constexpr (std::is_same_v<Type, SAFEARRAY**> &&
                      !std::is_base_of_v<IDispatch, Interface>) {
            argument.value = com::SafeArray(VT_UI1, 0);
        }
        return argument.get();
    };
    try {
        // Only text thrown by a document is caught. Any other exception passes through and stops
        // the fuzzer as a finding.
        std::apply([&](auto&... each) { (document.get()->*method)(prepare(each)...); }, arguments);
    } catch (const char*) {
        // The error convention is a fair answer.
    }
}

// Interface is named by the caller, while the factory's parameters are deduced. A factory that
// also takes a kind of message gets the zero value for it.
template <class Interface, class... Parameters, class... Readers>
void Try(IXMLManager* manager, HRESULT (IXMLManager::*factory)(Parameters...), BSTR text,
         Readers... readers) {
    std::tuple<Argument<Parameters>...> arguments;
    // Stands outside the try block, since creating a document does not depend on the input and has
    // no excuse to fail.
    std::apply([&](auto&... each) { com::ThrowIfFailed((manager->*factory)(each.get()...)); },
               arguments);
    // Finds the new document by its type, which compiles only if exactly one parameter of the
    // factory is an Interface**. The copy shares ownership with the tuple.
    const com::ComPtr<Interface> document = std::get<Argument<Interface**>>(arguments).value;
    const auto info = document.template As<IXMLInfo>();
    try {
        VARIANT_BOOL loaded = VARIANT_FALSE;
        // The outcome is not checked, so the readers below also run on a document that has refused
        // its text, and have to cope with it.
        info->LoadXML(text, &loaded);
        Read(info, &IXMLInfo::XMLErrorString);
        (Read(document, readers), ...);

        com::Bstr first;
        com::Bstr second;
        // A document may decline to render, and then there is nothing to compare.
        if (FAILED(info->GetXML(first.put()))) return;
        // Once a first rendering has succeeded, a second must succeed too and give the same text.
        // The abort is what makes the fuzzer report a difference.
        if (FAILED(info->GetXML(second.put())) || first.text() != second.text()) std::abort();
        // Loading the document's own rendering has only to end without a crash; whether it is
        // accepted is not checked.
        info->LoadXML(first, &loaded);
    } catch (const char*) {
        // As above.
    }
}

// The position in this table is what the last byte of an input selects, so inserting or moving an
// entry makes stored inputs reach other documents. The lambdas capture nothing and therefore
// convert to plain function pointers.
constexpr void (*kDocuments[])(IXMLManager*, BSTR) = {
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLDtmInformation;
        Try<I>(manager, &IXMLManager::newXMLDtmInformation, text, &I::GetSuppProtColl,
               &I::GetDtmDeviceTypeIDs, &I::GetReqProtocol);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLDtmParameter;
        Try<I>(manager, &IXMLManager::newXMLDtmParameter, text, &I::GetInit,
               &I::GetExportedVariable, &I::GetDtmDeviceTypeIDs, &I::GetProtocol);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLDeviceParameters;
        // The collections handed out here are released without being enumerated.
        Try<I>(manager, &IXMLManager::newXMLDeviceParameters, text, &I::get_BusCategory,
               &I::DevParams, &I::DevCmds);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLDtmFunctions;
        Try<I>(manager, &IXMLManager::newXMLDtmFunctions, text, &I::DOM);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLHartCommunication;
        // Every listed reader runs whatever the text contains, so readers also meet messages of a
        // kind other than their own.
        Try<I>(manager, &IXMLManager::newXMLHartCommunication, text, &I::get_Content,
               &I::get_CommunicationReference, &I::RecvConnectRequest, &I::RecvConnectResponse,
               &I::RecvDisconnectRequest, &I::RecvDisconnectResponse, &I::RecvDataExchangeRequest,
               &I::RecvDataExchangeResponse, &I::RecvCommunicationError, &I::RecvSequenceBegin,
               &I::RecvSequenceStart, &I::RecvSequenceEnd);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLDtmFunctionCall;
        Try<I>(manager, &IXMLManager::newXMLDtmFunctionCall, text, &I::Get);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLDtmInit;
        Try<I>(manager, &IXMLManager::newXMLDtmInit, text, &I::Get, &I::GetDtmDeviceTypeIDs);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLDtmPONavigation;
        Try<I>(manager, &IXMLManager::newXMLDtmPONavigation, text, &I::get_DOM);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLDtmTopology;
        Try<I>(manager, &IXMLManager::newXMLDtmTopology, text, &I::get_DOM);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLDtmProtocols;
        Try<I>(manager, &IXMLManager::newXMLDtmProtocols, text, &I::GetNProtocols);
    },
    [](IXMLManager* manager, BSTR text) {
        // With no readers given, loading, the error string and the two renderings are still tried.
        Try<IXMLDtmAuditTrail>(manager, &IXMLManager::newXMLDtmAuditTrail, text);
    },
    [](IXMLManager* manager, BSTR text) {
        Try<IXMLDtmDeviceStatus>(manager, &IXMLManager::newXMLDtmDeviceStatus, text);
    },
    [](IXMLManager* manager, BSTR text) {
        Try<IXMLDtmOnlineCompare>(manager, &IXMLManager::newXMLDtmOnlineCompare, text);
    },
    [](IXMLManager* manager, BSTR text) {
        Try<IXMLDtmDocumentation>(manager, &IXMLManager::newXMLDtmDocumentation, text);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLZelcomCommunication;
        Try<I>(manager, &IXMLManager::newXMLZelcomCommunication, text, &I::get_Content,
               &I::get_CommunicationReference, &I::RecvConnectRequest, &I::RecvConnectResponse,
               &I::RecvDisconnectRequest, &I::RecvDisconnectResponse, &I::RecvDataExchangeRequest,
               &I::RecvDataExchangeResponse, &I::RecvCommunicationError, &I::RecvSequenceBegin,
               &I::RecvSequenceStart, &I::RecvSequenceEnd);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLFDTUserInformation;
        Try<I>(manager, &IXMLManager::newXMLFDTUserInformation, text, &I::Get);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLFDTHartChannelParameter;
        Try<I>(manager, &IXMLManager::newIXMLFDTHartChannelParameter, text, &I::Get);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLFDTZelcomChannelParameter;
        Try<I>(manager, &IXMLManager::newIXMLFDTZelcomChannelParameter, text, &I::Get);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLFDTOperationPhase;
        Try<I>(manager, &IXMLManager::newXMLFDTOperationPhase, text, &I::Get);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLFFH1Communication;
        Try<I>(manager, &IXMLManager::newXMLFFH1Communication, text, &I::get_Content,
               &I::get_CommunicationReference, &I::RecvConnectResponse, &I::RecvDisconnectResponse,
               &I::RecvFmsInitiateResponse, &I::RecvCommunicationError, &I::RecvSmIdentifyResponse,
               &I::RecvFmsReadResponse, &I::RecvTransactionResponse, &I::RecvConnectRequest,
               &I::RecvDisconnectRequest, &I::RecvAbort, &I::RecvSequenceBegin,
               &I::RecvSequenceStart, &I::RecvSequenceEnd, &I::GetTransactionType,
               &I::RecvFmsInitiateRequest, &I::RecvFmsAbortIndication, &I::RecvFmsReadRequest,
               &I::RecvFmsWriteRequest, &I::RecvFmsIdentifyRequest, &I::RecvFmsIdentifyResponse,
               &I::RecvFmsAbortRequest, &I::RecvFmsStatusRequest, &I::RecvFmsStatusResponse,
               &I::RecvFmsGetOdRequest, &I::RecvFmsStandardResponse, &I::RecvSmStandardResponse,
               &I::RecvSmSetPDTagRequest, &I::RecvSmSetAddressRequest,
               &I::RecvSmClearAddressRequest, &I::RecvSmIdentifyRequest, &I::GetSmFindTagQueryType,
               &I::RecvSmFindTagQueryPhysicalDevice, &I::RecvSmFindTagQueryVFD,
               &I::RecvSmFindTagQueryFB, &I::RecvFmsInitiateError, &I::RecvFmsServiceError);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLFDTFFChannelParameter;
        Try<I>(manager, &IXMLManager::newIXMLFDTFFChannelParameter, text, &I::Get);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLBtmInit;
        Try<I>(manager, &IXMLManager::newXMLBtmInit, text, &I::Get);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLBTMCommunication;
        Try<I>(manager, &IXMLManager::newXMLBTMCommunication, text, &I::get_Content,
               &I::get_CommunicationReference, &I::RecvConnectRequest, &I::RecvDisconnectRequest,
               &I::RecvTransactionRequest);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLPBDPV1Communication;
        Try<I>(manager, &IXMLManager::newXMLPBDPV1Communication, text, &I::get_Content,
               &I::get_CommunicationReference, &I::RecvConnectResponse, &I::RecvDisconnectResponse,
               &I::RecvReadResponse, &I::RecvWriteResponse, &I::RecvSequenceEnd,
               &I::RecvCommunicationError);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLFDTPBDPV1ChannelParameter;
        Try<I>(manager, &IXMLManager::newIXMLFDTPBDPV1ChannelParameter, text, &I::Get);
    },
    [](IXMLManager* manager, BSTR text) {
        Try<IXMLDtmItemInfoList>(manager, &IXMLManager::newXMLDtmItemInfoList, text);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLDtmItemSelection;
        Try<I>(manager, &IXMLManager::newXMLDtmItemSelection, text, &I::GetItemSelectionList);
    },
    [](IXMLManager* manager, BSTR text) {
        using I = IXMLDtmItemList;
        Try<I>(manager, &IXMLManager::newXMLDtmItemList, text, &I::GetDtmItemList);
    },
    [](IXMLManager* manager, BSTR text) {
        Try<IXMLUserMessage>(manager, &IXMLManager::newXMLUserMessage, text);
    },
};

// One manager serves all inputs of the process, and so do the schemas it has cached. It is set
// before the first input arrives.
com::ComPtr<IXMLManager> manager;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    VARIANT_BOOL ready = VARIANT_FALSE;
    com::ThrowIfFailed(com::CreateInstance(OLESTR("ZelFDTXML212.XMLManager"), manager));
    com::ThrowIfFailed(manager->Init(nullptr, nullptr, &ready));
    // A finding must not depend on the schemas that earlier inputs brought into the cache.
    for (const auto tryDocument : kDocuments) tryDocument(manager.get(), nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no last byte to choose with, and size - 1 would wrap round.
    if (size == 0) return 0;
    std::string text(data, data + size - 1);
    // An odd byte passes the schemas by, and half the byte, modulo the size of the table, picks
    // the document. With 29 entries, 28 and 29 both give entry 14, the second without schemas, and
    // 58 comes round to entry 0.
    const unsigned choice = data[size - 1];
    if (choice % 2 == 1) {
        for (auto at = text.find("x-schema:"); at != text.npos; at = text.find("x-schema:", at)) {
            // Changing one letter keeps the length of the text, and the next search from the same
            // position no longer matches here, so the loop moves on and ends.
            text[at] = 'y';
        }
    }
    // The Bstr is a temporary that lives until the call returns, which covers each use of the
    // text.
    kDocuments[choice / 2 % std::size(kDocuments)](manager.get(), com::Bstr(text));
    return 0;
}

}  // namespace zel
