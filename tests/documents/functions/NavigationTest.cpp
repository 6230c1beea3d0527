/*
 * Checks the navigation document through its COM interface. Each test starts from a fresh
 * document, adds items with Set, and compares the rendered XML with the expected text. The DOM
 * handed out earlier, the rendering and a reload all have to agree.
 */
#include "Content.h"
#include "DomInterfaces.h"

namespace zel {
namespace {

class Navigation : public testing::Test {
protected:
    ComPtr<IXMLDtmPONavigation> document =
        New<IXMLDtmPONavigation>(&IXMLManager::newXMLDtmPONavigation);
};

TEST_F(Navigation, AppendsItemsToTheLiveDom) {
    ComPtr<IDispatch> dom;
    // The DOM is taken before the items are added, so the later comparison fails if Set writes to
    // a copy.
    ASSERT_EQ(document->get_DOM(dom.put()), S_OK);
    EXPECT_EQ(document->Set(Bstr(kAwkward), "Setup"_b, "Some.Control.1"_b, iconModem, 56), S_OK);
    // Null strings become empty attributes, and an icon outside the enumeration is written as its
    // number, 99.
    EXPECT_EQ(document->Set(nullptr, nullptr, nullptr, static_cast<NavigationIcon>(99), -1), S_OK);

    EXPECT_EQ(ContentOf(document),
              R"(<Navigation><Item name=")" + std::string(kAwkwardInXml) +
                  R"(" group="Setup" ocx="Some.Control.1" icon="12" functionId="56"/>)"
                  R"(<Item name="" group="" ocx="" icon="99" functionId="-1"/></Navigation>)");
    Bstr live;
    ASSERT_EQ(dom.As<IXMLDOMDocument>()->get_xml(live.put()), S_OK);
    EXPECT_EQ(live.text(), XmlOf(document));
    EXPECT_TRUE(Loads(document, live.text()));
}

TEST_F(Navigation, AnItemIsInNoNamespaceAndARefusedOneLeavesNothing) {
    ASSERT_TRUE(Loads(document, R"(<FDT xmlns="n"><Navigation/></FDT>)"));
    // The bad text is the second argument, so an item half filled with the name must not stay
    // behind.
    EXPECT_EQ(document->Set("a"_b, Bstr(kUnwritable), "c"_b, iconEmpty, 1), E_FAIL);
    EXPECT_EQ(XmlOf(document), R"(<FDT xmlns="n"><Navigation/></FDT>)");
    EXPECT_EQ(document->Set("a"_b, "b"_b, "c"_b, iconEmpty, 1), S_OK);
    EXPECT_THAT(
        XmlOf(document),
        HasSubstr(R"(<Item xmlns="" name="a" group="b" ocx="c" icon="0" functionId="1"/>)"));
}

TEST_F(Navigation, FailsWithoutANavigationElement) {
    ASSERT_TRUE(Loads(document, "<FDT/>"));
    EXPECT_EQ(document->Set("a"_b, "b"_b, "c"_b, iconEmpty, 1), E_FAIL);
    EXPECT_EQ(XmlOf(document), "<FDT/>");
}

}  // namespace
}  // namespace zel
