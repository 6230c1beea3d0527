#include "SerialLine.h"

#include <windows.h>

#include "Wide.h"

namespace zel::os {
namespace {

using Time = std::chrono::steady_clock;

constexpr DWORD kQueueSize = 300;
// Not every driver lets a read be cancelled, so a long one is made of short ones.
constexpr DWORD kReadSliceMs = 50;

// Ports from COM10 up are found only in the device namespace.
std::wstring DevicePath(const std::string& name) {
    return ToWide(name.starts_with('\\') ? name : R"(\\.\)" + name);
}

class CommLine final : public SerialLine {
public:
    ~CommLine() override {
        if (handle_ != INVALID_HANDLE_VALUE) Close();
    }

    bool Open(const std::string& name, Milliseconds timeout) override {
        handle_ = CreateFileW(DevicePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            fault_ = GetLastError();
            return false;
        }
        // Without its time-outs the line could block for ever.
        COMMTIMEOUTS timeouts = {0, 0, kReadSliceMs, 0, static_cast<DWORD>(timeout.count())};
        if (!SetCommTimeouts(handle_, &timeouts)) {
            fault_ = GetLastError();
            Close();
            return false;
        }
        timeout_ = timeout;
        SetupComm(handle_, kQueueSize, kQueueSize);
        SetCommMask(handle_, EV_RXCHAR | EV_TXEMPTY);
        DWORD errors = 0;
        ClearCommError(handle_, &errors, nullptr);
        return true;
    }

    void Close() override {
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

    bool Configure(const LineSettings& settings) override {
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        dcb.BaudRate = settings.baudRate;
        dcb.fBinary = TRUE;
        dcb.fTXContinueOnXoff = TRUE;
        dcb.fDtrControl = settings.dtr ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
        dcb.fRtsControl = settings.rts ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        // Unused, but drivers may refuse two equal characters.
        dcb.XonChar = 0x11;
        dcb.XoffChar = 0x13;
        return SetCommState(handle_, &dcb);
    }

    void SetSignal(Signal signal, bool high) override {
        const DWORD raise = signal == Signal::Dtr ? SETDTR : SETRTS;
        const DWORD lower = signal == Signal::Dtr ? CLRDTR : CLRRTS;
        EscapeCommFunction(handle_, high ? raise : lower);
    }

    void Purge() override {
        PurgeComm(handle_, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    }

    bool Write(std::span<const std::uint8_t> bytes, const std::stop_token& stop) override {
        const std::stop_callback cancel(stop, [this] { CancelIoEx(handle_, nullptr); });
        DWORD count = 0;
        return !stop.stop_requested() &&
               WriteFile(handle_, bytes.data(), bytes.size(), &count, nullptr) &&
               count == bytes.size();
    }

    std::optional<std::size_t> Unsent() override {
        DWORD errors = 0;
        COMSTAT status{};
        if (!ClearCommError(handle_, &errors, &status)) return std::nullopt;
        return status.cbOutQue;
    }

    std::size_t Read(std::span<std::uint8_t> buffer, const std::stop_token& stop) override {
        const auto deadline = Time::now() + timeout_;
        std::size_t received = 0;
        while (received < buffer.size() && !stop.stop_requested() && Time::now() < deadline) {
            DWORD count = 0;
            if (!ReadFile(handle_, &buffer[received], buffer.size() - received, &count, nullptr)) {
                break;
            }
            received += count;
            // The driver of an unplugged adapter may answer at once, with nothing.
            if (count == 0) ::Sleep(1);
        }
        return received;
    }

    // The system's error code of the last Open that failed.
    DWORD fault() const { return fault_; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    Milliseconds timeout_{};
    DWORD fault_ = 0;
};

}  // namespace

std::unique_ptr<SerialLine> NewSerialLine() {
    return std::make_unique<CommLine>();
}

std::optional<std::string> WhyNotOpen(const std::string& name) {
    CommLine line;
    if (line.Open(name, Milliseconds(0))) return std::nullopt;
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, line.fault(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason =
        length ? FromWide({text, length}) : "error " + std::to_string(line.fault());
    LocalFree(text);
    return std::string(Trim(reason));
}

}  // namespace zel::os
