// COM and Automation are the system's own here.
#pragma once

#include <ocidl.h>
#include <ole2.h>

#include <cstdint>

#define ZEL_EXPORT __declspec(dllexport)
// There is no shared library of ours beneath the modules: each links what it needs.
#define ZEL_RUNTIME_API

namespace zel::com {

template <class Interface>
constexpr IID IidOf() {
    return __uuidof(Interface);
}

template <auto... Methods>
struct MethodList {};

// The methods that a dual interface of our IDL adds to IDispatch; void for any other interface.
template <class Interface>
struct MethodsOf {
    using List = void;
};

}  // namespace zel::com

#define ZEL_INTERFACE_ID(...) __CRT_UUID_DECL(__VA_ARGS__)

#define ZEL_DUAL_METHODS(name, ...)           \
    template <>                               \
    struct zel::com::MethodsOf<name> {        \
        using List = MethodList<__VA_ARGS__>; \
    };
