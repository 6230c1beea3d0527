#pragma once

#include "Bstr.h"
#include "Dual.h"
#include "Object.h"
#include "ZELFDTXML.h"

namespace zel {

// A command's reference to a parameter that it reads or writes.
class CXMLDevCmd2Param : public com::Dual<IXMLDevCmd2Param>,
                         public com::Dual<IXMLInitDevCmd2Param> {
public:
    using Interfaces = com::Answers<IXMLDevCmd2Param, com::Through<IDispatch, IXMLDevCmd2Param>>;

    STDMETHODIMP Init(BSTR nm, LONG pos) override;

    STDMETHODIMP get_name(BSTR* name) override;
    STDMETHODIMP get_position(LONG* position) override;

private:
    com::Bstr name_;
    LONG position_ = 0;
};

}  // namespace zel
