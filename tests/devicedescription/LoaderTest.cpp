/*
 * Checks what loading a device description reads, what it refuses and what a failed load leaves
 * behind. The tests build a text, pass it to Load or Loads, and then read the bus, the lists or
 * the error from the document. The second fixture adds a temporary directory of schema files and
 * points the settings at it before a test body runs, so that references in the text can give a
 * parameter its storage type. Successful loads add to the same document, so the checks either
 * expect the earlier entries too, look at the end of the list, or start with a new document.
 */
#include "Description.h"
#include "Registry.h"

namespace zel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Loader : public DescriptionTest {
protected:
    BusCategory Bus() const { return Get(document, &IXMLDeviceParameters::get_BusCategory); }

    template <class Interface>
    static std::vector<std::string> Names(const std::vector<ComPtr<Interface>>& objects) {
        std::vector<std::string> names;
        for (const auto& each : objects) names.push_back(Get(each, &Interface::get_name));
        return names;
    }
};

TEST_F(Loader, StartsEmptyAndIgnoresAForeignText) {
    // Until a description has loaded, there is no text to hand out.
    EXPECT_EQ(RefusalOf(document), Refusal(E_FAIL, ""));
    EXPECT_EQ(Load(document, "<broken"), kFailed);
    EXPECT_EQ(RefusalOf(document), Refusal(E_FAIL, ""));
    // Well-formed XML with another root loads and is handed back as text, but neither its bus
    // attribute nor its DevParams list has any effect.
    const std::string text = R"(<a bus="HART"><DevParams><p/></DevParams></a>)";
    ASSERT_TRUE(Loads(document, text));
    EXPECT_EQ(XmlOf(document), text);
    EXPECT_EQ(Bus(), bcUnknown);
    EXPECT_THAT(Parameters(), IsEmpty());
    EXPECT_THAT(Commands(), IsEmpty());
}

TEST_F(Loader, ReadsEveryListInOrderAndAppendsOnASecondLoad) {
    // One load gives six parameters: "a", "a", a nameless one for the loose word "text", "b", a
    // nameless one for the nested description, and "c" from that description's own list. XML
    // comments and the white space around the command "y" give no entry, and the list under Other
    // is not read. The wrapper shows that the description need not be the document element.
    const std::string text = "<wrapper>" + Text("", R"(
        <DevCommands><c name="x"/><!-- no -->text</DevCommands>
        <DevParams><p name="a"/><!-- no --><q name="a"/></DevParams>
        <DevCommands>
          <c name="y"/>
        </DevCommands>
        <DevParams>text<p name="b"/><ZelFDTDTMDeviceParameters>
          <DevParams><p name="c"/></DevParams></ZelFDTDTMDeviceParameters></DevParams>
        <Other><DevParams><p name="no"/></DevParams></Other>)") +
                             "</wrapper>";
    ASSERT_TRUE(Loads(document, text));
    // Holding this reference keeps the object alive, so its address cannot be reused and the
    // pointer comparison at the end really shows that the second load kept the object.
    const auto first = Parameters().front();
    ASSERT_TRUE(Loads(document, text));
    // A description inside a list is an entry of it, and its own lists follow.
    EXPECT_THAT(Names(Parameters()),
                ElementsAre("a", "a", "", "b", "", "c", "a", "a", "", "b", "", "c"));
    EXPECT_THAT(Names(Commands()), ElementsAre("x", "", "y", "x", "", "y"));
    EXPECT_EQ(Parameters().front().get(), first.get());
}

