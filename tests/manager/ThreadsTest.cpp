#include <thread>
#include <vector>

#include "Handover.h"
#include "Support.h"

namespace zel {
namespace {

using Information = ComPtr<IXMLDtmInformation>;

Information NewInformation(const ComPtr<IXMLManager>& manager) {
    return New<IXMLDtmInformation>(manager, &IXMLManager::newXMLDtmInformation);
}

// One thread makes documents and hands them on, unused, to another that uses some and releases
// them all, as a frame does between its threads.
TEST(Threads, DocumentsGoOnAnyThreadWhileTheirMakerMakesMore) {
    constexpr int kDocuments = 1000;
    const auto manager = NewManager();
    const std::string fresh = XmlOf(NewInformation(manager));
    Handover<Information> handover;
    std::thread maker([&] {
        for (int i = 0; i < kDocuments; ++i) handover.Put(NewInformation(manager));
        handover.Close();
    });
    int taken = 0;
    while (auto document = handover.Take()) {
        if (++taken % 10 != 0) continue;
        EXPECT_EQ(XmlOf(*document), fresh);
        EXPECT_TRUE(Loads(*document, fresh));
    }
    maker.join();
    EXPECT_EQ(taken, kDocuments);
}

// The maker and its manager have gone before two threads release what it made.
TEST(Threads, DocumentsAndManagersOutliveTheThreadThatMadeThem) {
    ComPtr<IXMLManager> manager;
    std::vector<Information> documents;
    std::thread([&] {
        manager = NewManager();
        for (int i = 0; i < 1000; ++i) documents.push_back(NewInformation(manager));
    }).join();
    const auto release = [&](std::size_t first) {
        for (std::size_t i = first; i < documents.size(); i += 2) documents[i] = nullptr;
    };
    std::thread other(release, 1);
    manager = nullptr;
    release(0);
    other.join();
}

}  // namespace
}  // namespace zel
