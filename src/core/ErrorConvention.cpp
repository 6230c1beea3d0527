/*
 * Builds the texts of thrown errors and puts them in a per-thread buffer, which each new ThrowText
 * overwrites.
 */
#include "ErrorConvention.h"

#include <array>

#include "ComError.h"

namespace zel {
namespace {

thread_local std::array<char, 1024> ErrorTextBuffer;

}  // namespace

std::string CatchAll::text() const {
    std::string text;
    if (!owner_.empty()) {
        text.append("GENERIC EXCEPTION : ").append(owner_).append("::").append(method_);
    }
    return text.append(ending_);
}

void ThrowText(std::string_view text) {
    // copy returns the number of characters written, at most 1023, which is also the terminator's
    // index: a text of 5 characters puts it at 5.
    ErrorTextBuffer[text.copy(ErrorTextBuffer.data(), ErrorTextBuffer.size() - 1)] = '\0';
    throw ErrorTextBuffer.data();
}

void RethrowIfKnown() {
    try {
        // Needs an exception in flight; a bare throw without one ends the program.
        throw;
    } catch (const com::Error& error) {
        // Our errors have no source other than ourselves.
        ThrowText(std::string("COM ERROR: ZELFDTXML, Description: ") + error.what() + " Source: ");
    } catch (const char*) {
        throw;
    } catch (const std::bad_alloc&) {
        ThrowText("System memory is not sufficiant to create object using new operator");
    } catch (...) {
        return;
    }
}

}  // namespace zel
