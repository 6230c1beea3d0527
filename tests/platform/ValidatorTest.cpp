/*
 * Checks documents, and edits to them, against XDR schemas held in a SchemaCache. The fixture's
 * Declare builds a new cache with a schema for the namespace "s" and a document tied to that
 * cache; Valid then loads a root element r into this document and tells whether the schema accepts
 * it. Declare must therefore come before Valid, and a schema added to the cache later counts from
 * the next load. The later tests open an Edit on the loaded document, change nodes, and either
 * keep the result, if it still fits, or let the end of the scope undo it.
 */
#include "Parser.h"
#include "Schema.h"
#include "Support.h"

namespace zel::xml {
namespace {

// The schema under test has the namespace "s"; the prefix o stands for the namespace "other".
class Validator : public testing::Test {
protected:
    // A failed ASSERT_TRUE returns from this helper alone, so the cache is left without the schema
    // and the calling test goes on. A text that loads but is no proper schema makes the cache
    // throw com::Error instead.
    void Add(const std::string& uri, const std::string& declarations) {
        const Document source = Document::New();
        ASSERT_TRUE(
            source.Load(R"(<Schema xmlns="urn:schemas-microsoft-com:xml-data" )"
                        R"(xmlns:dt="urn:schemas-microsoft-com:datatypes" xmlns:o="other">)" +
                        declarations + "</Schema>"));
        cache->Add(uri, source);
    }

    // Begins again with a root element r and the empty elements a, b and c.
    void Declare(const std::string& options, const std::string& content) {
        // The document shares this cache, so Add reaches it without a new document. Cache and
        // document are replaced together, and nothing of an earlier Declare remains.
        cache = std::make_shared<SchemaCache>();
        document = Document::New(cache);
        Add("s", "<ElementType name='r' " + options + ">" + content +
                     "</ElementType><ElementType name='a'/><ElementType name='b'/>"
                     "<ElementType name='c'/><AttributeType name='shared' dt:type='ui1'/>");
    }

    bool Valid(const std::string& attributes, const std::string& content = "") {
        // Documents call the namespace "other" p where schemas call it o, so a match has to go by
        // the URI. Each call replaces the tree, and nodes taken before belong to the old one.
        return document.Load("<r xmlns='s' xmlns:p='other' " + attributes + ">" + content + "</r>");
    }

    // One letter for each child element; a dot is text.
    bool ValidChildren(std::string_view letters) {
        // "a.b" becomes <a/>.<b/>, and an empty word an r without content.
        std::string content;
        for (const char c : letters) content += c == '.' ? "." : std::string{'<', c, '/', '>'};
        return Valid("", content);
    }

