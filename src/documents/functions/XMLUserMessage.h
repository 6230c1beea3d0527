#pragma once

#include "Document.h"

namespace zel {

// A line of text that the frame application shows to the user.
class CXMLUserMessage : public DualDocument<IXMLUserMessage> {
public:
    CXMLUserMessage();

    STDMETHODIMP SetUserMessage(BSTR textline) override;
};

}  // namespace zel
