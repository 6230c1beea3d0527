// Documents find their names by the prefixes that their templates write, so each refuses a text
// that writes one of those namespaces with another prefix, at the load and with the name that
// differs.
#include <functional>
#include <regex>
#include <set>
#include <tuple>
#include <type_traits>
#include <vector>

#include "Support.h"

namespace zel {
namespace {

using Make = std::function<ComPtr<IXMLInfo>()>;

// A kind of document: how to make one, and texts of its own to rename.
struct Kind {
    std::string name;
    Make make;
    std::vector<std::string> texts;
    // Whether `make` gives a document that holds the first text, which a refusal leaves there.
    bool holdsText = true;
};

template <class... Parameters, class... Arguments>
Make Maker(const ComPtr<IXMLManager>& manager,
           HRESULT (STDMETHODCALLTYPE IXMLManager::*factory)(Parameters...),
           Arguments... arguments) {
    using Made = std::remove_pointer_t<std::remove_pointer_t<
        std::tuple_element_t<sizeof...(Parameters) - 1, std::tuple<Parameters...>>>>;
    return [=] { return New<Made>(manager, factory, arguments...).template As<IXMLInfo>(); };
}

// A kind whose factory loads its template.
Kind Templated(std::string name, const Make& make) {
    SCOPED_TRACE(name);
    return {std::move(name), make, {XmlOf(make())}};
}

// Each content of a protocol that has a template, and a document of a content without one, which
// must refuse the texts of all of them.
template <class Owner, class Interface>
std::vector<Kind> MessageKinds(const std::string& name, const ComPtr<Owner>& manager,
                               HRESULT (STDMETHODCALLTYPE Owner::*factory)(CommunicationContent,
                                                                           Interface**)) {
    std::vector<Kind> kinds;
    Kind blank = {name + " without a template", {}, {}, false};
    for (int number = 0; number <= WriteResponse; ++number) {
        const Make make = [=] {
            ComPtr<Interface> document;
            com::ThrowIfFailed(
                (manager.get()->*factory)(CommunicationContent(number), document.put()));
            return document.template As<IXMLInfo>();
        };
        Bstr text;
        if (make()->GetXML(text.put()) == S_OK) {
            kinds.push_back({name + " " + std::to_string(number), make, {text.text()}});
            blank.texts.push_back(text.text());
        } else if (!blank.make) {
            blank.make = make;
        }
    }
    kinds.push_back(std::move(blank));
    return kinds;
}

// The text with one of its namespaces written with the prefix p9: for each prefix that the text
// binds and uses, and for the default namespace where the text declares only one.
std::vector<std::string> Renamings(const std::string& text) {
    std::set<std::string> prefixes;
    int defaults = 0;
    const std::regex binding(R"(xmlns(:([A-Za-z0-9]+))?=")");
    for (auto at = std::sregex_iterator(text.begin(), text.end(), binding);
         at != std::sregex_iterator(); ++at) {
        if ((*at)[2].matched) {
            prefixes.insert((*at)[2].str());
        } else {
            ++defaults;
        }
    }
    std::vector<std::string> renamed;
    for (const std::string& prefix : prefixes) {
        const std::regex uses("([<\\s/])" + prefix + ":");
        // A text that binds a prefix but writes no name with it has nothing to read by it.
        if (!std::regex_search(text, uses)) continue;
        const std::regex bound("xmlns:" + prefix + "=");
        renamed.push_back(
            std::regex_replace(std::regex_replace(text, uses, "$1p9:"), bound, "xmlns:p9="));
    }
    if (defaults == 1) {
        const std::string named = std::regex_replace(
            text, std::regex("<(/?)([A-Za-z][A-Za-z0-9]*)([\\s/>])"), "<$1p9:$2$3");
        renamed.push_back(std::regex_replace(named, std::regex("xmlns=\""), "xmlns:p9=\""));
    }
    return renamed;
}

TEST(Prefixes, EveryKindRefusesItsNamespacesUnderOtherPrefixesWithTheReason) {
    const auto manager = NewManager();
    using M = IXMLManager;
    std::vector<Kind> kinds = {
        Templated("information", Maker(manager, &M::newXMLDtmInformation)),
        Templated("parameter", Maker(manager, &M::newXMLDtmParameter)),
        Templated("functions", Maker(manager, &M::newXMLDtmFunctions)),
        Templated("function call", Maker(manager, &M::newXMLDtmFunctionCall)),
        Templated("init", Maker(manager, &M::newXMLDtmInit)),
        Templated("protocols", Maker(manager, &M::newXMLDtmProtocols)),
        Templated("audit trail", Maker(manager, &M::newXMLDtmAuditTrail)),
        Templated("device status", Maker(manager, &M::newXMLDtmDeviceStatus)),
        Templated("online compare", Maker(manager, &M::newXMLDtmOnlineCompare)),
        Templated("user information", Maker(manager, &M::newXMLFDTUserInformation)),
        Templated("HART channel", Maker(manager, &M::newIXMLFDTHartChannelParameter)),
        Templated("Zelcom channel", Maker(manager, &M::newIXMLFDTZelcomChannelParameter)),
        Templated("FF channel", Maker(manager, &M::newIXMLFDTFFChannelParameter)),
        Templated("PROFIBUS channel", Maker(manager, &M::newIXMLFDTPBDPV1ChannelParameter)),
        Templated("operation phase", Maker(manager, &M::newXMLFDTOperationPhase)),
        Templated("BTM init", Maker(manager, &M::newXMLBtmInit)),
        Templated("item info list", Maker(manager, &M::newXMLDtmItemInfoList)),
        Templated("item selection", Maker(manager, &M::newXMLDtmItemSelection)),
        Templated("item list", Maker(manager, &M::newXMLDtmItemList)),
        Templated("user message", Maker(manager, &M::newXMLUserMessage)),
        {"documentation",
         Maker(manager, &M::newXMLDtmDocumentation),
         {std::string(kDocumentationText)},
         false},
    };
    for (const BusCategory bus : {bcHart, bcZelCOM, bcFFH1}) {
        kinds.push_back(Templated("topology " + std::to_string(bus),
                                  Maker(manager, &M::newXMLDtmTopology, bus)));
    }
    for (auto&& more : {
             MessageKinds("HART", manager, &M::newXMLHartCommunication),
             MessageKinds("Zelcom", manager, &M::newXMLZelcomCommunication),
             MessageKinds("FF H1", manager, &M::newXMLFFH1Communication),
             MessageKinds("PROFIBUS", manager.As<IXMLManager2>(),
                          &IXMLManager2::newXMLPBDPV1Communication2),
         }) {
        kinds.insert(kinds.end(), more.begin(), more.end());
    }
    Kind block = {"BTM without a template",
                  Maker(manager, &M::newXMLBTMCommunication, VARIANT_FALSE, ConnectRequest),
                  {},
                  false};
    for (const CommunicationContent content :
         {ConnectRequest, ConnectResponse, DisconnectResponse, CommError, FmsStandardResponse,
          FmsServiceError, FmsReadResponse}) {
        kinds.push_back(
            Templated("BTM " + std::to_string(content),
                      Maker(manager, &M::newXMLBTMCommunication, VARIANT_TRUE, content)));
        block.texts.push_back(kinds.back().texts.front());
    }
    kinds.push_back(std::move(block));

    for (const Kind& kind : kinds) {
        for (const std::string& text : kind.texts) {
            SCOPED_TRACE(kind.name);
            EXPECT_EQ(Load(kind.make(), text).code, S_OK) << text;
            for (const std::string& renamed : Renamings(text)) {
                const auto document = kind.make();
                const Outcome outcome = Load(document, renamed);
                const std::string reason = ErrorOf(document);
                EXPECT_TRUE(outcome.code == E_FAIL && outcome.result != VARIANT_TRUE &&
                            reason.find("writes p9:") != reason.npos)
                    << outcome << " for " << renamed << '\n'
                    << reason;
                if (kind.holdsText) {
                    EXPECT_EQ(XmlOf(document), text);
                }
            }
        }
    }
}

}  // namespace
}  // namespace zel