    std::shared_ptr<SchemaCache> cache;
    Document document;
};

TEST_F(Validator, MatchesContentModels) {
    const std::string ab = "<element type='a'/><element type='b'/>";
    const struct {
        // Both lists are split at spaces, and "-" stands for an r without children. Without
        // model='closed', declared elements may follow a finished sequence, as in "abca", but not
        // come before it, as in "cab", and an undeclared one is refused, as in "abz".
        std::string options, content, valid, invalid;
    } cases[] = {
        {"content='eltOnly' model='closed'", ab, "ab", "- a ba abb abc a.b"},
        {"order='one' model='closed'", ab, "a b", "- ab ."},
        {"content='eltOnly' order='many' model='closed'", ab, "- bba", "c ."},
        {"model='closed'", ab, "- .b.a.a", "c"},
        {"content='empty'", "", "-", "a ."},
        {"content='textOnly' model='closed'", "", "- .", "a"},
        {"order='seq'", ab, "ab abca", "a ac cab abz"},
        {"order='seq' model='closed'",
         "<element type='a' minOccurs='0' maxOccurs='*'/><element type='a'/>", "a aaa", "-"},
        {"order='one' model='closed'",
         "<group>" + ab + "</group><group><element type='a'/><element type='c'/></group>", "ab ac",
         "a abc"},
        {"order='seq' model='closed'",
         "<group minOccurs='0' maxOccurs='*'><group order='one'>" + ab +
             "</group><element type='c' minOccurs='0'/></group>",
         "- acbac bb", "c acc"},
    };
    // Some models cannot be matched by settling for the first part that fits. For a* followed by
    // a, "aaa" must leave its last a to the second part, and in a choice of ab or ac both branches
    // stay open after the a.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.options + row.content);
        Declare(row.options, row.content);
        for (const auto word : Split(row.valid, " ")) {
            EXPECT_TRUE(ValidChildren(word == "-" ? "" : word)) << word;
        }
        for (const auto word : Split(row.invalid, " ")) {
            EXPECT_FALSE(ValidChildren(word == "-" ? "" : word)) << word;
        }
    }
}

TEST_F(Validator, ChecksDataTypes) {
    const struct {
        // The type carries its own quotes because it is pasted behind dt:type= and may bring
        // further attributes, such as dt:maxLength. Values are split at '|', since spaces around
        // or within them are part of the test. Lengths count characters: "€€€" is nine bytes of
        // UTF-8 yet fits a maximum of 3.
        std::string type, valid, invalid;
        VARTYPE typed;
    } cases[] = {
        {"'boolean'", "0| 1 ", "-1|true", VT_BOOL},
        {"'i1'", "-128|+127", "128|1.0|+-1", VT_I1},
        {"'int'", "-2147483648", "2147483648|x", VT_I4},
        {"'ui2'", "65535", "65536|-1", VT_UI2},
        {"'ui8'", "18446744073709551615", "18446744073709551616", VT_UI8},
        {"'number'", "-1.5e400|.5|5.", "1e|.|1,5|inf", VT_BSTR},
        {"'r4'", "3e38", "4e38", VT_R4},
        {"'fixed.14.4'", "-99999999999999.9999|1", "100000000000000|0.00001|1e1", VT_CY},
        {"'char'", "€|😀", "ab", VT_I4},
        {"'enumeration' dt:values='x y'", "x| y", "X|x y", VT_BSTR},
        {"'uuid'", "036D1498-387b-11D4-86E1-00E0987270B9", "036D1498|{0}", VT_BSTR},
        {"'date'", "2004-02-29", "2003-02-29|2004-1-1|2004-01-01T00:00", VT_DATE},
        {"'dateTime'", "2004-01-01|2004-01-01T23:59:59.5", "2004-01-01T24:00|2004-01-01T10:00Z",
         VT_DATE},
        {"'time.tz'", "10:00Z|10:00:00-01:30", "10|10:00+1", VT_DATE},
        {"'bin.hex' dt:maxLength='2'", "0aFF", "0|0g|+1|000000", VT_ARRAY | VT_UI1},
        {"'bin.base64'", "AQID|AQ==", "AQI|A===|AQ!=", VT_ARRAY | VT_UI1},
        {"'string' dt:minLength='2' dt:maxLength='3'", "€€€|a ", "a|abcd", VT_BSTR},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type);
        Declare("", "<AttributeType name='v' dt:type=" + row.type + "/><attribute type='v'/>");
        for (const auto text : Split(row.valid, "|")) {
            ASSERT_TRUE(Valid("v='" + std::string(text) + "'")) << text;
            // The typed value has the variant type that belongs to the data type. A 'number' stays
            // a string, as -1.5e400 would not fit a double.
            EXPECT_EQ(document.Root().Attribute("v").TypedValue().vt, row.typed);
        }
        for (const auto text : Split(row.invalid, "|")) {
            EXPECT_FALSE(Valid("v='" + std::string(text) + "'")) << text;
            EXPECT_THAT(document.error().reason, HasSubstr("attribute 'v' of element 'r'"));
        }
    }
}

// What a reader takes is what the schema judged: a value without the white space around it,
// unless it is a string.
TEST_F(Validator, ATypedTextIsTheValueThatTheTypeJudged) {
    // The three attributes differ in type: h is bin.hex, e an enumeration, and s has no dt:type
    // and so counts as a string. Tab and line feed are written as character references, because a
    // parser turns literal ones in attributes into spaces.
    Declare("",
            "<AttributeType name='h' dt:type='bin.hex'/><attribute type='h'/>"
            "<AttributeType name='e' dt:type='enumeration' dt:values='busy'/>"
            "<attribute type='e'/><AttributeType name='s'/><attribute type='s'/>");
    ASSERT_TRUE(Valid("h=' 0a1b&#9;' e='&#10;busy ' s=' a '"));
    const Node root = document.Root();
    EXPECT_EQ(std::tuple(root.Attribute("h").TypedText(), root.Attribute("e").TypedText(),
                         root.Attribute("s").TypedText()),
              std::tuple("0a1b", "busy", " a "));

    // A document without a cache has no types to go by, so the spaces stay.
    const Document unchecked = Document::New();
    ASSERT_TRUE(unchecked.Load("<r h=' 0a1b '/>"));
    EXPECT_EQ(unchecked.Root().Attribute("h").TypedText(), " 0a1b ");
}

