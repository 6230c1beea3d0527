/*
 * Puts a serial modem behind the FDT channel interfaces. A COM call enters through a public
 * method, runs its body through OnOwnThread and goes on to the framework base, which reaches the
 * Zelcom part through the private virtual methods. Transactions run on the worker thread and use
 * port_; a finished request comes back as a window message to ProcessWindowMessage. FinalConstruct
 * has to run before such a message can arrive, and FinalRelease ends the window and then the port.
 * The frame buffers are members shared by the exchanges, so one has to be done with them before
 * the next begins.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>

#include "DTMBOCommChannel.h"
#include "Dual.h"
#include "Libraries.h"
#include "Object.h"
#include "SerialPort.h"
#include "ZelcomRecords.h"

namespace zel {

// The modem's communication channel. The framework keeps its connections and its queue; this class
// adds the Zelcom messages, the transactions and the frames, each in a source file of its own.
class ZelcomChannel : public com::Dual<IFdtChannel, &kFdtLibrary>,
                      public ZelFDT::DTMBOChannel,
                      public com::Dual<IFdtCommunication, &kFdtLibrary>,
                      public com::Dual<IFdtChannelSubTopology, &kFdtLibrary>,
                      public com::Dual<IZelScan, &kFrameworkLibrary>,
                      public ZelFDT::DTMBOCommChannel {
public:
    using Interfaces = com::Answers<IFdtChannel, com::Through<IDispatch, IFdtChannel>,
                                    IFdtCommunication, IFdtChannelSubTopology, IZelScan>;

    // The framework base and the port get the same clock, so a simulated one drives both.
    explicit ZelcomChannel(const PortHardware& hardware);
    // Does what needs the finished object, such as binding the window's handler to it. A failure
    // shows in the HRESULT.
    HRESULT FinalConstruct();
    void FinalRelease();
    // Passes null when there is no window, as after a FinalConstruct that failed before creating
    // it.
    bool DeferFinalRelease(std::function<void()> finish) {
        return DeferRelease(window_ ? &*window_ : nullptr, std::move(finish));
    }

    // The three channel methods go to functions prefixed with IFdtChannel_, so no qualified base
    // name is needed as in the methods below.
    STDMETHODIMP GetChannelPath(BSTR* result) override {
        return OnOwnThread([&] { return IFdtChannel_GetChannelPath(result); });
    }
    STDMETHODIMP GetChannelParameters(BSTR* result) override {
        return OnOwnThread([&] { return IFdtChannel_GetChannelParameters(result); });
    }
    STDMETHODIMP SetChannelParameters(BSTR parameters, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return IFdtChannel_SetChannelParameters(parameters, result); });
    }

    // The qualified name matters here and in the forwards that follow. A plain Abort would find
    // this method again and recurse without end.
    STDMETHODIMP Abort(BSTR fieldbusFrame) override {
        return OnOwnThread([&] { return DTMBOCommChannel::Abort(fieldbusFrame); });
    }
    // The lambda refers to the arguments in this frame, so they are valid only until the call
    // returns. A base that keeps callBack for later events needs a reference of its own.
    STDMETHODIMP ConnectRequest(IFdtCommunicationEvents* callBack, BSTR invokeId,
                                BSTR fieldbusFrame, VARIANT_BOOL* result) override {
        return OnOwnThread([&] {
            return DTMBOCommChannel::ConnectRequest(callBack, invokeId, fieldbusFrame, result);
        });
    }
    STDMETHODIMP DisconnectRequest(BSTR invokeId, BSTR fieldbusFrame,
                                   VARIANT_BOOL* result) override {
        return OnOwnThread(
            [&] { return DTMBOCommChannel::DisconnectRequest(invokeId, fieldbusFrame, result); });
    }
    STDMETHODIMP TransactionRequest(BSTR invokeId, BSTR fieldbusFrame,
                                    VARIANT_BOOL* result) override {
        return OnOwnThread(
            [&] { return DTMBOCommChannel::TransactionRequest(invokeId, fieldbusFrame, result); });
    }
    STDMETHODIMP GetSupportedProtocols(BSTR* result) override {
        return OnOwnThread([&] { return DTMBOCommChannel::GetSupportedProtocols(result); });
    }
    STDMETHODIMP SequenceBegin(BSTR fieldbusFrame, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return DTMBOCommChannel::SequenceBegin(fieldbusFrame, result); });
    }
    STDMETHODIMP SequenceStart(BSTR fieldbusFrame, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return DTMBOCommChannel::SequenceStart(fieldbusFrame, result); });
    }
    STDMETHODIMP SequenceEnd(BSTR fieldbusFrame, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return DTMBOCommChannel::SequenceEnd(fieldbusFrame, result); });
    }

    // The VARIANT_BOOL and the HRESULT are separate answers, as in the requests above; the base
    // fills the first through the pointer, which is not tested here.
    STDMETHODIMP ScanRequest(BSTR invokeId, VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return DTMBOCommChannel::ScanRequest(invokeId, result); });
    }
    STDMETHODIMP ValidateAddChild(BSTR childSystemTag, VARIANT_BOOL* result) override {
        return OnOwnThread(
            [&] { return DTMBOCommChannel::ValidateAddChild(childSystemTag, result); });
    }
    STDMETHODIMP ValidateRemoveChild(BSTR childSystemTag, VARIANT_BOOL* result) override {
        return OnOwnThread(
            [&] { return DTMBOCommChannel::ValidateRemoveChild(childSystemTag, result); });
    }
    STDMETHODIMP OnAddChild(BSTR childSystemTag) override {
        return OnOwnThread([&] { return DTMBOCommChannel::OnAddChild(childSystemTag); });
    }
    STDMETHODIMP OnRemoveChild(BSTR childSystemTag) override {
        return OnOwnThread([&] { return DTMBOCommChannel::OnRemoveChild(childSystemTag); });
    }

    // Belongs to IZelScan, and unlike ScanRequest has no invoke id from the caller.
    STDMETHODIMP ZelScanRequest(VARIANT_BOOL* result) override {
        return OnOwnThread([&] { return DTMBOCommChannel::ZelScanRequest(result); });
    }

private:
    using ConnectedClient = ZelFDT::ConnectedClient;
    using XferRequest = ZelFDT::XferRequest;
    using ByteView = std::span<const std::uint8_t>;
    using ByteBuffer = std::span<std::uint8_t>;

    // The object and its port

    os::MessageResult ProcessWindowMessage(const os::Message& message);
    // Lets the communication base reach the business object that the channel base knows. Without
    // the qualified name it would call itself.
    ZelFDT::DTMBO* GetBO() const override { return DTMBOChannel::GetBO(); }
    // The framework gets the Zelcom type through a base pointer and owns it from then on. Code
    // that needs the Zelcom fields has to cast it back.
    std::unique_ptr<ZelFDT::XferRequestBusInfo> NewXferRequestBusInfo() override;
    std::unique_ptr<ZelFDT::ConnectedClientBusInfo> NewConnectedClientBusInfo() override;
    // Does nothing to a port that is already open except to set its write delay anew. Without a
    // text value for the port parameter it opens COM1.
    bool OpenPort() override;
    // May be called again when the port is closed, and gives true in either case.
    bool ClosePort() override;
    // Takes no lock, so it gets through while an exchange holds the port's. Afterwards exchanges
    // give kPortClosed, -6, and OpenPort alone does not help while portOpen_ is set: ClosePort has
    // to come first, since only a real opening renews the stop source.
    void InterruptWork() override { port_.Interrupt(); }
    bool GetSupportedBusCategories(std::vector<BusCategory>& categories) override;

    // A Zelcom device has no address to give out or take back, so any child will do.
    bool OnCommValidateAddChild(BSTR /*childSystemTag*/) override { return true; }
    bool OnCommValidateRemoveChild(BSTR /*childSystemTag*/) override { return true; }
    bool OnCommAddChild(BSTR /*childSystemTag*/) override { return true; }
    bool OnCommRemoveChild(BSTR /*childSystemTag*/) override { return true; }

    // Messages

    bool OnCommLoadRequest(BSTR xml, std::string& reference, Document& document) override;
    bool OnCommPreConnect(ConnectedClient& client, const Document& document) override;
    bool OnCommConnect(ConnectedClient& client, XferRequest& request, Document& reply) override;
    // Accepts any disconnect request without looking at its document.
    bool OnCommPreDisconnect(const Document& /*document*/) override { return true; }
    bool OnCommDisconnect(ConnectedClient& client, Document& reply) override;
    bool OnCommSequenceBegin(const Document& document, LONG& delayTime) override;
    bool OnCommPreXferRequest(ConnectedClient& client, XferRequest& request,
                              const Document& document) override;
    bool OnCommPostXferRequest(ConnectedClient& client, XferRequest& request,
                               Document& reply) override;
    bool OnCommPreScanRequest(XferRequest& request) override;
    bool OnCommPostScanRequest(XferRequest& request, Document& reply) override;
    bool OnCommPreAbort(const Document& document) override;

    // Transactions, on the worker thread

    bool XferRequestInWorkerThread(ConnectedClient& client, XferRequest& request) override;
    bool ScanRequestInWorkerThread(XferRequest& request) override;
    bool ConnectInWorkerThread(ConnectedClient& client, XferRequest& request) override;
    // Nothing is sent to the device, so a disconnect succeeds on the worker thread even when the
    // device no longer answers.
    bool DisconnectInWorkerThread(ConnectedClient& /*client*/, XferRequest& /*request*/) override {
        return true;
    }
    // Gives a PortResult. `*replyLength` is the number of bytes wanted, and 0 after a failure.
    int TransactFrame(ZelcomDeviceId& device, bool secure, int delay, ByteView request,
                      ByteBuffer reply, int* replyLength, const std::stop_token& abortion = {});
    bool QueryHWIdentifier(ZelcomDeviceId& device);
    bool Identify(ZelcomDeviceId& device);
    bool Probe(ZelcomDeviceId& device);

    // Frames

    static void Crc16Step(std::uint8_t value, std::uint16_t& state);
    // Fills the buffer's last two bytes with the CRC of those before them.
    static void CalcCrc16(ByteBuffer buffer, std::uint16_t seed, std::uint16_t& state);
    // For a request that is not secure. -1 if the command may be sent only in a secure one.
    static int TranslateCommand(std::uint8_t& command);
    // Gives the length of the frame, which stands in frameBuffer_.
    int BuildFrame(ZelcomDeviceId& device, bool secure, ByteView request);
    // Being const, it cannot change the raw reply or the frame buffer; what it decodes goes out
    // through the caller's buffer and the return value.
    int DecodeReply(ByteBuffer reply, int length) const;

    // Empty until FinalConstruct fills it and again after FinalRelease. The framework holds a
    // pointer to the window inside, so it must not be replaced while the channel is in use.
    std::optional<os::MessageWindow> window_;
    // Has a lock of its own, which is held for a whole exchange. Closing the port or setting its
    // speed from another thread therefore waits for the exchange to end.
    SerialPort port_;
    // The channel's own record of a successful OpenPort, kept apart from the port's state. It
    // stays set after InterruptWork, and only ClosePort clears it.
    bool portOpen_ = false;

    // Taken before the port's own lock.
    std::recursive_mutex channelLock_;
    // Holds the frame that BuildFrame made until it has been sent. Building another one overwrites
    // it.
    std::array<std::uint8_t, kMaxFrame> frameBuffer_{};
    // Takes the bytes as they came from the line, apart from the caller's buffer, which gets the
    // decoded reply.
    std::array<std::uint8_t, kMaxReply> rawReply_{};
    // The PortResult of the last frame.
    int lastResult_ = kPortOk;
    // The speed at which a device last answered since the port was opened.
    std::optional<int> deviceBaudRate_;
};

}  // namespace zel
