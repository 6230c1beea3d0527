// A COM class derives from its interfaces (the dual ones through Dual), says which of them it
// answers, and leaves IUnknown to Create:
//
//     class Thing : public Dual<IThing>, public IOther {
//     public:
//         using Interfaces = Answers<IThing, IOther, Through<IDispatch, IThing>>;
//     };
//     ComPtr<Thing> thing = Create<Thing>();
//
// It may have `HRESULT FinalConstruct()` and `void FinalRelease()`, which run on the whole object,
// and `bool DeferFinalRelease(std::function<void()> finish)`: true says that it has taken on to
// call `finish`, which runs FinalRelease and deletes the object, later and elsewhere.
#pragma once

#include <atomic>
#include <functional>
#include <utility>

#include "ComBase.h"
#include "ComPtr.h"

namespace zel::com {

// The reasons for this module to stay loaded.
void LockModule();
void UnlockModule();
bool IsModuleLocked();

// Answers Interface with the one that is part of Carrier.
template <class Interface, class Carrier>
struct Through {};

// The first interface is the object's identity.
template <class First, class... Others>
struct Answers {
    template <class Class>
    static IUnknown* Identity(Class* object) {
        return static_cast<First*>(object);
    }

    template <class Class>
    static IUnknown* Find(Class* object, REFIID iid) {
        IUnknown* found = Match(object, iid, static_cast<First*>(nullptr));
        ((found = found ? found : Match(object, iid, static_cast<Others*>(nullptr))), ...);
        return found;
    }

private:
    template <class Class, class Interface>
    static IUnknown* Match(Class* object, REFIID iid, Interface* /*row*/) {
        return iid == IidOf<Interface>() ? static_cast<Interface*>(object) : nullptr;
    }

    template <class Class, class Interface, class Carrier>
    static IUnknown* Match(Class* object, REFIID iid, Through<Interface, Carrier>* /*row*/) {
        Interface* part = static_cast<Carrier*>(object);
        return iid == IidOf<Interface>() ? part : nullptr;
    }
};

struct ModuleLock {
    ModuleLock() { LockModule(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
    ~ModuleLock() { UnlockModule(); }
};

// A living object of a class. It belongs to one apartment, but a reference to it may be taken or
// dropped on any thread, as a frame does with the objects that it hands to its threads.
template <class Class>
class Instance final : private ModuleLock, public Class {
public:
    // Hands out the object's own IUnknown, which an outer object needs, with one reference.
    template <class... Arguments>
    static std::pair<ComPtr<IUnknown>, Class*> New(IUnknown* outer, Arguments&&... arguments) {
        auto* object = new Instance(outer, std::forward<Arguments>(arguments)...);
        ComPtr<IUnknown> own = &object->own_;
        if constexpr (requires { object->FinalConstruct(); }) {
            ThrowIfFailed(object->FinalConstruct());
        }
        return {std::move(own), object};
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        return controller_->QueryInterface(iid, object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return controller_->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return controller_->Release(); }

private:
    // Counts and answers for the object itself, whether or not it is aggregated.
    class OwnUnknown final : public IUnknown {
    public:
        explicit OwnUnknown(Instance* whole) : whole_(whole) {}

        STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
            if (!object) return E_POINTER;
            IUnknown* found = Class::Interfaces::Find(whole_, iid);
            if (iid == IidOf<IUnknown>()) {
                found = whole_->controller_ == this ? Class::Interfaces::Identity(whole_) : this;
            }
            *object = found;
            if (!found) return E_NOINTERFACE;
            found->AddRef();
            return S_OK;
        }
        STDMETHODIMP_(ULONG) AddRef() override { return ++count_; }
        STDMETHODIMP_(ULONG) Release() override {
            if (const ULONG left = --count_; left > 0) return left;
            count_ = 1;  // References taken while the object is going must not delete it again.
            auto finish = [whole = whole_] {
                if constexpr (requires { whole->FinalRelease(); }) whole->FinalRelease();
                delete whole;
            };
            if constexpr (requires { whole_->DeferFinalRelease(finish); }) {
                if (whole_->DeferFinalRelease(finish)) return 0;
            }
            finish();
            return 0;
        }

    private:
        Instance* whole_;
        std::atomic<ULONG> count_ = 0;
    };

    template <class... Arguments>
    explicit Instance(IUnknown* outer, Arguments&&... arguments)
        : Class(std::forward<Arguments>(arguments)...), controller_(outer ? outer : &own_) {}

    OwnUnknown own_{this};
    IUnknown* controller_;
};

// Throws what the constructor throws, and a com::Error if FinalConstruct fails.
template <class Class, class... Arguments>
ComPtr<Class> Create(Arguments&&... arguments) {
    return Instance<Class>::New(nullptr, std::forward<Arguments>(arguments)...).second;
}

// The work of a class factory. An outer object has to ask for IUnknown.
template <class Class>
HRESULT CreateForClient(IUnknown* outer, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer && iid != IidOf<IUnknown>()) return CLASS_E_NOAGGREGATION;
    return ResultOf([&] { return Instance<Class>::New(outer).first->QueryInterface(iid, object); });
}

}  // namespace zel::com