TEST_F(Validator, ATypedWriteConvertsOrIsRefused) {
    const struct {
        std::string type, initial;
        Variant value;
        // Without a text the write must be refused and the initial value stay. A conversion may
        // lose detail: 2.5 is written to a ui1 as 2, and the date 37987.5, noon on 2004-01-01,
        // loses its half day in a 'date'. The bytes of "Many" need two '=' to fill their last
        // group.
        std::optional<std::string> text;
    } cases[] = {
        {"boolean", "0", Variant(VT_BOOL, VARIANT_TRUE), "1"},
        {"ui1", "0", Variant(2.5), "2"},
        {"ui1", "0", Variant(256), {}},
        {"date", "2000-01-01", Variant::OfDate(37987.5), "2004-01-01"},
        {"dateTime", "2000-01-01T00:00:00", Variant("yesterday"), {}},
        {"bin.hex", "", Variant::OfBytes(Bytes{0x0A, 0xFF}), "0aff"},
        {"bin.hex", "", Variant(12), {}},
        {"bin.base64", "", Variant::OfBytes(Bytes{'M', 'a', 'n', 'y'}), "TWFueQ=="},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type);
        Declare("", "<AttributeType name='v'><datatype dt:type='" + row.type +
                        "'/></AttributeType><attribute type='v'/>");
        ASSERT_TRUE(Valid("v='" + row.initial + "'"));
        const Node attribute = document.Root().Attribute("v");
        EXPECT_EQ(attribute.SetTypedValue(row.value), row.text.has_value());
        EXPECT_EQ(attribute.Text(), row.text.value_or(row.initial));
        // Writing back the value just read must succeed and leave the text alone, so reading and
        // writing agree on each type.
        ASSERT_TRUE(attribute.SetTypedValue(attribute.TypedValue()));
        EXPECT_EQ(attribute.Text(), row.text.value_or(row.initial));
    }
}

TEST_F(Validator, HandlesRequiredFixedAndDefaultAttributes) {
    // What stands on the attribute reference overrides the AttributeType: d ends up optional with
    // the default y. A default together with required='yes', as for f, fixes the value. The local
    // type 'shared' hides the ui1 declared at the top of the schema.
    Declare("model='closed'",
            "<AttributeType name='shared' required='yes'/><attribute type='shared'/>"
            "<AttributeType name='f' default='1'/><attribute type='f' required='yes'/>"
            "<AttributeType name='d' required='yes' default='x'/>"
            "<attribute type='d' required='no' default='y'/>");
    EXPECT_FALSE(Valid("f='1'"));
    EXPECT_THAT(document.error().reason, HasSubstr("required attribute 'shared'"));
    EXPECT_FALSE(Valid("shared='' f='2'"));
    // The closed model refuses an undeclared attribute, whether it has no namespace or, as in the
    // next line, a foreign one.
    EXPECT_FALSE(Valid("shared='' f='1' more=''"));
    EXPECT_FALSE(Valid("shared='' f='1' p:more=''"));

    ASSERT_TRUE(Valid("shared='the local type hides ui1' f='1'"));
    // The default can be read as an attribute but is not rendered. Once it is set, it becomes part
    // of the text.
    EXPECT_EQ(document.Root().Attribute("d").Text(), "y");
    EXPECT_THAT(document.Xml(), Not(HasSubstr(" d=")));
    ASSERT_TRUE(document.Root().Attribute("d").SetText("z"));
    EXPECT_THAT(document.Xml(), HasSubstr(R"( d="z")"));
}