TEST_F(Loader, TheRootChoosesBusAndDialect) {
    // The rows run in order on one document, and a root without a bus attribute keeps the bus of
    // the row before: the empty row after 'FF H1' still expects bcFFH1. Names are matched by case,
    // so 'hart' gives bcZelCOM, as does an empty bus. An explicit devparschemanew decides the
    // dialect whatever the bus is: 'no' selects the new one, '0' and '' the classic one. Without
    // it, the two FF buses select the new dialect.
    const struct {
        const char* attributes;
        BusCategory bus;
        const char* dialect;
    } loads[] = {
        {"", bcUnknown, "classic"},
        {"bus='HART'", bcHart, "classic"},
        {"bus='hart'", bcZelCOM, "classic"},
        {"bus='Profibus DPV1'", bcPBDPV1, "classic"},
        {"devparschemanew='no'", bcPBDPV1, "new"},
        {"bus='FF H1'", bcFFH1, "new"},
        {"", bcFFH1, "new"},
        {"devparschemanew='0'", bcFFH1, "classic"},
        {"devparschemanew=''", bcFFH1, "classic"},
        {"bus='FF HSE'", bcFFHSE, "new"},
        {"bus=''", bcZelCOM, "classic"},
    };
    for (const auto& [attributes, bus, dialect] : loads) {
        SCOPED_TRACE(attributes);
        // The parameter carries the default value under both attribute names, so the value that
        // comes back tells which dialect read it.
        ASSERT_TRUE(Loads(document, Text(attributes, R"(<DevParams>
            <p defaultvalue="classic" defvalue="new"/></DevParams>)")));
        EXPECT_EQ(Bus(), bus);
        // Parameters of earlier rows stay in the list, so this row's own is the last.
        EXPECT_EQ(Get(Parameters().back(), &IXMLDevParam::get_defaultvalue), dialect);
    }
}

TEST_F(Loader, SaysWhyATextDoesNotParse) {
    EXPECT_EQ(Load(document, Text("bus='HART'", "\n<DevParams><p></DevParams>")), kFailed);
    // The trailing space keeps the number from matching 20 or 21.
    EXPECT_THAT(ErrorOf(document), HasSubstr("Line #: 2 "));
    EXPECT_EQ(Bus(), bcUnknown);
}

TEST_F(Loader, NeedsTheRegistryManagerEvenWithoutSchemas) {
    const std::string key = "HKCR\\ZelFDTCOM212.RegistryManager\\CLSID";
    // Read before the key is deleted; value() throws if there is none, and then nothing has been
    // changed yet.
    const std::string clsid = registry::GetValue(key, "").value();
    registry::DeleteKey(key);
    // These two checks are EXPECTs because a failing ASSERT would leave the test before the key is
    // written back.
    EXPECT_EQ(Load(document, Text("bus='HART'", "<DevParams><p/></DevParams>")), kFailed);
    EXPECT_THAT(ErrorOf(document), HasSubstr("registry manager cannot be created"));
    registry::SetValue(key, "", clsid);
    EXPECT_EQ(Bus(), bcUnknown);
    EXPECT_THAT(Parameters(), IsEmpty());
}

class TypeDeclarations : public Loader {
protected:
    TypeDeclarations() {
        // Also the elements and attributes of the texts below, which stand in its namespace.
        WriteSchema("schemas\\own.xml", R"(
            <ElementType name="level"><AttributeType name="level" dt:type="float"/></ElementType>
            <AttributeType name="level" dt:type="int"/>
            <AttributeType name="count" dt:type="ui1" dt:values="ignored"/>
            <AttributeType name="bus"/><AttributeType name="name"/>
            <AttributeType name="required"/><AttributeType name="type"/>
            <ElementType name="ZelFDTDTMDeviceParameters"/><ElementType name="DevParams"/>
            <ElementType name="DevCommands"/><ElementType name="p"/><ElementType name="c"/>
            <ElementType name="a"/>)");
        // The two dots inside this file name are no step to a parent folder, so the file has to
        // load, unlike the paths that the last test has refused.
        WriteSchema("schemas\\more\\a..b.xml", R"(
            <AttributeType name="mode" dt:type="enumeration" dt:values="on off"/>
            <AttributeType name="bare" dt:type="enumeration"/>)");
        settings.SetSchemaDirectory(directory.path() + "\\schemas");
    }

    std::string WriteSchema(const std::string& file, const std::string& content) const {
        return directory.Write(file, R"(<Schema xmlns="urn:schemas-microsoft-com:xml-data"
            xmlns:dt="urn:schemas-microsoft-com:datatypes">)" +
                                         content + "</Schema>");
    }

    // One parameter with these children, between two others.
    static std::string Declaring(
        const std::string& children,
        const std::string& attributes = R"(xmlns:m="x-schema:more/a..b.xml")") {
        // The bus selects the new dialect, in which child elements declare a parameter's type. The
        // default namespace has these elements checked against own.xml, so an element used here
        // must be declared there. Passing other attributes replaces the binding of the prefix m.
        return Text(R"(bus="FF H1" xmlns="x-schema:own.xml" )" + attributes,
                    "<DevCommands><c/></DevCommands><DevParams><p name='before'/><p name='p'>" +
                        children + "</p><p/></DevParams>");
    }

    // Gives storage and enumeration values joined by a slash: "float/" is a type without values,
    // "/" no type at all. A text from Declaring ends with one further parameter, so the one with
    // children is second from the end, however many loads came before. With fewer than two
    // parameters the index wraps around and at() throws.
    std::string LastType() const {
        const auto parameters = Parameters();
        const auto parameter = parameters.at(parameters.size() - 2);
        return Get(parameter, &IXMLDevParam::get_storage) + '/' +
               Get(parameter, &IXMLDevParam::get_enumvalues);
    }

    TemporaryDirectory directory;
    Settings settings;
};

TEST_F(TypeDeclarations, GiveStorageAndValues) {
    const auto refer = [](const std::string& to) {
        return "<a required='yes' type='" + to + "'/>";
    };
    // An inline type of string gives way to a reference that finds a type, whichever of the two
    // stands first, and to an enumeration that follows it.
    const std::string text = "<a required='yes' dt:type='string' dt:values='ignored'/>";
    const std::string choice = "<a required='yes' dt:type='enumeration' dt:values='x y'/>";
    // References are tried in order until one finds a type. In the row with three of them, the
    // file behind m has no "level", "count" then gives ui1, and 'unbound:x' is not looked up,
    // since that would fail the load. In ':m::bare:x' empty parts are skipped and the third is
    // ignored, which leaves m and bare. The last row gives no type because one child has no
    // required attribute and the other spells it 'Yes'; only 'yes' counts.
    const std::pair<std::string, std::string> cases[] = {
        {"", "/"},
        {refer("level"), "float/"},
        {refer("count"), "ui1/"},
        {refer("m:mode"), "enumeration/on off"},
        {refer(":m::bare:x"), "enumeration/"},
        {refer("m:level") + refer("count") + refer("unbound:x"), "ui1/"},
        {text + choice, "enumeration/x y"},
        {text + refer("level"), "float/"},
        {refer("level") + text, "float/"},
        {"<a type='unbound:x'/><a required='Yes' dt:type='int'/>text<!-- no -->", "/"},
    };
    for (const auto& [children, type] : cases) {
        ASSERT_TRUE(Loads(document, Declaring(children))) << children;
        EXPECT_EQ(LastType(), type) << children;
    }
}

TEST_F(TypeDeclarations, AreBoundByTheRootWhateverStandsBeforeIt) {
    // The bindings must come from the document element; taking the first node of the text would
    // find the XML declaration instead.
    ASSERT_TRUE(Loads(document, "<?xml version='1.0'?><!-- a --><?b c?>" +
                                    Declaring("<a required='yes' type='m:mode'/>")));
    EXPECT_EQ(LastType(), "enumeration/on off");
}

TEST_F(TypeDeclarations, ALaterDeclarationOfAPrefixReplacesAnEarlierOne) {
    // To XML this is an ordinary attribute whose prefix happens to be xmlnsd, so the cases must
    // bind that prefix for the text to parse. The loader still takes it as a declaration of m.
    const std::string own = R"(xmlnsd:m="x-schema:own.xml")";
    const std::string more = R"(xmlns:m="x-schema:more/a..b.xml")";
    // Just one of the two references can find a type, which tells where m leads: "mode" stands
    // only in a..b.xml, "level" only in own.xml.
    const std::string referring =
        "<a required='yes' type='m:mode'/><a required='yes' type='m:level'/>";
    const struct {
        std::string attributes;
        std::string children;
        const char* type;
    } cases[] = {
        {R"(xmlns:xmlnsd="urn:x" )" + own + ' ' + more, referring, "enumeration/on off"},
        {more + R"( xmlns:xmlnsd="urn:x" )" + own, referring, "float/"},
        // The elements stay in the namespace of own.xml, but bare references now lead elsewhere.
        {R"(xmlns:d="urn:d" d:xmlns="x-schema:more/a..b.xml")", "<a required='yes' type='mode'/>",
         "enumeration/on off"},
    };
    for (const auto& [attributes, children, type] : cases) {
        ASSERT_TRUE(Loads(document, Declaring(children, attributes))) << attributes;
        EXPECT_EQ(LastType(), type) << attributes;
    }
}

TEST_F(TypeDeclarations, AReferenceToNoFileEndsTheLoad) {
    // A prefix that the root does not bind, a lone colon and an empty reference are refused alike.
    for (const std::string reference : {"unbound:level", ":", ""}) {
        document = NewDocument();
        EXPECT_EQ(Load(document, Declaring("<a required='yes' type='" + reference + "'/>")),
                  kFailed);
        EXPECT_EQ(ErrorOf(document),
                  "The type '" + reference + "' refers to no schema file that the root names.");
        // The text holds a command and the parameter 'before' ahead of the faulty reference, so
        // empty lists show that entries read before the failure are dropped.
        EXPECT_THAT(Parameters(), IsEmpty()) << reference;
        EXPECT_THAT(Commands(), IsEmpty());
    }
}

// Whatever it had read is still there, also where it failed late.
TEST_F(TypeDeclarations, AFailedLoadLeavesEveryAnswerAsItWas) {
    const std::string hart = Text("bus='HART'",
                                  "<DevParams><p name='a'/></DevParams><DevCommands>"
                                  "<c name='x'><ParamsRead><r nm='a'/></ParamsRead></c>"
                                  "</DevCommands>");
    ASSERT_TRUE(Loads(document, hart));
    const std::string rendered = XmlOf(document);
    const auto parameter = Parameters().at(0);
    const auto command = Commands().at(0);
    // The texts fail at different points: at a reference after "b" has been read, at a schema file
    // that does not exist, and at a malformed reference. Each names a bus other than HART, so a
    // bus taken over too early would show.
    const std::string failing[] = {
        Text("bus='FF H1'",
             "<DevParams><p name='b'/><p name='c'><T required='yes' type='u:t'/></p></DevParams>"
             "<DevCommands><c name='y'/></DevCommands>"),
        Text("bus='FF H1' xmlns:u='x-schema:absent.xml'", "<DevParams><p name='b'/></DevParams>"),
        Text("bus='FF HSE'",
             "<DevParams><p name='b'/><p><T required='yes' type=':'/></p>"
             "</DevParams>"),
    };
    for (const std::string& text : failing) {
        EXPECT_EQ(Load(document, text), kFailed) << text;
        EXPECT_THAT(ErrorOf(document), Not(IsEmpty()));
        EXPECT_EQ(XmlOf(document), rendered);
        EXPECT_EQ(Bus(), bcHart);
        const auto parameters = Parameters();
        // An ASSERT, because the next line indexes the list.
        ASSERT_THAT(Names(parameters), ElementsAre("a"));
        EXPECT_EQ(parameters[0].get(), parameter.get());
        const auto commands = Commands();
        ASSERT_THAT(Names(commands), ElementsAre("x"));
        EXPECT_EQ(commands[0].get(), command.get());
        EXPECT_EQ(Get(Get(commands[0], &IXMLDevCmd::ReadParams), &_Collection::Count), 1);
    }
    // A load that succeeds after them adds to what was there.
    ASSERT_TRUE(Loads(document, Text("bus='FF H1'", "<DevParams><p name='b'/></DevParams>")));
    EXPECT_EQ(Bus(), bcFFH1);
    EXPECT_THAT(Names(Parameters()), ElementsAre("a", "b"));
}

TEST_F(TypeDeclarations, EveryLoadReadsTheFilesAndSaysWhichOneFailed) {
    // In the new dialect a file bound by the root is read even though nothing refers to it, so the
    // absent file fails the load.
    const std::string text =
        Text("bus='FF H1' xmlns:s='x-schema:late.xml'", "<DevParams><p/></DevParams>");
    EXPECT_EQ(Load(document, text), kFailed);
    EXPECT_THAT(ErrorOf(document), HasSubstr("schemas\\late.xml"));
    // The same document and text now meet a file that exists but is malformed on its third line.
    // The new message shows that the first failure was not remembered, and the valid file written
    // next shows the same for this one.
    directory.Write("schemas\\late.xml", "<Schema>\n\n<a></Schema>");
    EXPECT_EQ(Load(document, text), kFailed);
    EXPECT_THAT(ErrorOf(document), HasSubstr("Line #: 3 "));
    EXPECT_THAT(Parameters(), IsEmpty());

    WriteSchema("schemas\\late.xml", "");
    EXPECT_TRUE(Loads(document, text));
    EXPECT_THAT(ErrorOf(document), Not(HasSubstr("late.xml")));
    // In the classic dialect this prefix is used by no element, so its file is not read and need
    // not exist.
    EXPECT_TRUE(Loads(document, Text("bus='HART' xmlns:s='x-schema:unread.xml'", "")));
}

TEST_F(TypeDeclarations, OnlyTheSchemasOfNamespacesThatElementsUseAreRead) {
    std::string unused;
    // None of these forty files exists, so opening any of them would fail the load.
    for (int i = 0; i < 40; ++i) {
        unused +=
            " xmlns:u" + std::to_string(i) + "='x-schema:absent" + std::to_string(i) + ".xml'";
    }
    const auto text = [&](const std::string& parameter) {
        return Text("bus='HART'" + unused + " xmlns:o='x-schema:own.xml'",
                    "<DevParams><p/>" + parameter + "</DevParams>");
    };
    // The plain p stands in no namespace and is not checked; o:p brings in own.xml, which declares
    // p but no attribute "bogus".
    ASSERT_TRUE(Loads(document, text("<o:p/>")));
    EXPECT_EQ(Load(document, text("<o:p bogus='1'/>")), kFailed);
    EXPECT_THAT(ErrorOf(document), HasSubstr("'bogus' of element 'o:p' is not declared"));
}

TEST_F(TypeDeclarations, AMakersOwnNamespaceIsValidatedAgainstItsSchemaInBothDialects) {
    // Validation covers the whole text including the root, so its bus attribute and the command's
    // parts must be declared as well. "Other" is left out on purpose, to be refused below.
    WriteSchema("schemas\\maker.xml", R"(
        <AttributeType name="bus"/><AttributeType name="name"/><AttributeType name="storage"/>
        <AttributeType name="revision" dt:type="int"/><AttributeType name="required"/>
        <AttributeType name="type"/><AttributeType name="nm"/>
        <AttributeType name="mode" dt:type="enumeration" dt:values="on off"/>
        <ElementType name="ZelFDTDTMDeviceParameters"/><ElementType name="DevParams"/>
        <ElementType name="DevCommands"/><ElementType name="DevParam"/>
        <ElementType name="DevCommand"/><ElementType name="ParamsRead"/>
        <ElementType name="Param"/><ElementType name="Type"/>)");
    const auto text = [](const std::string& bus, const std::string& parameter) {
        return Text("xmlns='x-schema:maker.xml' bus='" + bus + "'",
                    "<DevParams>" + parameter +
                        "</DevParams><DevCommands><DevCommand name='c'><ParamsRead>"
                        "<Param nm='p'/></ParamsRead></DevCommand></DevCommands>");
    };
    const struct {
        const char* bus;
        const char* parameter;
        const char* type;
    } dialects[] = {
        {"HART", "<DevParam name='p' storage='float' revision='2'/>", "float/"},
        {"FF H1", "<DevParam name='p'><Type required='yes' type='mode'/></DevParam>",
         "enumeration/on off"},
    };
    for (const auto& [bus, parameter, type] : dialects) {
        SCOPED_TRACE(bus);
        // Starting anew keeps the previous dialect's parameter out of the list, which must hold
        // only "p".
        document = NewDocument();
        ASSERT_TRUE(Loads(document, text(bus, parameter)));
        const auto parameters = Parameters();
        ASSERT_THAT(Names(parameters), ElementsAre("p"));
        EXPECT_EQ(Get(parameters[0], &IXMLDevParam::get_storage) + '/' +
                      Get(parameters[0], &IXMLDevParam::get_enumvalues),
                  type);
        EXPECT_THAT(Names(Commands()), ElementsAre("c"));

        // The new dialect does not read revision at all, so there the refusal can only come from
        // the schema's int type.
        EXPECT_EQ(Load(document, text(bus, "<DevParam revision='two'/>")), kFailed);
        EXPECT_THAT(ErrorOf(document), HasSubstr("'two', which does not fit its type"));
        EXPECT_EQ(Load(document, text(bus, "<Other/>")), kFailed);
        EXPECT_THAT(ErrorOf(document), HasSubstr("'Other' is not declared in its schema"));
        EXPECT_THAT(Names(Parameters()), ElementsAre("p"));
    }
}

TEST_F(TypeDeclarations, TheSchemaOfTheOwnNamespaceMustLoad) {
    // Writing a file beneath it makes folder.xml a directory, which exists but cannot be opened as
    // a file.
    directory.Write("schemas\\folder.xml\\inside", "");
    directory.Write("schemas\\malformed.xml", "<Schema>");
    directory.Write("schemas\\plain.xml", "<ZelFDTDTMDeviceParameters/>");
    // A valid schema that declares nothing: it loads, and then the root element itself is refused
    // as undeclared.
    WriteSchema("schemas\\silent.xml", "");
    const std::pair<const char*, const char*> files[] = {
        {"absent.xml", "cannot be opened"},
        {"folder.xml", "cannot be opened"},
        {"malformed.xml", "Line #: 1 "},
        {"plain.xml", "is no schema that can be used"},
        {"silent.xml", "is not declared in its schema"},
    };
    for (const auto& [file, reason] : files) {
        for (const char* bus : {"HART", "FF H1"}) {
            EXPECT_EQ(
                Load(document, Text("bus='" + std::string(bus) + "' xmlns='x-schema:" + file + "'",
                                    "<DevParams><p/></DevParams>")),
                kFailed)
                << file;
            EXPECT_THAT(ErrorOf(document), HasSubstr(reason)) << file << ' ' << bus;
            EXPECT_THAT(ErrorOf(document), HasSubstr(file)) << bus;
        }
    }
    EXPECT_THAT(Parameters(), IsEmpty());
}

TEST_F(TypeDeclarations, OnlyADescriptionReadsTheSchemaOfItsOwnNamespace) {
    const auto manager = NewManager();
    const auto description =
        New<IXMLDeviceParameters>(manager, &IXMLManager::newXMLDeviceParameters);
    const std::string text = Declaring("<a required='yes' type='level'/>");
    // This load has to succeed first, so that the other document's failure cannot be blamed on the
    // schema file.
    ASSERT_TRUE(Loads(description, text));
    // Nor does the description lend its schema to the manager's other documents.
    const auto other = New<IXMLDtmDocumentation>(manager, &IXMLManager::newXMLDtmDocumentation);
    EXPECT_EQ(Load(other, text).code, E_FAIL);
    EXPECT_THAT(ErrorOf(other), HasSubstr("'x-schema:own.xml', whose schema is not loaded"));
    // A namespace that only an inner element declares is not the root's to name.
    const std::string inner = Text("bus='HART'", "<DevParams xmlns='x-schema:own.xml'/>");
    EXPECT_EQ(Load(description, inner), kFailed);
    EXPECT_THAT(ErrorOf(description), HasSubstr("whose schema is not loaded"));
}

TEST_F(TypeDeclarations, NoFileNameLeavesTheSchemaDirectory) {
    // The root stands in the namespace of the file it names, or only binds a prefix to it.
    const auto naming = [](const std::string& file) {
        return std::vector<std::string>{Text("bus='FF H1' xmlns:s='x-schema:" + file + "'", ""),
                                        Text("bus='HART' xmlns='x-schema:" + file + "'", "")};
    };
    // Were it read, this file would let the texts load.
    const std::string outside = WriteSchema("outside.xml", R"(<AttributeType name="bus"/>
            <ElementType name="ZelFDTDTMDeviceParameters"/>)");
    // The name has 4 + 300 + 8 = 312 characters. Windows treats repeated slashes as one, so it
    // would lead to a file that exists, and only its length is against it.
    const std::string tooLong = "more" + std::string(300, '/') + "a..b.xml";
    // A parent step is refused even after a folder inside the directory, with either slash and
    // with a space behind the dots. "C:own.xml" has no slash, yet Windows resolves it against the
    // current directory of drive C.
    const std::pair<std::string, const char*> files[] = {
        {"..\\outside.xml", "leads out of the schema directory"},
        {"../outside.xml", "leads out of the schema directory"},
        {"more/../../outside.xml", "leads out of the schema directory"},
        {"more/.. /../outside.xml", "leads out of the schema directory"},
        {"\\own.xml", "leads out of the schema directory"},
        {"/own.xml", "leads out of the schema directory"},
        {"C:own.xml", "leads out of the schema directory"},
        {outside, "leads out of the schema directory"},
        {tooLong, "is longer than 260 characters"},
    };
    for (const auto& [file, reason] : files) {
        for (const std::string& text : naming(file)) {
            EXPECT_EQ(Load(document, text), kFailed) << text;
            EXPECT_THAT(ErrorOf(document), HasSubstr(reason)) << text;
        }
    }
    // Nor does a relative one lead to the root of the file system when there is no directory.
    settings.SetSchemaDirectory("");
    for (const std::string& text : naming("own.xml")) {
        EXPECT_EQ(Load(document, text), kFailed) << text;
        EXPECT_EQ(ErrorOf(document), "There is no schema directory to read 'own.xml' from.");
    }
}

}  // namespace
}  // namespace zel
