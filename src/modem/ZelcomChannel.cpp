/*
 * Sets up and takes down the channel, and ties its port to the DTM's parameters. FinalConstruct
 * attaches the framework bases before it creates the window; finished requests arrive there as
 * messages. FinalRelease removes the window before it closes the port.
 */
#include "ZelcomChannel.h"

namespace zel {

ZelcomChannel::ZelcomChannel(const PortHardware& hardware)
    : DTMBOCommChannel(hardware.clock), port_(hardware) {}

HRESULT ZelcomChannel::FinalConstruct() {
    DTMBOCommChannel::Attach(this);
    DTMBOChannel::Attach(this);
    return com::ResultOf([&] {
        window_.emplace("CommChannel", std::bind_front(&ZelcomChannel::ProcessWindowMessage, this));
        AttachMsgWindow(&*window_);
        return S_OK;
    });
}

// The DTM holds its channel until it has stopped the worker.
void ZelcomChannel::FinalRelease() {
    // The window's handler holds a bare this, so the window must not outlive the object.
    window_.reset();
    ClosePort();
}

// Gives 0 for a handled message and nullopt for the rest. The extra reference keeps the object
// alive should the handling drop the last other one.
os::MessageResult ZelcomChannel::ProcessWindowMessage(const os::Message& message) {
    if (TakesDown(message)) return 0;
    if (message.id != ZelFDT::WM_XFERREQUEST_DONE) return std::nullopt;
    const com::ComPtr<ZelcomChannel> self = this;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): that is how a message carries a pointer.
    XferRequestHandlingDoneInWorkerThread(reinterpret_cast<const XferRequest*>(message.wParam));
    return 0;
}

std::unique_ptr<ZelFDT::XferRequestBusInfo> ZelcomChannel::NewXferRequestBusInfo() {
    return std::make_unique<XferRequestBusInfoZelcom>();
}

std::unique_ptr<ZelFDT::ConnectedClientBusInfo> ZelcomChannel::NewConnectedClientBusInfo() {
    return std::make_unique<ConnectedClientBusInfoZelcom>();
}

bool ZelcomChannel::OpenPort() {
    const ZelFDT::DevParam* port = GetDevParam();
    const bool named = port && port->variantvalue().vt == VT_BSTR;
    // Read on each call, so a new pause takes effect even while the port is open.
    if (const ZelFDT::DevParam* pause = GetBO()->GetParameter("pause")) {
        port_.SetWriteDelay(com::ToLong(pause->variantvalue()).value_or(0));
    }
    if (!portOpen_) {
        portOpen_ = port_.Open(named ? port->text() : "COM1", smZelcom, GetBO()->subdevice());
    }
    return portOpen_;
}

bool ZelcomChannel::ClosePort() {
    if (portOpen_) port_.Close();
    portOpen_ = false;
    // Another device may answer after the next opening.
    deviceBaudRate_.reset();
    return true;
}

bool ZelcomChannel::GetSupportedBusCategories(std::vector<BusCategory>& categories) {
    categories = {bcZelCOM};
    return true;
}

}  // namespace zel