TEST_F(Validator, AnotherSchemaCountsOnceTheCacheHoldsIt) {
    // The cache has no schema for "other" yet, so the references to o:n and o:e ask for names
    // whose types are unknown.
    Declare("order='seq'", "<attribute type='o:n'/><element type='o:e'/>");
    EXPECT_TRUE(Valid("p:n='x' p:extra=''", "<p:e>x</p:e><p:undeclared/>"));
    // This e is in the namespace "s" and does not stand in for o:e. The two lines after it show
    // that the names and types of "s" are checked all along.
    EXPECT_FALSE(Valid("", "<e/>"));
    EXPECT_FALSE(Valid("shared='256'", "<p:e/>"));
    EXPECT_FALSE(Valid("undeclared=''", "<p:e/>"));

    // From here on the same document is judged by both schemas: n becomes required and must be an
    // i4, and undeclared names of "other" are refused where they passed before.
    Add("other",
        "<AttributeType name='n' dt:type='i4' required='yes'/>"
        "<ElementType name='e' dt:type='i4'/>");
    EXPECT_TRUE(Valid("xmlns:q='other' q:n='1'", "<q:e>1</q:e>"));
    EXPECT_FALSE(Valid("", "<p:e>1</p:e>"));
    EXPECT_FALSE(Valid("p:n='x'", "<p:e>1</p:e>"));
    EXPECT_FALSE(Valid("p:n='1' p:extra=''", "<p:e>1</p:e>"));
    EXPECT_FALSE(Valid("p:n='1'", "<p:e>1</p:e><p:undeclared/>"));
    EXPECT_FALSE(document.Load("<free>\n  <e xmlns='other'>x</e></free>"));
    EXPECT_EQ(document.error().code, ParseError::kInvalid);
    EXPECT_EQ(document.error().line, 2U);
    EXPECT_EQ(document.error().column, 3U);
}

TEST_F(Validator, AnElementOfASchemaNamespaceThatTheCacheLacksIsRefused) {
    Declare("", "<element type='a'/>");
    Add("x-schema:Known.xml", "<ElementType name='k'/>");
    // A missing schema matters for elements. A declaration of its namespace, or an attribute in
    // it, is let through.
    EXPECT_TRUE(Valid("xmlns:u='x-schema:Typo.xml' u:free=''", "<k xmlns='x-schema:Known.xml'/>"));
    for (const char* child : {"<a xmlns='x-schema:Typo.xml'/>", "<u:a xmlns:u='x-schema:'/>"}) {
        EXPECT_FALSE(Valid("", child)) << child;
        EXPECT_EQ(document.error().code, ParseError::kInvalid);
        EXPECT_THAT(document.error().reason, HasSubstr("namespace 'x-schema:")) << child;
    }
    // The namespace is looked up as a whole: the schema "s" does not serve "x-schema:s". A
    // document without a cache, as in the next line, has nothing to look up and loads.
    EXPECT_FALSE(document.Load("<r xmlns='x-schema:s'/>"));
    EXPECT_TRUE(Document::New().Load("<r xmlns='x-schema:Typo.xml'/>"));
}

TEST_F(Validator, IdsAreUniqueAndReferencesFindThem) {
    Declare("",
            "<AttributeType name='id' dt:type='id'/><attribute type='id'/>"
            "<AttributeType name='to' dt:type='idrefs'/><attribute type='to'/>");
    // The reference to y comes before the element that has this id, so references can be judged
    // only after the whole text has been seen. An idrefs value is a list, and each of its names
    // must be found.
    EXPECT_TRUE(Valid("id='x' to='x y'", "<r id='y'/>"));
    EXPECT_FALSE(Valid("id='x'", "<r id='x'/>"));
    EXPECT_FALSE(Valid("id='x' to='x y'"));
}

TEST_F(Validator, RefusesFaultySchemasAndIgnoresWhatIsForeign) {
    for (const char* content :
         {"<elephant/>", "<element/>", "<element type='x:a'/>", "<element type='a' maxOccurs='2'/>",
          "<element type='a' colour='red'/>", "<datatype dt:type='i3'/>", "<group order='any'/>",
          "<AttributeType name='v'/><AttributeType name='v'/>"}) {
        // These contents are all well-formed XML, so the refusal comes from reading them as a
        // schema, and the exception passes through Declare. Unknown names from another namespace
        // are ignored, as the schema below shows.
        EXPECT_THROW(Declare("", content), com::Error) << content;
    }
    Declare("o:colour='red'", "<description>text</description><o:elephant/>");
    EXPECT_TRUE(Valid(""));
}

