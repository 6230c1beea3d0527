#pragma once

#include <utility>

#include "ComBase.h"
#include "ComError.h"

namespace zel::com {

// Owns one reference to a COM object. A call through an empty pointer throws E_POINTER.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes a reference of its own.
    ComPtr(T* object) : object_(object) {
        if (object_) Unknown()->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
    ComPtr(ComPtr&& other) noexcept : object_(other.detach()) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComPtr() {
        if (object_) Unknown()->Release();
    }

    // Takes over the caller's reference.
    static ComPtr Adopt(T* object) {
        ComPtr owner;
        owner.object_ = object;
        return owner;
    }

    explicit operator bool() const { return object_ != nullptr; }
    T* get() const { return object_; }
    T* operator->() const {
        if (!object_) throw Error(E_POINTER);
        return object_;
    }

    // Lets go of the object and offers the place to an out-parameter.
    T** put() {
        *this = nullptr;
        return &object_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

    // Hands the reference to the caller.
    [[nodiscard]] T* detach() { return std::exchange(object_, nullptr); }
    // A further reference, for an out-parameter.
    [[nodiscard]] T* copy() const { return ComPtr(*this).detach(); }

    // Empty if there is no object or it does not answer the interface.
    template <class Interface>
    ComPtr<Interface> As() const {
        ComPtr<Interface> other;
        if (object_) Unknown()->QueryInterface(IidOf<Interface>(), other.put_void());
        return other;
    }

private:
    // A class with several interfaces is an IUnknown several times over; its first one serves.
    auto* Unknown() const {
        if constexpr (requires { typename T::Interfaces; }) {
            return T::Interfaces::Identity(object_);
        } else {
            return object_;
        }
    }

    T* object_ = nullptr;
};

// Creates the registered class of a ProgID.
template <class Interface>
HRESULT CreateInstance(const OLECHAR* progId, ComPtr<Interface>& object) {
    CLSID clsid{};
    const HRESULT result = CLSIDFromProgID(progId, &clsid);
    if (FAILED(result)) return result;
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IidOf<Interface>(), object.put_void());
}

}  // namespace zel::com
