#pragma once

#include <new>
#include <stdexcept>
#include <string>

#include "ComBase.h"

namespace zel::com {

// A failure with a result code. what() is its description, which may be empty.
class Error : public std::runtime_error {
public:
    explicit Error(HRESULT code, const std::string& description = {})
        : std::runtime_error(description), code_(code) {}

    HRESULT code() const { return code_; }

private:
    HRESULT code_;
};

inline void ThrowIfFailed(HRESULT result) {
    if (FAILED(result)) throw Error(result);
}

// Runs the body of a method that lets no exception out.
template <class Body>
HRESULT ResultOf(Body&& body) {
    try {
        return body();
    } catch (const Error& error) {
        return error.code();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// For the check of out-pointers: if (AnyNull(a, b)) return E_POINTER;
template <class... Types>
bool AnyNull(const Types*... pointers) {
    return (... || (pointers == nullptr));
}

}  // namespace zel::com
