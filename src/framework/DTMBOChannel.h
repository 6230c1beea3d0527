#pragma once

#include "DTMBO.h"

namespace ZelFDT {

// How a DTM reaches the connections of its channel.
class ZELFDT_API IDTMBOChannelRelease {
public:
    virtual bool IsOnline() const = 0;
    // Ends all connections and requests at once, tells their clients, and closes the port.
    virtual void AbortConnections() = 0;

protected:
    ~IDTMBOChannelRelease() = default;
};

// What every channel has: its place in the DTM, and its parameters. It is made on the DTM's thread,
// and its COM methods run there alone.
class ZELFDT_API DTMBOChannel : public Apartment {
public:
    void Attach(IDTMBOChannelRelease* release) { release_ = release; }
    IDTMBOChannelRelease* release() const { return release_; }
    // For the DTM. It binds its channel after making it, and unbinds it before it goes.
    void Bind(DTMBO* bo, const DevParam* parameter);

    // Both are null once the DTM is gone. The channel's methods then answer E_UNEXPECTED.
    DTMBO* GetBO() const { return bo_; }
    const DevParam* GetDevParam() const { return parameter_; }

    // The methods of DTMBO with these names. The DTM stays alive while they run.
    HRESULT Run(const std::function<void()>& body) const;
    HRESULT Answer(VARIANT_BOOL* result, const std::function<void()>& body) const;
    HRESULT Give(BSTR* result, const std::function<com::Bstr()>& body) const;

    HRESULT IFdtChannel_GetChannelPath(BSTR* result);
    HRESULT IFdtChannel_GetChannelParameters(BSTR* result);
    HRESULT IFdtChannel_SetChannelParameters(BSTR parameters, VARIANT_BOOL* result);

private:
    IDTMBOChannelRelease* release_ = nullptr;
    DTMBO* bo_ = nullptr;
    const DevParam* parameter_ = nullptr;
    VARIANT_BOOL protected_ = VARIANT_FALSE;
};

}  // namespace ZelFDT