// An edit keeps what fits and leaves no trace of what does not.
TEST_F(Validator, AnEditIsKeptOnlyIfItFits) {
    Declare("content='eltOnly' order='seq' model='closed'",
            "<AttributeType name='n' dt:type='ui1' required='yes'/><attribute type='n'/>"
            "<element type='a'/><element type='b' minOccurs='0' maxOccurs='*'/>");
    ASSERT_TRUE(Valid("n='1'", "<a/><b/>"));
    const std::string before = document.Xml();
    // A load makes a new tree.
    Node root;
    // The namespace is given because the content model looks for "s" elements; without it, b would
    // not be the declared b.
    const auto child = [&](std::string_view name) { return Node::NewElement(name, "s"); };
    const struct {
        const char* change;
        // The edits reach root by reference, so they act on the node that the loop assigns for
        // each row.
        std::function<void()> edit;
        bool fits;
    } cases[] = {
        {"a value of its type", [&] { root.Add("n", "2"); }, true},
        {"a value of another type", [&] { root.Add("n", "256"); }, false},
        {"an undeclared attribute", [&] { root.Add("m", "1"); }, false},
        {"no required attribute", [&] { root.RemoveAttribute("n"); }, false},
        {"one more b", [&] { root.Append(child("b")); }, true},
        {"an a at the end", [&] { root.Append(child("a")); }, false},
        {"a b before a", [&] { root.InsertBefore(child("b"), root.firstChild()); }, false},
        {"no a", [&] { root.RemoveChild(root.firstChild()); }, false},
        {"text", [&] { (void)root.Append(child("b")).SetText("t"); }, true},
        {"text in r", [&] { (void)root.SetText("t"); }, false},
        {"an undeclared element", [&] { root.Append(child("c")).Append(child("x")); }, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.change);
        root = document.Root();
        {
            // The inner scope ends the edit before the text is compared. Keep returns the fault,
            // if there is one, and a refused edit is undone at the closing brace.
            Edit edit(document);
            row.edit();
            EXPECT_EQ(!edit.Keep().has_value(), row.fits);
        }
        if (row.fits) {
            EXPECT_NE(document.Xml(), before);
            // A kept change stays in the tree, so the next row needs a fresh load. A refused one
            // needs none: the comparison below shows that the undo restored the text.
            ASSERT_TRUE(Valid("n='1'", "<a/><b/>"));
        }
        EXPECT_EQ(document.Xml(), before);
    }
}

// For what a loaded text left out: only what the declaration allows there is made.
TEST_F(Validator, MakesAnAttributeOrAChildWhereTheDeclarationAllowsIt) {
    Declare("content='eltOnly' order='seq' model='closed'",
            "<attribute type='o:n'/><attribute type='shared'/><element type='a'/>"
            "<element type='b' minOccurs='0'/><element type='c'/>");
    Add("other", "<AttributeType name='n'/>");
    ASSERT_TRUE(document.Load("<r xmlns='s'><a/><c/></r>"));
    Node root = document.Root();
    // These four are refused in turn: a name that is not declared, shared under a prefix it does
    // not have, a second a where one is allowed, and a b from another namespace. The text
    // afterwards shows that no trace is left, not even a declaration of q.
    EXPECT_FALSE(root.DeclaredAttribute("undeclared"));
    EXPECT_FALSE(root.DeclaredAttribute("q:shared"));
    EXPECT_FALSE(root.InsertDeclared("a"));
    EXPECT_FALSE(root.InsertDeclared("q:b"));
    EXPECT_EQ(document.Xml(), "<r xmlns=\"s\"><a/><c/></r>");
    {
        Edit edit(document);
        EXPECT_TRUE(root.DeclaredAttribute("shared").SetText("1"));
        // The document has no prefix q, so the attribute takes the namespace "other" from the
        // schema, and the declaration xmlns:q is written along with it.
        EXPECT_TRUE(root.DeclaredAttribute("q:n").SetText("x"));
        // The sequence decides the place: b goes between a and c. A second b would exceed its
        // maximum of one.
        EXPECT_EQ(root.InsertDeclared("b").name(), "b");
        EXPECT_FALSE(root.InsertDeclared("b"));
        EXPECT_EQ(edit.Keep(), std::nullopt);
    }
    EXPECT_EQ(document.Xml(),
              "<r xmlns=\"s\" xmlns:q=\"other\" shared=\"1\" q:n=\"x\"><a/><b/><c/></r>");

    // Nor twice under two prefixes of one namespace.
    ASSERT_TRUE(document.Load("<r xmlns='s' xmlns:p='other' p:n='x'><a/><c/></r>"));
    // The element already has n of "other" as p:n, and a second prefix would make it a duplicate.
    // Asking for p:n itself finds the one that is there.
    EXPECT_FALSE(document.Root().DeclaredAttribute("q:n"));
    ASSERT_TRUE(document.Load("<r xmlns='s' xmlns:p='other' xmlns:q='other' p:n='x'><a/><c/></r>"));
    EXPECT_FALSE(document.Root().DeclaredAttribute("q:n"));
    EXPECT_TRUE(document.Root().DeclaredAttribute("p:n"));

    // Without a declaration, a name whose prefix means something.
    ASSERT_TRUE(document.Load("<free xmlns:p='x'><a/></free>"));
    EXPECT_FALSE(document.Root().DeclaredAttribute("q:n"));
    EXPECT_TRUE(document.Root().DeclaredAttribute("p:n"));
    // With no content model to give a place, the new child goes to the end, after a.
    EXPECT_EQ(document.Root().InsertDeclared("p:z").previousSibling().name(), "a");
}

