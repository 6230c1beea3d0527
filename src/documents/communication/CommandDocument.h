// What the documents of the two command protocols, HART and Zelcom, have in common.
#pragma once

#include "CommunicationDocument.h"

namespace zel {

// Pairs each kind of message with its element name. The names have to agree with the element names
// that the methods below pass on, or a message written by them would not be found again through
// this table. The error alone carries the prefix "fdt:", as it does in the path of
// SendCommunicationError.
inline constexpr Named<CommunicationContent> kCommandMessages[] = {
    {ConnectRequest, "ConnectRequest"},
    {ConnectResponse, "ConnectResponse"},
    {DataExchangeRequest, "DataExchangeRequest"},
    {DataExchangeResponse, "DataExchangeResponse"},
    {DisconnectResponse, "DisconnectResponse"},
    {DisconnectRequest, "DisconnectRequest"},
    {CommError, "fdt:CommunicationError"},
    {SequenceBegin, "SequenceBegin"},
    {SequenceEnd, "SequenceEnd"},
    {SequenceStart, "SequenceStart"},
};

// The base depends on Own, so its members are reached through this->; an unqualified call would
// not be looked up there.
template <class Own>
class CommandDocument : public CommunicationDocument<Own> {
public:
    // A message that carries nothing but a reference goes through SendReference. The first text
    // names the method, the second the element, and uuid goes into the attribute that the protocol
    // names.
    STDMETHODIMP SendDisconnectRequest(BSTR uuid, VARIANT_BOOL* result) override {
        return this->SendReference("SendDisconnectRequest", "DisconnectRequest", uuid, result);
    }
    // The counterpart reads the same attribute of the same element back into uuid.
    STDMETHODIMP RecvDisconnectRequest(BSTR* uuid, VARIANT_BOOL* result) override {
        return this->RecvReference("RecvDisconnectRequest", "DisconnectRequest", uuid, result);
    }
    STDMETHODIMP SendDisconnectResponse(BSTR uuid, VARIANT_BOOL* result) override {
        return this->SendReference("SendDisconnectResponse", "DisconnectResponse", uuid, result);
    }
    STDMETHODIMP RecvDisconnectResponse(BSTR* uuid, VARIANT_BOOL* result) override {
        return this->RecvReference("RecvDisconnectResponse", "DisconnectResponse", uuid, result);
    }

    STDMETHODIMP SendSequenceBegin(BSTR uuid, LONG sequenecTime, LONG delayTime,
                                   VARIANT_BOOL* result) override {
        // Three values do not fit SendReference, so the message is filled here. The reference goes
        // under a fixed attribute name, not the one taken from the protocol.
        return this->Send("SendSequenceBegin", "SequenceBegin", result, [&](Message& message) {
            message.Put("communicationReference", uuid)
                .Put("sequenceTime", sequenecTime)
                .Put("delayTime", delayTime);
        });
    }
    STDMETHODIMP SendSequenceStart(BSTR uuid, VARIANT_BOOL* result) override {
        return this->SendReference("SendSequenceStart", "SequenceStart", uuid, result);
    }
    STDMETHODIMP RecvSequenceStart(BSTR* uuid, VARIANT_BOOL* result) override {
        return this->RecvReference("RecvSequenceStart", "SequenceStart", uuid, result);
    }
    STDMETHODIMP SendSequenceEnd(BSTR uuid, VARIANT_BOOL* result) override {
        return this->SendReference("SendSequenceEnd", "SequenceEnd", uuid, result);
    }
    STDMETHODIMP RecvSequenceEnd(BSTR* uuid, VARIANT_BOOL* result) override {
        return this->RecvReference("RecvSequenceEnd", "SequenceEnd", uuid, result);
    }

    // Every failure but the lack of a DOM is told by the flag alone.
    STDMETHODIMP SendCommunicationError(BSTR tag, BSTR descriptor, FDTCommunicationError err,
                                        VARIANT_BOOL* result) override {
        // Checked ahead of Run, since the flag is the way this method reports its failures.
        if (!result) return E_POINTER;
        // Passes kFlagOnly where the other senders name no policy.
        return this->Run(kFlagOnly, "SendCommunicationError", "FDT/fdt:CommunicationError", result,
                         [&](Message& message) {
                             // A peer could not read an error that has no name.
                             const std::string_view name = CommError2String(err);
                             // Returns before the first Put, so for an error without a name none
                             // of the three attributes is written.
                             if (name.empty()) return message.Apply(Effect::Flag);
                             message.Put("tag", tag)
                                 .Put("descriptor", descriptor)
                                 .Put("communicationError", name);
                         });
    }

protected:
    using CommunicationDocument<Own>::CommunicationDocument;
};

}  // namespace zel
