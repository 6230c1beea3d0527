#pragma once

#include <type_traits>
#include <utility>

#include "Bstr.h"
#include "Catcher.h"
#include "TypeInfo.h"

namespace zel::com {

// The IDispatch methods of a dual interface. Library is the registered library that describes the
// interface, or null for the one that the module carries.
template <class Interface, const TypeLibrary* Library = nullptr>
class Dual : public Interface {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        ComPtr<ITypeInfo> info;
        *count = SUCCEEDED(GetTypeInfo(0, 0, info.put())) ? 1 : 0;
        return S_OK;
    }

    STDMETHODIMP GetTypeInfo(UINT index, LCID /*locale*/, ITypeInfo** info) override {
        if (!info) return E_POINTER;
        *info = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        return ResultOf([&] {
            *info = Info().copy();
            return S_OK;
        });
    }

    STDMETHODIMP GetIDsOfNames(REFIID /*reserved*/, LPOLESTR* names, UINT count, LCID /*locale*/,
                               DISPID* ids) override {
        return ResultOf([&] { return Info()->GetIDsOfNames(names, count, ids); });
    }

    // A script cannot catch a thrown text, so it gets it as the description of an exception.
    STDMETHODIMP Invoke(DISPID id, REFIID /*reserved*/, LCID /*locale*/, WORD flags,
                        DISPPARAMS* arguments, VARIANT* result, EXCEPINFO* exception,
                        UINT* badArgument) override {
        if (exception) *exception = {};
        return ResultOf([&] {
            const auto invoke = [&](void* object) {
                SetErrorInfo(0, nullptr);  // Or an earlier error would describe this call's.
                return Info()->Invoke(object, id, flags, arguments, result, exception, badArgument);
            };
            using Methods = typename MethodsOf<Interface>::List;
            if constexpr (std::is_void_v<Methods>) {
                return invoke(static_cast<Interface*>(this));
            } else {
                Catcher catcher(this, Methods());
                const HRESULT code = invoke(&catcher);
                if (catcher.thrownText() && exception) {
                    SysFreeString(
                        std::exchange(exception->bstrDescription, NewBstr(*catcher.thrownText())));
                }
                return code;
            }
        });
    }

private:
    static const ComPtr<ITypeInfo>& Info() {
        static const ComPtr<ITypeInfo> info = LoadTypeInfo(Library, IidOf<Interface>());
        return info;
    }
};

}  // namespace zel::com