TEST_F(Validator, AnEditIsUndoneWhenItEndsUnkept) {
    Declare("", "");
    ASSERT_TRUE(Valid("shared='1'", "<a>t</a><!--c--><b/>"));
    const std::string before = document.Xml();
    const Node root = document.Root();
    const Node a = root.firstChild();
    // What an edit of another document keeps stays.
    const Document other = Document::New();
    ASSERT_TRUE(other.Load("<o/>"));
    try {
        Edit outer(document);
        root.Add("shared", "2");
        root.RemoveAttribute("shared");
        root.RemoveChild(root.lastChild());
        {
            Edit inner(document);
            (void)a.SetText("u");
            root.InsertBefore(Node::NewElement("c", "s"), a);
            // The element b was removed above, so the last child is now the comment, and it moves
            // into a.
            a.Append(root.lastChild());
            // Keeping an inner edit hands its changes to the outer one. They are still undone when
            // the exception ends the outer edit unkept.
            EXPECT_EQ(inner.Keep(), std::nullopt);
        }
        {
            Edit another(other);
            other.Root().Add("kept", "");
            EXPECT_EQ(another.Keep(), std::nullopt);
        }
        EXPECT_NE(document.Xml(), before);
        throw std::runtime_error("a failure after the inner edit");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(document.Xml(), before);
    // The undo puts the same nodes back, so a handle taken before the edit still finds its parent.
    EXPECT_EQ(a.parent(), root);
    EXPECT_EQ(other.Xml(), R"(<o kept=""/>)");
    // Undoing is no change of its own: a later edit starts afresh.
    Edit edit(document);
    root.Append(Node::NewElement("c", "s"));
    EXPECT_EQ(edit.Keep(), std::nullopt);
    EXPECT_EQ(document.Root().lastChild().name(), "c");
}

// State beside a tree is undone with it, in the reverse order of all changes.
TEST_F(Validator, WhatAnEditUndoesBesideTheTreeGoesBackInTurn) {
    Declare("", "");
    ASSERT_TRUE(Valid("", ""));
    std::string seen;
    const auto step = [&](const char* name) {
        seen += std::string("+") + name;
        // The callback takes name by value but seen by reference, so seen has to outlive the
        // edits.
        Edit::OnUndo([&seen, name] { seen += std::string("-") + name; });
    };
    step("outside");  // no edit is open
    {
        Edit outer(document);
        step("a");
        {
            Edit inner(document);
            document.Root().Add("shared", "1");
            step("b");
            EXPECT_EQ(inner.Keep(), std::nullopt);
        }
        {
            Edit unkept(document);
            step("c");
        }
        step("d");
    }
    // With no edit open, "outside" is not kept for an undo. c goes back as soon as its own edit
    // ends; d, b and a follow when the outer one does, b among them although the inner edit was
    // kept.
    EXPECT_EQ(seen, "+outside+a+b+c-c+d-d-b-a");
    EXPECT_EQ(document.Root().Attribute("shared"), Node());
    seen.clear();
    {
        Edit kept(document);
        step("e");
        EXPECT_EQ(kept.Keep(), std::nullopt);
    }
    // Once the outermost edit is kept, its undo steps are dropped without being run.
    EXPECT_EQ(seen, "+e");
}

// A tree that changes other than through an edit of its own document says so until it is loaded
// or checked whole; an edit of its own, and the undoing of one, do not count.
TEST_F(Validator, ATreeKnowsWhetherItChangedOutsideItsOwnEdits) {
    Declare("", "");
    ASSERT_TRUE(Valid("", "<a/>"));
    const Document other = Document::New();
    ASSERT_TRUE(other.Load("<o><m/></o>"));
    EXPECT_FALSE(document.ChangedOutside());
    {
        Edit own(document);
        document.Root().Add("shared", "1");
    }
    {
        Edit own(document);
        document.Root().RemoveChildren();
        EXPECT_EQ(own.Keep(), std::nullopt);
    }
    EXPECT_FALSE(document.ChangedOutside());

    // A node that another document's edit takes away.
    {
        Edit theirs(document);
        // Appending m takes it out of the other document, which has no edit open, so the change
        // counts as an outside one there but not here.
        document.Root().Append(other.Root().firstChild());
        theirs.KeepAsIs();
    }
    EXPECT_FALSE(document.ChangedOutside());
    EXPECT_TRUE(other.ChangedOutside());
    // Clears the mark without a load.
    other.CheckedWhole();
    EXPECT_FALSE(other.ChangedOutside());

    // A change with no edit open, then a load that is undone and one that stays.
    (void)document.Root().firstChild().SetText("t");
    EXPECT_TRUE(document.ChangedOutside());
    {
        Edit load(document);
        ASSERT_TRUE(document.Load("<b/>"));
        // The load clears the mark, but as the edit ends unkept, the old tree comes back together
        // with its mark.
        EXPECT_FALSE(document.ChangedOutside());
    }
    EXPECT_TRUE(document.ChangedOutside());
    ASSERT_TRUE(document.Load("<b/>"));
    EXPECT_FALSE(document.ChangedOutside());
}

TEST_F(Validator, AnEditIsRefusedWhatAReaderCouldNotTake) {
    Declare("", "");
    ASSERT_TRUE(Valid(""));
    Node deepest = document.Root();
    {
        Edit edit(document);
        // The root is level 1, so the loop adds kMaxDepth - 1 elements and the tree ends exactly
        // at the limit. One more is refused below.
        for (std::size_t depth = 1; depth < kMaxDepth; ++depth) {
            deepest = deepest.Append(Node::NewElement("a", "s"));
        }
        EXPECT_EQ(edit.Keep(), std::nullopt);
    }
    const auto refused = [&](const std::function<void()>& change) {
        // A refused change is undone on return, but an accepted one stays in the document. The
        // attribute shared that is added to the deepest element below therefore counts in the
        // later sums.
        Edit edit(document);
        change();
        return edit.Keep().has_value();
    };
    EXPECT_TRUE(refused([&] { deepest.Append(Node::NewElement("a", "s")); }));
    EXPECT_FALSE(refused([&] { deepest.Add("shared", "1"); }));
    EXPECT_TRUE(refused([&] { deepest.Add("o", std::string(kMaxValueLength + 1, 'x')); }));
    EXPECT_TRUE(refused([&] {
        for (int n = 0; n < kMaxAttributes; ++n) deepest.Add("o" + std::to_string(n), "");
    }));
    // What the root gains counts for every element below it: the deepest one has one attribute of
    // its own, and the root two declarations.
    const auto crowdRoot = [&](int count) {
        return refused([&] {
            for (int n = 0; n < count; ++n) {
                document.Root().Add("xmlns:d" + std::to_string(n), "u");
            }
        });
    };
    // With the declarations xmlns and xmlns:p and the attribute shared, three are taken already.
    // Adding kMaxAttributes - 2 goes one over the limit, while kMaxAttributes - 3 meets it
    // exactly.
    EXPECT_TRUE(crowdRoot(kMaxAttributes - 2));
    EXPECT_FALSE(crowdRoot(kMaxAttributes - 3));
    // The tree now stands at the limits for depth and attributes, and its text must load again:
    // what an edit may keep, the reader has to take.
    EXPECT_TRUE(Document(document).Load(document.Xml()));
}

}  // namespace
}  // namespace zel::xml
