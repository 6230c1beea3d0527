#pragma once

#include <optional>
#include <string>

#include "ComError.h"

namespace zel::com {

// Stands between the system's dispatcher and an object. It has the slots of the object's interface,
// passes each call on, and turns an exception into a failure. Catching around the dispatcher would
// not do: 32-bit code cannot unwind through the system's frames, and ends the process instead.
class Catcher {
public:
    template <auto... Methods>
    Catcher(IDispatch* object, MethodList<Methods...> /*own*/)
        : slots_(Slots<kQueryInterface, &IDispatch::AddRef, &IDispatch::Release,
                       &IDispatch::GetTypeInfoCount, &IDispatch::GetTypeInfo,
                       &IDispatch::GetIDsOfNames, &IDispatch::Invoke, Methods...>()),
          object_(object) {}

    const std::optional<std::string>& thrownText() const { return thrownText_; }

private:
    // The system's header overloads this name.
    static constexpr HRESULT (STDMETHODCALLTYPE IUnknown::*kQueryInterface)(REFIID, void**) =
        &IUnknown::QueryInterface;

    template <auto Method>
    struct Slot;

    template <class Result, class Interface, class... Parameters,
              Result (STDMETHODCALLTYPE Interface::*Method)(Parameters...)>
    struct Slot<Method> {
        static Result STDMETHODCALLTYPE Call(Catcher* self, Parameters... arguments) {
            return ResultOf([&]() -> HRESULT {
                try {
                    return (static_cast<Interface*>(self->object_)->*Method)(arguments...);
                } catch (const char* text) {
                    self->thrownText_ = text;
                    return E_FAIL;
                }
            });
        }
    };

    template <auto... Methods>
    static void* const* Slots() {
        static void* const slots[] = {reinterpret_cast<void*>(&Slot<Methods>::Call)...};
        return slots;
    }

    // First, where a COM object has the address of its slots.
    void* const* slots_;
    IDispatch* object_;
    std::optional<std::string> thrownText_;
};

}  // namespace zel::com
