/*
 * Follows a manager from its creation through Init and Config to its factories, and checks when
 * schemas and templates are read and how a failure is told. The tests steer it from outside,
 * through the registry, the directories in Settings and files in temporary directories, so these
 * must be in place before the call that reads them. Failures show up in three ways: as a result
 * code, as an exception, or as a message to the events object given to Config.
 */
#include <thread>

#include "ErrorMessages.h"
#include "File.h"
#include "Registry.h"
#include "Support.h"

namespace zel {
namespace {

// Stops short of Init, so that a test can change the settings first or look at the result of Init
// itself.
ComPtr<IXMLManager> BareManager() {
    ComPtr<IXMLManager> manager;
    EXPECT_EQ(com::CreateInstance(OLESTR("ZelFDTXML212.XMLManager.1"), manager), S_OK);
    return manager;
}

Outcome Init(const ComPtr<IXMLManager>& manager) {
    return Call(manager, &IXMLManager::Init, nullptr, nullptr);
}

// Wraps the declarations in the root element of a schema. With an empty string the result is still
// well formed but declares nothing.
std::string PhaseSchema(const std::string& declarations) {
    return R"(<Schema xmlns="urn:schemas-microsoft-com:xml-data">)" + declarations + "</Schema>";
}

TEST(Manager, AnswersItsInterfacesAndSoDoItsDocuments) {
    const auto manager = NewManager();
    // One pointer must serve as IXMLManager, IXMLManager2 and IUnknown. COM compares objects by
    // their IUnknown pointer, so that one has to be the same whichever interface it is asked from.
    EXPECT_EQ(manager.As<IXMLManager2>().get(), manager.get());
    EXPECT_EQ(manager.As<IUnknown>().get(), manager.get());
    EXPECT_FALSE(manager.As<IDispatch>());

    const auto dual = New<IXMLFDTOperationPhase>(manager, &IXMLManager::newXMLFDTOperationPhase);
    // Goes to a second interface and back: the IDispatch reached through IXMLInit must be the
    // document's main interface, not another one of the same object.
    EXPECT_EQ(dual.As<IXMLInit>().As<IDispatch>().get(), dual.get());
    EXPECT_EQ(dual.As<IXMLInfo>().As<IUnknown>().get(), dual.get());
    EXPECT_FALSE(dual.As<IXMLObject>());
    // This document's main interface is not compared with its IDispatch; here IXMLInfo is the one
    // that has to double as IDispatch.
    const auto plain = New<IXMLFDTUserInformation>(manager, &IXMLManager::newXMLFDTUserInformation);
    EXPECT_EQ(plain.As<IDispatch>().get(), plain.As<IXMLInfo>().get());
    EXPECT_EQ(manager->newXMLFDTOperationPhase(nullptr), E_POINTER);
}

TEST(Manager, WithoutTheRegistryManagerItMakesNothing) {
    const auto manager = NewManager();
    const std::string key = R"(HKCR\ZelFDTCOM212.RegistryManager\CLSID)";
    // Kept so that the key can be written back below; without it the later Init here, and other
    // tests that need the registry manager, would fail.
    const std::string clsid = registry::GetValue(key).value();
    registry::DeleteKey(key);
    EXPECT_EQ(Init(manager), kFailed);
    registry::SetValue(key, "", clsid);

    ComPtr<IXMLFDTOperationPhase> document;
    // After a failed Init the factory throws instead of returning a code, although the manager had
    // been usable before.
    EXPECT_EQ(ThrownBy([&] { manager->newXMLFDTOperationPhase(document.put()); }),
              "COM ERROR: ZELFDTXML, Description:  Source: ");
    // A failed Init is not final: once the key is back, the same manager can be initialised again
    // and its factory works.
    EXPECT_EQ(Init(manager), kSucceeded);
    EXPECT_EQ(manager->newXMLFDTOperationPhase(document.put()), S_OK);
}

TEST(Manager, NeedsTheDataTypesSchemaOnlyWithASchemaPath) {
    const TemporaryDirectory empty;
    Settings settings;
    settings.SetXMLDirectory(empty.path());
    // The XML directory holds no schema at all, yet Init succeeds as long as no schema path is
    // set. The next line points the schema path to the same empty directory, and that alone makes
    // Init fail.
    EXPECT_EQ(Init(BareManager()), kSucceeded);
    settings.SetSchemaDirectory(empty.path());
    // The events of a Config before Init hear why it fails.
    const auto unready = BareManager();
    const auto events = com::Create<ErrorMessages>();
    // Config has to come before Init here, since the message is sent during Init and would
    // otherwise have no receiver.
    ASSERT_EQ(unready->Config("tag"_b, events.As<IUnknown>().get(), nullptr), S_OK);
    EXPECT_EQ(Init(unready), kFailed);
    EXPECT_THAT(events->messages,
                testing::ElementsAre(testing::StartsWith(
                    "tag|can't load the schema FDTDataTypesSchema.xml; " + empty.path() + "\\")));

    settings.SetXMLDirectory("");
    const auto manager = BareManager();
    EXPECT_EQ(Init(manager), kSucceeded);
    EXPECT_EQ(manager->Config(nullptr, nullptr, nullptr), S_OK);
    // A schema path given to Config is checked at once: the empty directory is refused, while a
    // null path just before was accepted. The refusal does no lasting harm, as the same manager
    // then takes the data directory.
    EXPECT_EQ(manager->Config(nullptr, nullptr, Bstr(empty.path())), E_FAIL);
    EXPECT_EQ(manager->Config(nullptr, nullptr, Bstr(DataDirectory())), S_OK);
}

TEST(Manager, TakesEachSchemaOnceAndFromTheSchemaPathFirst) {
    const TemporaryDirectory own;
    const auto manager = NewManager();
    ASSERT_EQ(manager->Config("tag"_b, nullptr, Bstr(own.path())), S_OK);
    ComPtr<IXMLFDTOperationPhase> document;
    const auto make = [&] { return manager->newXMLFDTOperationPhase(document.put()); };

    // An ElementType without a name is well formed XML but no valid schema. The factory throws for
    // it, whereas a schema that cannot even be parsed gives E_FAIL in a later test.
    own.Write("FDTOperationPhaseSchema.xml", PhaseSchema("<ElementType/>"));
    EXPECT_THAT(ThrownBy(make).value_or(""),
                HasSubstr("Description: x-schema:FDTOperationPhaseSchema.xml: ElementType"));

    // The refused schema must not be remembered: with the file corrected, the same manager has to
    // read it again and succeed.
    own.Write("FDTOperationPhaseSchema.xml",
              PhaseSchema("<AttributeType name='operationPhase'/><ElementType name='FDT'/>"));
    ASSERT_EQ(make(), S_OK);
    // The file now declares nothing. The next document must still be made from the schema taken
    // before, so a change on disk goes unnoticed by this manager.
    own.Write("FDTOperationPhaseSchema.xml", PhaseSchema(""));
    ASSERT_EQ(make(), S_OK);
    // The corrected schema gives operationPhase no type, so the value "any" passes. That shows the
    // schema came from the directory given to Config and is still in force.
    EXPECT_TRUE(Loads(
        document, R"(<FDT xmlns="x-schema:FDTOperationPhaseSchema.xml" operationPhase="any"/>)"));
}

TEST(Manager, HandsOutNoDocumentWhoseTemplateDoesNotLoad) {
    // The texts fail in different ways: one is not well formed, one names no schema, and one holds
    // a marker for a key without a value.
    for (const char* text : {"<FDT", "<FDT/>", "$$$missing$$$"}) {
        // An address that is merely compared and never used as an object. It shows that a failing
        // factory leaves the caller's pointer untouched instead of setting it to null.
        auto* const mine = reinterpret_cast<IXMLFDTOperationPhase*>(&text);
        IXMLFDTOperationPhase* document = mine;
        EXPECT_EQ(NewManagerWithTemplate("FDTOperationPhaseTemplate.xml", text)
                      ->newXMLFDTOperationPhase(&document),
                  E_FAIL);
        EXPECT_EQ(document, mine);
    }
}

// A factory fails with a bare E_FAIL; the events interface of Config learns which file and why.
TEST(Manager, TellsItsEventsWhyATemplateOrASchemaOfItsOwnIsRefused) {
    const std::string shipped = R"(<FDT xmlns="x-schema:FDTOperationPhaseSchema.xml")"
                                R"( operationPhase="notSupported"/>)";
    const std::string schema = "FDTOperationPhaseSchema.xml";
    // OWN stands for the temporary directory, whose path is known only once a case runs; the loop
    // puts it in.
    const std::string cannotLoad =
        "can't load the template OWN\\Templates\\FDTOperationPhaseTemplate.xml: ";
    const std::string noSchema = "can't load the schema " + schema + "; OWN\\" + schema + ": ";
    const struct {
        // Without a value, no template file is written, which gives the case "it does not open".
        std::optional<std::string> templateText;
        // Written to the XML directory, which is also the schema directory then.
        std::optional<std::string> schemaText;
        // Compared as the start of the message, so wording that the parser adds after it may vary.
        std::string message;
    } cases[] = {
        {std::nullopt, std::nullopt, cannotLoad + "it does not open"},
        {"<FDT a='$$$missing$$$'/>", std::nullopt,
         cannotLoad + "the key $$$missing$$$ has no value"},
        {"<FDT a='$$$", std::nullopt, cannotLoad + "a $$$ marker is not closed"},
        {"<FDT", std::nullopt, cannotLoad + "Document failed"},
        // The shipped template, against a schema that has changed.
        {shipped,
         R"(<Schema xmlns="urn:schemas-microsoft-com:xml-data")"
         R"( xmlns:dt="urn:schemas-microsoft-com:datatypes">)"
         R"(<AttributeType name="operationPhase" dt:type="enumeration" dt:values="runtime"/>)"
         R"(<ElementType name="FDT"><attribute type="operationPhase"/></ElementType></Schema>)",
         cannotLoad + "Document failed"},
        {shipped, "<Schema", noSchema},
        {shipped, "", noSchema + "The file cannot be opened.; OWN"},
    };
    for (const auto& [templateText, schemaText, message] : cases) {
        const TemporaryDirectory own;
        Settings settings;
        settings.SetXMLDirectory(own.path());
        // No schemaText means the shipped schemas. An empty one still selects the temporary
        // directory but writes no file, which produces the case of a schema that cannot be opened.
        settings.SetSchemaDirectory(schemaText ? own.path() : DataDirectory());
        // Init needs this schema wherever the schema path points, so it is copied even for the
        // cases about a missing or broken schema.
        own.Write("FDTDataTypesSchema.xml",
                  os::ReadTextFile(DataDirectory() + "\\FDTDataTypesSchema.xml").value());
        if (templateText) own.Write("Templates\\FDTOperationPhaseTemplate.xml", *templateText);
        if (schemaText && !schemaText->empty()) own.Write(schema, *schemaText);

        const auto manager = BareManager();
        ASSERT_EQ(Init(manager), kSucceeded);
        const auto events = com::Create<ErrorMessages>();
        ASSERT_EQ(manager->Config("tag"_b, events.As<IUnknown>().get(), nullptr), S_OK);
        ComPtr<IXMLFDTOperationPhase> document;
        EXPECT_EQ(manager->newXMLFDTOperationPhase(document.put()), E_FAIL);
        std::string expected = "tag|" + message;
        // A message can hold OWN more than once: the last case has it before the schema's name and
        // again after "cannot be opened.; ".
        for (auto at = expected.find("OWN"); at != std::string::npos; at = expected.find("OWN")) {
            expected.replace(at, 3, own.path());
        }
        // ElementsAre with one matcher also demands that a failure is told exactly once.
        EXPECT_THAT(events->messages, testing::ElementsAre(testing::StartsWith(expected)));
    }
}

TEST(Manager, ATemplateIsValidatedAgainstSchemasThatComeLater) {
    const auto manager = NewManagerWithTemplate(
        "FDTOperationPhaseTemplate.xml",
        "<FDT operationPhase='runtime'><ItemError xmlns='x-schema:DTMItemListSchema.xml'/></FDT>");
    ComPtr<IXMLFDTOperationPhase> document;
    ComPtr<IXMLDtmItemList> list;
    // The element's schema is not in the cache yet, which is no reason to let it pass.
    EXPECT_EQ(manager->newXMLFDTOperationPhase(document.put()), E_FAIL);
    // This factory finds no template here, but has added its schemas by then.
    EXPECT_EQ(manager->newXMLDtmItemList(list.put()), E_FAIL);
    // The same template passes now, because the schemas stay with the manager even though the
    // factory that added them failed.
    EXPECT_EQ(manager->newXMLFDTOperationPhase(document.put()), S_OK);
}

// Each thread works with its own user level, so a value leaking from another thread's document
// would show in the last comparison. The vector joins its threads when it goes out of scope.
TEST(Manager, ManagersOnSeveralThreadsAreIndependent) {
    std::vector<std::jthread> threads;
    for (const auto level : {fdtObserver, fdtOperator, fdtMaintenance, fdtPlanningEngineer}) {
        threads.emplace_back([level] {
            // COM must be initialised on each thread that uses it. The documents live inside the
            // loop, so they are released before CoUninitialize.
            CoInitialize(nullptr);
            for (int i = 0; i < 10; ++i) {
                const auto document =
                    New<IXMLFDTUserInformation>(&IXMLManager::newXMLFDTUserInformation);
                FDTUserInformation user = {level, VARIANT_FALSE, VARIANT_FALSE};
                document->Set(&user);
                EXPECT_TRUE(Loads(document, XmlOf(document)));
                // The broken text must fail without changing the document: Get still returns the
                // level that was set before.
                EXPECT_EQ(Load(document, "<FDT").code, E_FAIL);
                document->Get(&user);
                EXPECT_EQ(user.userLevel, level);
            }
            CoUninitialize();
        });
    }
}

}  // namespace
}  // namespace zel
