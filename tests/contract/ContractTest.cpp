#include <chrono>
#include <cstdlib>
#include <iostream>

#include "Contract.h"

namespace zel::contract {
namespace {

constexpr int kSteps = 40;

// A short run: one seed for every document. With ZEL_CONTRACT_SECONDS set, it goes on with new
// seeds for that long.
TEST(Contract, EveryEditKeepsTheDocumentLoadableOrChangesNothing) {
    const char* const seconds = std::getenv("ZEL_CONTRACT_SECONDS");
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::seconds(seconds ? std::atoi(seconds) : 0);
    const ComPtr<IXMLManager> manager = NewManager();
    ASSERT_FALSE(Subjects().empty());
    std::uint64_t runs = 0;
    for (std::uint64_t seed = 1;; ++seed) {
        for (const Subject& subject : Subjects()) {
            const std::string finding = Drive(subject, manager, seed, kSteps);
            ASSERT_EQ(finding, "") << "seed " << seed;
            ++runs;
        }
        if (std::chrono::steady_clock::now() >= end) break;
    }
    if (seconds) {
        std::cout << runs << " runs of " << kSteps << " calls on " << Subjects().size()
                  << " kinds of document, no findings\n";
    }
}

}  // namespace
}  // namespace zel::contract
