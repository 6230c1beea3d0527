#include <thread>

#include "DomFace.h"
#include "Support.h"

namespace zel::xml {
namespace {

class DomFace : public testing::Test {
protected:
    DomFace() {
        EXPECT_TRUE(document.Load(R"(<a xmlns:p="u" x="1"><p:b/><!--c--></a>)"));
        face->get_documentElement(root.put());
    }

    static std::string NameOf(const ComPtr<IXMLDOMNode>& node) {
        Bstr name;
        node->get_nodeName(name.put());
        return name.text();
    }

    Document document = Document::New();
    ComPtr<IXMLDOMDocument> face = FaceOf(document).As<IXMLDOMDocument>();
    ComPtr<IXMLDOMElement> root;
};

TEST_F(DomFace, NavigatesTheLiveTree) {
    ComPtr<IXMLDOMNodeList> children;
    ComPtr<IXMLDOMNode> node;
    ComPtr<IXMLDOMNode> other;
    ASSERT_EQ(root->get_childNodes(children.put()), S_OK);
    document.Root().Append(Node::NewElement("d"));
    LONG length = 0;
    children->get_length(&length);
    EXPECT_EQ(length, 3);
    ASSERT_EQ(children->get_item(2, node.put()), S_OK);
    EXPECT_EQ(NameOf(node), "d");
    EXPECT_EQ(node->get_nextSibling(other.put()), S_FALSE);
    ASSERT_EQ(node->get_previousSibling(other.put()), S_OK);
    EXPECT_EQ(NameOf(other), "#comment");
    EXPECT_FALSE(other.As<IXMLDOMElement>());
    EXPECT_EQ(children->get_item(3, node.put()), S_FALSE);

    Bstr text;
    root->get_firstChild(node.put());
    node->get_xml(text.put());
    EXPECT_EQ(text.text(), R"(<p:b xmlns:p="u"/>)");
    EXPECT_EQ(node->get_xml(nullptr), E_POINTER);
}

// A list made on one thread sees what another thread changed, once the tree has come back.
TEST_F(DomFace, AListSeesChangesMadeOnAnotherThread) {
    ComPtr<IXMLDOMNodeList> children;
    ASSERT_EQ(root->get_childNodes(children.put()), S_OK);
    std::thread([&] { document.Root().Append(Node::NewElement("d")); }).join();
    LONG length = 0;
    children->get_length(&length);
    EXPECT_EQ(length, 3);
    std::thread([&] { document.Root().RemoveChildren(); }).join();
    std::thread([&] { children->get_length(&length); }).join();
    EXPECT_EQ(length, 0);
}

TEST_F(DomFace, EditsTheLiveTree) {
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    ComPtr<IXMLDOMNode> node;
    root->get_attributes(attributes.put());
    ASSERT_EQ(attributes->getNamedItem("x"_b, node.put()), S_OK);
    EXPECT_EQ(node->put_nodeValue(Variant(2)), S_OK);
    EXPECT_EQ(root->setAttribute("y"_b, Variant("<")), S_OK);
    EXPECT_EQ(root->setAttribute("no name"_b, Variant("")), E_INVALIDARG);
    Variant value;
    EXPECT_EQ(root->getAttribute("z"_b, value.put()), S_FALSE);
    EXPECT_EQ(value.vt, VT_NULL);

    ComPtr<IXMLDOMNode> made;
    ASSERT_EQ(face->createNode(Variant(1), "n"_b, "v"_b, made.put()), S_OK);
    root->get_firstChild(node.put());
    EXPECT_EQ(root->replaceChild(made.get(), node.get(), nullptr), S_OK);
    EXPECT_EQ(root->removeChild(node.get(), nullptr), E_INVALIDARG);
    EXPECT_EQ(root->insertBefore(node.get(), Variant(made.get()), nullptr), S_OK);
    EXPECT_EQ(document.Xml(), R"(<a xmlns:p="u" x="2" y="&lt;"><p:b/><n xmlns="v"/><!--c--></a>)");
}

}  // namespace
}  // namespace zel::xml
