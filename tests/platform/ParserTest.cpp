/*
 * Feeds texts and files to the XML reader and checks the tree that results, the reason and place
 * of a fault, and the limits on depth and attributes. The tests go through Document, whose error()
 * tells of the latest load, except for one that calls the reading functions directly on a raw
 * DocumentData to hold the quick path against the one through libxml2. Repeat and Numbered build
 * the long inputs.
 */
#include <algorithm>

#include "Dom.h"
#include "Parser.h"
#include "Support.h"

namespace zel::xml {
namespace {

std::string Repeat(std::string_view text, int count) {
    std::string result;
    while (count-- > 0) result += text;
    return result;
}

// The text once for each number, which takes the place of its '#'.
std::string Numbered(std::string_view text, int count) {
    // Counts down and replaces the first '#': " a#=''" with a count of 3 gives " a2='' a1=''
    // a0=''". A text without '#' would make replace throw std::out_of_range.
    std::string result;
    while (count-- > 0) {
        result += std::string(text).replace(text.find('#'), 1, std::to_string(count));
    }
    return result;
}

TEST(Parser, RefusesBadTextsQuietlyAndWithAReason) {
    const TemporaryDirectory directory;
    // The cases below name this file as an external entity or subset. Each expects a fault that
    // names e, which shows that the declaration in the file is not taken in.
    std::string secret = directory.Write("secret", "<!ENTITY e 'secret'>");
    std::ranges::replace(secret, '\\', '/');  // A backslash is no part of a URI.
    const std::pair<std::string, const char*> cases[] = {
        {"", "empty"},
        {"<a>", "a"},
        {"<a/><b/>", "Extra content"},
        {"<p:a/>", "prefix p"},
        {"<a xmlns:p='u' xmlns:q='u' p:x='1' q:x='2'/>", "redefined"},
        {std::string("<a/>\0<b/>", 9), "character"},
        {"<a>\xED\xA0\x80</a>", "character"},
        {"<a>&#1;</a>", "value 1"},
        {"<a>&e;</a>", "'e'"},
        {"<!DOCTYPE a [<!ENTITY e 'x'><!ENTITY f '&e;&e;'>]><a>&f;</a>", "entity 'e'"},
        {"<!DOCTYPE a [<!ENTITY e SYSTEM '" + secret + "'>]><a>&e;</a>", "entity 'e'"},
        {"<!DOCTYPE a [<!ENTITY % e SYSTEM '" + secret + "'>%e;]><a/>", "entity 'e'"},
        {"<!DOCTYPE a SYSTEM '" + secret + "'><a>&e;</a>", "'e'"},
        {"<!DOCTYPE a SYSTEM '" + secret + "'><a x='&e;'/>", "'e'"},
        {"<!DOCTYPE a [<!ATTLIST a x (y|z) 'y'>]><a/>", "default"},
        {Repeat("<a>", 100000) + Repeat("</a>", 100000), "nested too deeply"},
        {"<!DOCTYPE a [<!ENTITY lt 'x'>]><a/>", "entity 'lt'"},
        // The time for each of these would grow with the square of its length.
        {"<a><!--" + Repeat("a--", 1000000) + "--></a>", "hyphen"},
        {"<a" + Numbered(" a#='>'", 100000) + "/>", "too many attributes"},
        {Repeat("<a" + Numbered(" xmlns:a#='u'", 400) + '>', 3), "too many attributes"},
        {"<!DOCTYPE a [<!ATTLIST a x (y" + Numbered("|y#", 2000) + ") #IMPLIED>]><a/>", "too many"},
    };
    // libxml2 prints its errors to stderr by default, so the output is caught across all cases and
    // must turn out empty.
    testing::internal::CaptureStderr();
    for (const auto& [text, reason] : cases) {
        const Document document = Document::New();
        // Gives the document a tree that the failed load must leave as it was.
        ASSERT_TRUE(document.Load("<earlier/>"));
        EXPECT_FALSE(document.Load(text)) << text.substr(0, 80);
        EXPECT_THAT(document.error().reason, HasSubstr(reason)) << text.substr(0, 80);
        EXPECT_EQ(document.Xml(), "<earlier/>");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Parser, KeepsAttributesAndDeclarationsInTheOrderWritten) {
    const Document document = Document::New();
    // Mixes declarations with attributes, both kinds of quotes, and line breaks and tabs as
    // separators, so that an order kept for each kind apart would show.
    ASSERT_TRUE(document.Load("<a\n b = '1' xmlns:p=\"u\" p:c='x=\"y\" z' xmlns='v'\tp:d='2'/>"));
    std::vector<std::string> names;
    for (const Node& attribute : document.Root().Attributes()) names.emplace_back(attribute.name());
    EXPECT_THAT(names, testing::ElementsAre("b", "xmlns:p", "p:c", "xmlns", "p:d"));
    EXPECT_EQ(document.Root().Xml(),
              R"(<a b="1" xmlns:p="u" p:c="x=&quot;y&quot; z" xmlns="v" p:d="2"/>)");
}

TEST(Parser, CountsNothingButAttributesAgainstTheirLimit) {
    const std::string signs(5000, '=');
    // With 999 attributes an element is still allowed. Two of them in a row, and 5000 equals signs
    // each in a value, text, comment, instruction and CDATA section, must not add up to a refusal.
    const std::string element = "<b" + Numbered(" a#=''", 999) + "/>";
    EXPECT_TRUE(Document::New().Load("<a x='" + signs + "'>" + signs + "<!--" + signs + "--><?p " +
                                     signs + "?><![CDATA[" + signs + "]]>" + element + element +
                                     "</a>"));
}

// A tree as text, with the offsets of its elements, or the fault.
std::string Reading(const std::string& text, bool thoroughly) {
    // The tree is rendered even after a fault, so two readings are equal only if what was built up
    // to the fault is equal too.
    auto* document = new DocumentData(nullptr);
    std::vector<std::uint32_t> offsets;
    const auto fault =
        thoroughly ? ParseThoroughly(text, *document, offsets) : Parse(text, *document, offsets);
    std::string reading;
    Render(*document, reading);
    Delete(document);
    for (const std::uint32_t offset : offsets) reading += ' ' + std::to_string(offset);
    return fault ? reading + " fault at " + std::to_string(fault->offset) + ": " + fault->reason
                 : reading;
}

// Plain texts skip libxml2, but not its rules: each text is read both ways, to the same result.
TEST(Parser, ReadsPlainTextsQuicklyAsLibxml2Would) {
    // The flag says whether ReadQuickly takes the text itself. False does not mean faulty: a text
    // with a DOCTYPE is sound but left to the thorough reader. The last two rows set the depth it
    // takes: 200 nested elements, not 201.
    const std::pair<std::string, bool> cases[] = {
        {"<?xml version=\"1.0\"?>\n<a x='1' y=\"2\"/>", true},
        {"<?xml version='1.0' encoding='utf-8' standalone='no' ?><a/>", true},
        {"<!-- c --><?p data ?><a:b xmlns:a='u' a:c='' xml:lang='de'>t<!---->"
         "<![CDATA[<x>]]><?q?></a:b>\n<!--end-->",
         true},
        {"<a>\r\n x&lt;&gt;&amp;&apos;&quot;&#65;&#x20AC;&#x1F600;\r y\t</a>", true},
        {"<a x='\r\n&#13;&#10;\t\ty&#9;' y='&amp;'>\n  <b/>  \n</a >", true},
        {"<a xmlns='u'><b xmlns=''/><c xmlns:p='v' p:x='1' x='2'/></a>", true},
        {"<a>]]&gt;]]</a>", true},
        {"<?xml version='1.1'?><a/>", false},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a/>", false},
        {"<?xml  version='1.0'?><a/>", true},
        {" <?xml version='1.0'?><a/>", false},
        {"\xEF\xBB\xBF<a/>", false},
        {"<!DOCTYPE a><a/>", false},
        {"<a>]]></a>", false},
        {"<a x='<'/>", false},
        {"<a x='1' x='2'/>", false},
        {"<a xmlns:p='u' xmlns:q='u' p:x='1' q:x='2'/>", false},
        {"<p:a/>", false},
        {"<a p:x='1'/>", false},
        {"<a xmlns:p=''/>", false},
        {"<a xmlns:xml='u'/>", false},
        {"<a xmlns:p='http://www.w3.org/XML/1998/namespace'/>", false},
        {"<a:b:c/>", false},
        {"<a x='1'y='2'/>", false},
        {"<a>&e;</a>", false},
        {"<a>&#0;</a>", false},
        {"<a>&#xD800;</a>", false},
        {"<a><!-- -- --></a>", false},
        {"<a><!-- ---></a>", false},
        {"<a><?xml-p?></a>", false},
        {"<a><?p:q?></a>", false},
        {"<a><![CDATA[]]></a>", false},
        {"<a></b>", false},
        {"<a>", false},
        {"<a/><b/>", false},
        {"<a/>x", false},
        {"<ä/>", false},
        {Repeat("<a>", 200) + Repeat("</a>", 200), true},
        {Repeat("<a>", 201) + Repeat("</a>", 201), false},
    };
    for (const auto& [text, quick] : cases) {
        // A fresh tree for each text, since a reader that gives up may have begun to fill it. It
        // is deleted whether or not the reading succeeded.
        auto* document = new DocumentData(nullptr);
        std::vector<std::uint32_t> offsets;
        EXPECT_EQ(ReadQuickly(text, *document, offsets), quick) << text;
        Delete(document);
        EXPECT_EQ(Reading(text, false), Reading(text, true)) << text;
    }
}

TEST(Parser, SaysWhereTheFaultIsInCharacters) {
    const Document document = Document::New();
    ASSERT_FALSE(document.Load("<a>\r\n<ä x=1/>\r\n</a>"));
    // Lines and columns count from 1, the position from 0, and all count characters. The fault is
    // at the unquoted 1: five characters of the first line, then five of "<ä x=" give position 10
    // and column 6. Counted in bytes, ä would add one to each.
    EXPECT_EQ(document.error().line, 2U);
    EXPECT_EQ(document.error().column, 6U);
    EXPECT_EQ(document.error().position, 10U);
    EXPECT_EQ(document.error().sourceText, "<ä x=1/>");

    ASSERT_FALSE(document.Load("<a>" + Repeat("<b/>\n", 50000) + "<c x=1/></a>"));
    EXPECT_EQ(document.error().line, 50001U);

    // The space makes this namespace a poor URI, which must not fail the load. The success also
    // clears the error left by the load before.
    ASSERT_TRUE(document.Load("<a xmlns='x-schema:my file.xml'/>"));
    EXPECT_EQ(document.error().code, S_OK);
}

TEST(Parser, ReadsFilesInAnyUsualEncoding) {
    const TemporaryDirectory directory;
    const Document document = Document::New();
    // UTF-8 without and with a byte order mark, windows-1252, where the euro sign is the byte 80,
    // and UTF-16LE. The last holds zero bytes, so its length is given: a mark of 2 bytes and 8
    // characters of 2.
    for (const std::string& bytes :
         {std::string("<a>€</a>"), std::string("\xEF\xBB\xBF<a>€</a>"),
          std::string("<?xml version='1.0' encoding='windows-1252'?><a>\x80</a>"),
          std::string("\xFF\xFE<\0a\0>\0\xAC\x20<\0/\0a\0>\0", 18)}) {
        directory.Write("Sub\\File.xml", bytes);
        // Asks for the file in another case than it was written in, as Windows file names allow.
        ASSERT_TRUE(document.LoadFile(directory.path() + "\\sub\\FILE.xml"));
        EXPECT_EQ(document.Root().Text(), "€");
    }
    // A directory exists but cannot be read as a file, so the error is about reading and not about
    // the text.
    EXPECT_FALSE(document.LoadFile(directory.path()));
    EXPECT_EQ(document.error().code, ParseError::kUnreadable);
}

}  // namespace
}  // namespace zel::xml
