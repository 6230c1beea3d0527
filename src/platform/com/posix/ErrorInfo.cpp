// Each thread keeps the description of its last failure, as the system does on Windows.
#include <atomic>

#include "ComPtr.h"
#include "Text.h"

namespace {

using zel::com::IidOf;

BSTR NewText(const std::string& text) {
    const std::u16string units = zel::ToUtf16(text);
    return SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
}

// A caller may hand it to another thread, so its count is an atomic one.
class Description final : public IErrorInfo {
public:
    explicit Description(std::string text) : text_(std::move(text)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        const bool answers = iid == IidOf<IUnknown>() || iid == IidOf<IErrorInfo>();
        *object = answers ? this : nullptr;
        if (!answers) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override {
        const ULONG left = --count_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT GetGUID(GUID* iid) override {
        if (!iid) return E_POINTER;
        *iid = {};
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return Give("ZelFDT", source); }
    HRESULT GetDescription(BSTR* description) override { return Give(text_, description); }
    HRESULT GetHelpFile(BSTR* file) override { return Give({}, file); }
    HRESULT GetHelpContext(DWORD* context) override {
        if (!context) return E_POINTER;
        *context = 0;
        return S_OK;
    }

private:
    static HRESULT Give(const std::string& text, BSTR* out) {
        if (!out) return E_POINTER;
        *out = NewText(text);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    const std::string text_;
    std::atomic<ULONG> count_ = 0;
};

zel::com::ComPtr<IErrorInfo>& Kept() {
    thread_local zel::com::ComPtr<IErrorInfo> info;
    return info;
}

}  // namespace

HRESULT SetErrorInfo(ULONG /*reserved*/, IErrorInfo* info) {
    Kept() = info;
    return S_OK;
}

HRESULT GetErrorInfo(ULONG /*reserved*/, IErrorInfo** info) {
    if (!info) return E_INVALIDARG;
    *info = Kept().detach();
    return *info ? S_OK : S_FALSE;
}

void zel::com::SetErrorDescription(const std::string& description) {
    Kept() = description.empty() ? nullptr : new Description(description);
}
