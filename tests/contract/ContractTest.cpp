#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>

#include "Contract.h"
#include "PeerTexts.h"

namespace zel::contract {
namespace {

constexpr int kSteps = 40;
constexpr int kStepsAfterAPeer = 8;

// The end of a long run, which the two tests share: with ZEL_CONTRACT_SECONDS set, each goes on
// with new seeds for half of that time.
std::chrono::steady_clock::time_point End() {
    const char* const seconds = std::getenv("ZEL_CONTRACT_SECONDS");
    return std::chrono::steady_clock::now() +
           std::chrono::milliseconds(seconds ? std::atoi(seconds) * 500 : 0);
}

// The documents, by the start of their names, and the classes of findings, where a document
// answers otherwise than a fresh one that loads its text because callers rely on what it does;
// each with the reason. Their findings are shown, but do not fail the test unless
// ZEL_CONTRACT_ALL is set.
struct Known {
    std::string_view document;
    std::string_view kind;
    std::string_view reason;
};
constexpr Known kKnown[] = {
    {"DeviceParameters", "get",
     "each load adds its parameters and commands to those of the loads before, and a text "
     "without a bus keeps the bus, so that a description may come in several files"},
    {"DtmProtocols", "get",
     "GetNProtocols counts the protocols given as categories, not those given as texts, which a "
     "fresh document reads as categories"},
};

bool IsKnown(const std::string& finding) {
    if (std::getenv("ZEL_CONTRACT_ALL")) return false;
    const std::size_t end = finding.find("] ");
    if (finding.front() != '[' || end == std::string::npos) return false;
    const std::string_view kind(finding.data() + 1, end - 1);
    const std::string_view document(finding.data() + end + 2, finding.size() - end - 2);
    return std::ranges::any_of(kKnown, [&](const Known& known) {
        return known.kind == kind && document.starts_with(known.document);
    });
}

// The shortest finding of each kind: on one document, by one call, with one outcome.
class Findings {
public:
    void Add(const std::string& finding, const std::string& how) {
        if (finding.empty()) return;
        const std::size_t call = finding.find_first_of("( ", finding.find("::"));
        const std::size_t what =
            std::min(finding.find("\n  succeeded"), finding.find("\n  failed"));
        const std::size_t kind =
            std::min(finding.find_first_of("(:\n", what + 3), finding.find(" reads ", what));
        std::string& shortest = shortest_[finding.substr(0, call) +
                                          (what < kind ? finding.substr(what, kind - what) : "")];
        if (shortest.empty() || finding.size() + how.size() < shortest.size()) {
            shortest = how + '\n' + finding;
        }
    }

    // Fails the test with each, or says that there were none. One that callers rely on is only
    // shown.
    void Tell(const std::string& what) const {
        std::size_t known = 0;
        for (const auto& [kind, finding] : shortest_) {
            const std::string shown = finding.substr(finding.find('\n') + 1);
            if (IsKnown(shown)) {
                std::cout << "known: " << finding << '\n';
                ++known;
            } else {
                ADD_FAILURE() << finding;
            }
        }
        if (known == shortest_.size() && std::getenv("ZEL_CONTRACT_SECONDS")) {
            std::cout << what << ", no findings";
            if (known > 0) std::cout << " but " << known << " that callers rely on";
            std::cout << '\n';
        }
    }

private:
    std::map<std::string, std::string> shortest_;
};

// What a document writes anew may be added or changed, but only the attribute named.
TEST(Contract, AnAttributeWrittenAnewMayComeOrChangeAndNothingElse) {
    const PeerTexts peers;
    const std::vector<std::string> anew = {"FDT/DtmInfo/VersionInformation@vendor"};
    const auto text = [](const std::string& identity) {
        return R"(<FDT xmlns="x-schema:DTMInformationSchema.xml")"
               R"( xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><DtmInfo>)"
               R"(<FDTVersion major="1" minor="2"/><fdt:VersionInformation )" +
               identity + "/><DtmDeviceTypes/></DtmInfo></FDT>";
    };
    const std::string read = peers.Essence(text(R"(name="x")"), anew);
    EXPECT_EQ(peers.Essence(text(R"(name="x" vendor="")"), anew), read);
    EXPECT_EQ(peers.Essence(text(R"(name="x" vendor="v")"), anew), read);
    EXPECT_NE(peers.Essence(text(R"(name="y")"), anew), read);
    EXPECT_NE(peers.Essence(text(R"(name="x" version="1")"), anew), read);
}

// A short run: one seed for every document.
TEST(Contract, EveryEditKeepsTheDocumentLoadableOrChangesNothing) {
    const auto end = End();
    const ComPtr<IXMLManager> manager = NewManager();
    ASSERT_FALSE(Subjects().empty());
    Findings findings;
    std::uint64_t runs = 0;
    for (std::uint64_t seed = 1;; ++seed) {
        for (const Subject& subject : Subjects()) {
            findings.Add(Drive(subject, manager, seed, kSteps), "seed " + std::to_string(seed));
            ++runs;
        }
        if (std::chrono::steady_clock::now() >= end) break;
    }
    findings.Tell(std::to_string(runs) + " runs of " + std::to_string(kSteps) + " calls on " +
                  std::to_string(Subjects().size()) + " kinds of document");
}

// The schema of the texts that peers write for a subject.
std::string SchemaOf(const Subject& subject, const ComPtr<IXMLManager>& manager) {
    if (!subject.schema.empty()) return subject.schema;
    Bstr text;
    subject.make(manager)->GetXML(text.put());
    std::smatch match;
    const std::string rendered = text ? text.text() : "";
    static const std::regex root(R"re(<FDT [^>]*xmlns="x-schema:([^"]+)")re");
    return std::regex_search(rendered, match, root) ? match[1].str() : "";
}

// A short run: a few texts for every document, each followed by a few calls.
TEST(Contract, EveryTextOfAPeerIsTakenWholeOrRefusedWithAReason) {
    const auto end = End();
    const ComPtr<IXMLManager> manager = NewManager();
    const PeerTexts peers;
    std::vector<std::string> schemas;
    // A document whose texts no schema describes, as navigation, has no texts of peers here.
    for (const Subject& subject : Subjects()) schemas.push_back(SchemaOf(subject, manager));
    Findings findings;
    std::uint64_t texts = 0;
    for (std::uint64_t seed = 1;; ++seed) {
        for (std::size_t i = 0; i < Subjects().size(); ++i) {
            if (schemas[i].empty()) continue;
            std::mt19937_64 random(seed * 7919 + i);
            std::string described;
            // Every third text is one that no schema validates.
            const auto text = peers.Make(schemas[i], random, described, seed % 3 == 0);
            ASSERT_TRUE(text) << Subjects()[i].name << ": no text of " << schemas[i];
            findings.Add(DriveLoaded(Subjects()[i], manager, peers, *text, seed, kStepsAfterAPeer),
                         "seed " + std::to_string(seed) + ", a text with " + described);
            ++texts;
        }
        if (seed >= 3 && std::chrono::steady_clock::now() >= end) break;
    }
    findings.Tell(std::to_string(texts) + " texts of peers, each followed by " +
                  std::to_string(kStepsAfterAPeer) + " calls");
}

}  // namespace
}  // namespace zel::contract
