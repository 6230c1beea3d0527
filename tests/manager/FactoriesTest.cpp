/*
 * Calls the document factories of a manager in bulk and checks what they hand out. One test makes
 * documents first on fresh managers and then twice on one shared manager, which gathers schemas
 * from call to call. The other tries the communication contents number by number and compares
 * those whose new document already has a text with a fixed set for each protocol.
 */
#include <set>

#include "Support.h"

namespace zel {
namespace {

// Recovers the interface that a factory hands out from the type of its member pointer. The primary
// template stays undefined, so a factory with further parameters does not compile in the list
// below.
template <class Factory>
struct Product;
template <class Interface>
struct Product<HRESULT (STDMETHODCALLTYPE IXMLManager::*)(Interface**)> {
    using Type = Interface;
};

// The contents, up to one beyond the last, for which a factory hands out a text.
template <class Make>
std::set<int> ContentsWithTemplate(Make make) {
    std::set<int> contents;
    // Starts one below zero and ends one past WriteResponse: a number outside the enumeration must
    // still give a document, and that document must report the same number back.
    for (int number = -1; number <= WriteResponse + 1; ++number) {
        const auto content = static_cast<CommunicationContent>(number);
        const auto document = make(content);
        CommunicationContent reported{};
        document->get_Content(&reported);
        EXPECT_EQ(reported, content);
        Bstr text;
        // A content without a template is no error of the factory. The document exists, but its
        // GetXML does not return S_OK, and that tells the two cases apart.
        if (document.template As<IXMLInfo>()->GetXML(text.put()) != S_OK) continue;
        EXPECT_THAT(text.text(), HasSubstr(R"(<FDT xmlns="x-schema:)"));
        contents.insert(number);
    }
    return contents;
}

// Both ends of a span count: {{0, 3}, {7, 11}} gives 0 to 3 and 7 to 11. The binding is a copy, so
// advancing first leaves the list as it was.
std::set<int> Spans(std::initializer_list<std::pair<int, int>> spans) {
    std::set<int> numbers;
    for (auto [first, last] : spans) {
        while (first <= last) numbers.insert(first++);
    }
    return numbers;
}

// A template that a manager accepts first must also pass once it holds every schema.
TEST(Factories, EveryDocumentCanBeMadeAloneAndAfterAllOthers) {
    const auto shared = NewManager();
    // Calls manager() anew for each document, so the source decides whether the documents share a
    // manager.
    const auto makeAll = [](const auto& manager, auto... factories) {
        (New<typename Product<decltype(factories)>::Type>(manager(), factories), ...);
        // This factory also takes a bus category, so it cannot join the fold over the factories
        // with one parameter.
        for (int bus = bcUnknown; bus <= bcPBDPV1; ++bus) {
            New<IXMLDtmTopology>(manager(), &IXMLManager::newXMLDtmTopology, BusCategory(bus));
        }
    };
    using M = IXMLManager;
    using Source = std::function<ComPtr<IXMLManager>()>;
    const Source same = [&] { return ComPtr(shared); };
    // NewManager gives each document a manager of its own. The first round of same fills the
    // shared manager, and the second repeats the factories when it has met all their schemas.
    for (const Source& manager : {Source(NewManager), same, same}) {
        EXPECT_NO_THROW(makeAll(
            manager, &M::newXMLDtmInformation, &M::newXMLDtmParameter, &M::newXMLDeviceParameters,
            &M::newXMLDtmFunctions, &M::newXMLDtmFunctionCall, &M::newXMLDtmInit,
            &M::newXMLDtmPONavigation, &M::newXMLDtmProtocols, &M::newXMLDtmAuditTrail,
            &M::newXMLDtmDeviceStatus, &M::newXMLDtmOnlineCompare, &M::newXMLDtmDocumentation,
            &M::newXMLFDTUserInformation, &M::newIXMLFDTHartChannelParameter,
            &M::newIXMLFDTZelcomChannelParameter, &M::newXMLFDTOperationPhase,
            &M::newIXMLFDTFFChannelParameter, &M::newXMLBtmInit,
            &M::newIXMLFDTPBDPV1ChannelParameter, &M::newXMLDtmItemInfoList,
            &M::newXMLDtmItemSelection, &M::newXMLDtmItemList, &M::newXMLUserMessage));
    }
}

TEST(Factories, EachProtocolHasTemplatesForItsOwnMessages) {
    const auto manager = NewManager().As<IXMLManager2>();
    // Owner is deduced because the PROFIBUS factory belongs to IXMLManager2 and the others to
    // IXMLManager; a pointer to IXMLManager2 can call both.
    const auto of = [&]<class Owner, class Interface>(HRESULT (STDMETHODCALLTYPE Owner::*factory)(
                        CommunicationContent, Interface**)) {
        return ContentsWithTemplate([&](CommunicationContent content) {
            ComPtr<Interface> document;
            EXPECT_EQ((manager.get()->*factory)(content, document.put()), S_OK) << content;
            return document;
        });
    };
    const auto ofBlock = [&](VARIANT_BOOL loadtemplate) {
        return ContentsWithTemplate([&](CommunicationContent content) {
            return New<IXMLBTMCommunication>(manager.get(), &IXMLManager::newXMLBTMCommunication,
                                             loadtemplate, content);
        });
    };
    EXPECT_EQ(of(&IXMLManager::newXMLHartCommunication), Spans({{0, 10}}));
    // The gap between the spans is part of the check: content 6 must have no text here, though it
    // has one for HART.
    EXPECT_EQ(of(&IXMLManager::newXMLZelcomCommunication), Spans({{0, 5}, {7, 10}}));
    EXPECT_EQ(of(&IXMLManager::newXMLFFH1Communication),
              Spans({{0, 3}, {7, 27}, {31, 33}, {38, 43}, {45, 50}}));
    EXPECT_EQ(of(&IXMLManager2::newXMLPBDPV1Communication2), Spans({{0, 3}, {7, 11}, {51, 54}}));
    EXPECT_EQ(ofBlock(VARIANT_TRUE), (std::set{0, 1, 3, 7, 18, 21, 26}));
    // Without loadtemplate even the contents that have a template must start without a text.
    EXPECT_EQ(ofBlock(VARIANT_FALSE), std::set<int>());
}

}  // namespace
}  // namespace zel
