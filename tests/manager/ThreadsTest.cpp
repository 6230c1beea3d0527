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

// One thread makes documents and hands them on, unused, to another that releases them, as a frame
// does between its threads.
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
    Information last;
    while (auto document = handover.Take()) {
        ++taken;
        last = *document;
    }
    maker.join();
    EXPECT_EQ(taken, kDocuments);
    EXPECT_EQ(XmlOf(last), fresh);
    EXPECT_TRUE(Loads(last, fresh));
}

// The maker has gone; one thread uses and releases what it made while another releases the rest
// and the manager.
TEST(Threads, DocumentsAndManagersOutliveTheThreadThatMadeThem) {
    auto manager = NewManager();
    std::vector<Information> documents;
    std::thread([&] {
        for (int i = 0; i < 1000; ++i) documents.push_back(NewInformation(manager));
    }).join();
    const std::string fresh = XmlOf(documents[0]);
    std::thread other([&] {
        manager = nullptr;
        for (std::size_t i = 1; i < documents.size(); i += 2) documents[i] = nullptr;
    });
    for (std::size_t i = 0; i < documents.size(); i += 2) {
        if (i % 100 == 0) {
            EXPECT_TRUE(Loads(documents[i], fresh));
        }
        documents[i] = nullptr;
    }
    other.join();
}

}  // namespace
}  // namespace zel
