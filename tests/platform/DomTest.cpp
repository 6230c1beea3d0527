#include <atomic>
#include <stdexcept>
#include <thread>

#include "Dom.h"
#include "Handover.h"
#include "Process.h"
#include "Support.h"

namespace zel::xml {
namespace {

Document Parsed(const std::string& text) {
    const Document document = Document::New();
    EXPECT_TRUE(document.Load(text)) << document.error().reason;
    return document;
}

std::string Ids(const std::vector<Node>& elements) {
    std::string ids;
    for (const Node& element : elements) ids += element.Attribute("id").Text();
    return ids;
}

TEST(Dom, FindsPathsAtAnyDepthWithPrefixesAsWritten) {
    const Document document = Parsed(R"(
        <a id="0" xmlns:p="u" xmlns:q="u">
          <b id="1"><p:c id="2"/><q:c id="3"/><ab id="4"><p:c id="5"/></ab></b>
          <a id="6"><b id="7"><p:c id="8"/></b></a>
        </a>)");
    EXPECT_EQ(Ids(document.ElementsByTagName("a")), "06");
    EXPECT_EQ(Ids(document.ElementsByTagName("p:c")), "258");
    EXPECT_EQ(Ids(document.ElementsByTagName("b/p:c")), "28");
    EXPECT_EQ(Ids(document.Root().ElementsByTagName("a/b")), "7");
    // Several paths in one walk, in document order; an element that ends two counts once.
    EXPECT_EQ(Ids(document.ElementsByTagNames({"a/b", "ab/p:c", "p:c"})), "12578");
    EXPECT_EQ(Ids({document.ElementByTagName("p:c", 1)}), "5");
    EXPECT_FALSE(document.ElementByTagName("p:c", 3));
    for (const char* path : {"c", "A", "", "b/", "/a"}) {
        EXPECT_EQ(Ids(document.ElementsByTagName(path)), "") << path;
    }
    EXPECT_EQ(Ids(document.SelectNodes("a/b/p:c")), "2");
    EXPECT_FALSE(document.SelectSingleNode("b"));
}

TEST(Dom, RendersWhatItReadWithoutTheLayout) {
    EXPECT_EQ(
        Parsed("<?xml version='1.0' encoding='UTF-16'?>\n<!DOCTYPE a [<!--d-->]><!--c-->\n"
               "<a x='&amp;&#228;'>\n <b> t &lt; </b> <![CDATA[<]]><?p q?><?i?></a>")
            .Xml(),
        R"(<?xml version="1.0"?><!--c--><a x="&amp;ä"><b> t &lt; </b><![CDATA[<]]><?p q?><?i?></a>)");
    // A text without a declaration is read quickly; an instruction reads alike either way.
    EXPECT_EQ(Parsed("<a><?i?><?j  ?><?k  l ?></a>").Xml(), "<a><?i?><?j?><?k l ?></a>");
}

TEST(Dom, AnyValueComesBackUnchangedOrIsRefused) {
    const Document document = Parsed("<a/>");
    document.Root().Add("v", kAwkward);
    ASSERT_TRUE(document.Root().SetText(kAwkward));
    EXPECT_THAT(document.Xml(), HasSubstr(kAwkwardInXml));
    const Node again = Parsed(document.Xml()).Root();
    EXPECT_EQ(again.Attribute("v").Text(), kAwkward);
    EXPECT_EQ(again.Text(), kAwkward);

    for (const Value& bad : {Value("\x01"), Value(std::string(1, '\0')), Value("\xED\xA0\x80"),
                             Value("\xEF\xBF\xBF"), Value(Variant(VT_NULL, 0))}) {
        EXPECT_FALSE(again.Attribute("v").SetText(bad));
        EXPECT_THROW(again.Add("w", bad), com::Error);
    }
    EXPECT_EQ(again.Xml(), document.Xml());
}

TEST(Dom, NewElementsDeclareOnlyWhatTheirPlaceDoesNot) {
    const Document document = Parsed(R"(<a xmlns="u" xmlns:p="v"/>)");
    for (const auto& [name, uri] :
         {std::pair("same", "u"), {"other", "w"}, {"none", ""}, {"p:x", ""}, {"q:y", "w"}}) {
        document.Root().Append(Node::NewElement(name, uri));
    }
    EXPECT_EQ(document.Xml(), R"(<a xmlns="u" xmlns:p="v"><same/><other xmlns="w"/>)"
                              R"(<none xmlns=""/><p:x/><q:y xmlns:q="w"/></a>)");
}

TEST(Dom, ANodeKeepsItsNamespacesAndOutlivesItsDocument) {
    Node node;
    {
        const Document source = Parsed(
            R"(<a xmlns="u" xmlns:p="v" xmlns:q="w" xmlns:r="x"><p:b q:c="1"><d/></p:b></a>)");
        node = source.Root().firstChild();
        ASSERT_TRUE(source.Load("<other/>"));
    }
    // The declarations come first, as they do once the text is loaded again.
    EXPECT_EQ(node.Xml(), R"(<p:b xmlns:p="v" xmlns:q="w" xmlns="u" q:c="1"><d/></p:b>)");
    EXPECT_EQ(Parsed(node.Xml()).Root().Xml(), node.Xml());

    const Node below = node.firstChild();
    const Document target = Parsed(R"(<t xmlns:p="v" xmlns:q="else"/>)");
    target.Root().Append(std::exchange(node, Node()));
    EXPECT_EQ(target.Root().firstChild().firstChild(), below);
    EXPECT_EQ(target.Xml(), R"(<t xmlns:p="v" xmlns:q="else">)"
                            R"(<p:b xmlns:q="w" xmlns="u" q:c="1"><d/></p:b></t>)");
    target.Root().RemoveChildren();
    EXPECT_EQ(below.NamespaceUri(), "u");
    EXPECT_EQ(below.parent().Attribute("q:c").NamespaceUri(), "w");

    EXPECT_EQ(Parsed("<a xmlns:xmlp='u'><xmlp:b/></a>").Root().firstChild().Xml(),
              R"(<xmlp:b xmlns:xmlp="u"/>)");
}

TEST(Dom, FindsTheNamespacesInUseAsEachElementReadsItsOwn) {
    const Document document = Parsed(R"(
        <a xmlns:p="u1"><p:b/><c xmlns:p="u2"><p:b/></c><p:b/>
          <s xmlns:p="v1"><p:x/></s><s xmlns:p="v2"><p:x/></s><s xmlns:p="v3"><p:x/></s>
          <s xmlns:p="v4"><p:x/></s><s xmlns:p="v5"><p:x/></s><p:b/>
          <d xmlns="u3"><e/><f xmlns=""><g/></f><p:b><e/></p:b></d><xml:h/></a>)");
    std::vector<std::string> expected;
    for (const Node& element : document.ElementsByTagName("*")) {
        if (std::ranges::count(expected, element.NamespaceUri()) == 0) {
            expected.emplace_back(element.NamespaceUri());
        }
    }
    ASSERT_EQ(expected, std::vector<std::string>({"", "u1", "u2", "v1", "v2", "v3", "v4", "v5",
                                                  "u3", "http://www.w3.org/XML/1998/namespace"}));
    EXPECT_EQ(document.NamespacesInUse(), expected);
    EXPECT_EQ(document.Root().lastChild().previousSibling().NamespacesInUse(),
              std::vector<std::string>({"u3", "", "u1"}));
}

// Nodes that an edit removes go, however long a document is edited, unless they are held.
TEST(Dom, AMillionEditsLeaveTheHeapAsItWas) {
    const Document document = Parsed("<list><item/></list>");
    const Node list = document.Root();
    Node held;
    const auto edit = [&](int i) {
        const Node item = list.Append(Node::NewElement("item"));
        item.Add("id", i).Add("note", "a value too long to be kept in place");
        if (!item.SetText("text " + std::to_string(i))) throw std::logic_error("not written");
        list.Add("count", i).Add("passing", i).RemoveAttribute("passing");
        held = list.firstChild();
        list.RemoveChild(held);
        if (held.parent() || held.name() != "item") throw std::logic_error("removed node lost");
    };
    for (int i = 0; i < 1000; ++i) edit(i);
    const std::size_t settled = HeapInUse();
    for (int i = 1000; i < 1000000; ++i) edit(i);
    EXPECT_EQ(list.Xml(), R"(<list count="999999"><item id="999999" note="a value too long to be )"
                          R"(kept in place">text 999999</item></list>)");
    EXPECT_LE(HeapInUse(), settled + 64 * 1024);
}

// A tree of some hundred nodes, so that a few documents fill blocks of the pool.
Document Sizeable(int number) {
    std::string text = "<list id='" + std::to_string(number) + "'>";
    for (int i = 0; i < 40; ++i) text += "<item id='" + std::to_string(i) + "'>a text</item>";
    return Parsed(text + "</list>");
}

// A frame hands documents between its threads, and a DTM may release one from a worker.
TEST(Dom, NodesMayBeReleasedOnAnyThreadWhileTheirMakerGoesOn) {
    constexpr int kDocuments = 3000;
    Handover<Document> handover;
    std::thread releaser([&] {
        int expected = 0;
        while (auto document = handover.Take()) {
            EXPECT_EQ(document->Root().Attribute("id").Text(), std::to_string(expected++));
            // Some are changed here before they go, so that one tree holds nodes of both threads.
            if (expected % 2 == 0) document->Root().firstChild().Append(Node::NewElement("x"));
        }
        EXPECT_EQ(expected, kDocuments);
    });
    // The maker makes, edits and drops documents of its own all the while.
    for (int i = 0; i < kDocuments; ++i) {
        const Document own = Sizeable(i);
        own.Root().RemoveChild(own.Root().firstChild());
        handover.Put(Sizeable(i));
    }
    handover.Close();
    releaser.join();
}

TEST(Dom, NodesOutliveTheThreadThatMadeThem) {
    std::vector<Document> documents;
    std::thread([&] {
        for (int i = 0; i < 2000; ++i) documents.push_back(Sizeable(i));
    }).join();
    // A node kept from one of them, and the documents released by two threads at once.
    const Node kept = documents[1000].Root().lastChild();
    std::atomic<int> waiting = 2;
    const auto release = [&](std::size_t first) {
        for (--waiting; waiting > 0;) std::this_thread::yield();
        for (std::size_t i = first; i < documents.size(); i += 2) documents[i] = Document();
    };
    std::thread other(release, 1);
    release(0);
    other.join();
    EXPECT_EQ(kept.Xml(), R"(<item id="39">a text</item>)");
    EXPECT_EQ(kept.parent().Attribute("id").Text(), "1000");
}

TEST(Dom, RefusesEditsThatWouldBreakTheTree) {
    const Document document = Parsed("<a><b><c/></b></a>");
    const Node b = document.Root().firstChild();
    EXPECT_THROW(b.firstChild().Append(b), com::Error);
    EXPECT_THROW(b.Append(b), com::Error);
    EXPECT_THROW(document.Append(b), com::Error);
    EXPECT_THROW(b.Append(Node::NewAttribute("x")), com::Error);
    EXPECT_THROW(b.Append(Node()), com::Error);
    EXPECT_THROW(document.RemoveChild(b), com::Error);
    EXPECT_EQ(document.Xml(), "<a><b><c/></b></a>");
}

// A tree that a caller nests far deeper than a text may is rendered, copied and freed all the same.
TEST(Dom, ATreeDeeperThanAStackCouldFollowRendersCopiesAndGoes) {
    constexpr std::size_t kDepth = 1'000'000;
    const Document document = Parsed("<r/>");
    // Built from the leaf up, which takes no walk up the tree for each element.
    Node top = Node::NewElement("a");
    top.Add("x", "1");
    for (std::size_t level = 1; level < kDepth; ++level) {
        top = Node::NewElement("a").Append(top).parent();
    }
    document.Root().Append(top);
    const std::string text = document.Xml();
    // <r>, and <a> and </a> for each but the deepest, which is <a x="1"/>.
    EXPECT_EQ(text.size(), 7 + (kDepth - 1) * 7 + 10);
    EXPECT_TRUE(text.starts_with("<r><a><a>"));
    EXPECT_EQ(text.substr(3 + (kDepth - 2) * 3, 21), R"(<a><a x="1"/></a></a>)");
    EXPECT_EQ(top.Clone().Xml(), text.substr(3, text.size() - 7));
}

}  // namespace
}  // namespace zel::xml
