#pragma once

#include "ComBase.h"
#include "TypeLibrary.h"

namespace zel::com {

// The IDispatch methods of a dual interface. Late binding needs a type library, so on Linux they
// only fill their slots. On Windows, Library is the registered library that describes the
// interface, or null for the one that the module carries.
template <class Interface, const TypeLibrary* Library = nullptr>
class Dual : public Interface {
public:
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
};

}  // namespace zel::com
