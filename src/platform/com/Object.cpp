/*
 * Keeps one atomic count of module locks, which any thread may change.
 */
#include "Object.h"

#include <atomic>

namespace zel::com {
namespace {

std::atomic<long> moduleLocks = 0;

}  // namespace

void LockModule() {
    ++moduleLocks;
}

void UnlockModule() {
    --moduleLocks;
}

bool IsModuleLocked() {
    return moduleLocks > 0;
}

}  // namespace zel::com
