#pragma once

#include "DTMBO.h"

namespace zel {

// The base of a class that implements one interface of the DTM by forwarding to its business
// object. Each interface has a class of its own, since their method names overlap.
template <class Interface>
class Part : public Interface {
protected:
    virtual ZelFDT::DTMBO& bo() = 0;
    // Every method runs its body through this.
    template <class Body>
    HRESULT OnOwnThread(const Body& body) {
        return bo().OnOwnThread(body);
    }
};

}  // namespace zel
