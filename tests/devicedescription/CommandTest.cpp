/*
 * Checks the commands of a device description: their record of numbers and flags, the parameters
 * they refer to, the names of request and index group, and the attributes they give out. Each test
 * loads a text with a single command and takes the object from the document. Such an object
 * answers for its own element, even after another load or when the test has let go of the
 * document.
 */
#include "Description.h"

namespace zel {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

class Command : public DescriptionTest {
protected:
    ComPtr<IXMLDevCmd> Read(const std::string& element) {
        EXPECT_TRUE(Loads(document, Text("", "<DevCommands>" + element + "</DevCommands>")));
        // The last command is the one just loaded, even if an earlier load left others before it.
        return Commands().back();
    }

    // Writes each reference as its name and position, as in "w@9", so that one comparison covers
    // both and the order.
    static std::vector<std::string> References(const ComPtr<_Collection>& collection) {
        std::vector<std::string> references;
        for (const auto& each : ObjectsOf<IXMLDevCmd2Param>(collection)) {
            references.push_back(Get(each, &IXMLDevCmd2Param::get_name) + '@' +
                                 std::to_string(Get(each, &IXMLDevCmd2Param::get_position)));
        }
        return references;
    }
};

TEST_F(Command, ReadsItsRecord) {
    const auto info = [&](const std::string& element) {
        return Get(Read(element), &IXMLDevCmd::CmdInfo);
    };
    // Seven numbers come first, then the flags for secure, gencommand, checknotinuse and
    // waitreply. A flag is -1 or 0, so the 8 in secure becomes -1.
    EXPECT_THAT(info(R"(<c jflag="1" cflag="2" revision="3" replylength="4" cmdgroup="5"
                           rwdelaytime="6" cmddelaytime="7" secure="8" gencommand="1"/>)"),
                FieldsAre(1, 2, 3, 4, 5, 6, 7, -1, -1, 0, 0));
    // Attributes that are missing count as 0, and a flag written as "0" reads like a missing one.
    EXPECT_THAT(info(R"(<c secure="1" checknotinuse="1" waitreply="0"/>)"),
                FieldsAre(0, 0, 0, 0, 0, 0, 0, -1, 0, -1, 0));
    EXPECT_THAT(info(R"(<c waitreply="1"/>)"), FieldsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1));
}

TEST_F(Command, TakesItsReferencesFromTheFirstListOfEachKind) {
    // The order of the two kinds does not matter. Within a list each element is a reference
    // whatever its name, comments and text are passed over, and a missing name or position becomes
    // "(null)" or 0.
    const auto command = Read(R"(<c>
        <ParamsWrite><r nm="w" position="9"/></ParamsWrite>
        <ParamsRead><r nm="b" position="4"/><!-- no -->no<other nm="a"/><r/></ParamsRead>
        <ParamsRead><r nm="ignored"/></ParamsRead></c>)");
    EXPECT_THAT(References(Get(command, &IXMLDevCmd::ReadParams)),
                ElementsAre("b@4", "a@0", "(null)@0"));
    EXPECT_THAT(References(Get(command, &IXMLDevCmd::WriteParams)), ElementsAre("w@9"));
    // A command without lists still gives a collection, an empty one.
    EXPECT_THAT(References(Get(Read("<c/>"), &IXMLDevCmd::WriteParams)), IsEmpty());
}

TEST_F(Command, NamesItsRequest) {
    const auto request = [&](const std::string& attributes) {
        CommunicationContent content = CommError;
        EXPECT_EQ(Read("<c " + attributes + "/>")->GetCmd(&content), S_OK);
        return content;
    };
    for (const auto& [text, number] : {std::pair<std::string, int>("SmIdentifyRequest", 42),
                                       {"FmsReadRequest", 25},
                                       {"FmsWriteRequest", 27},
                                       {"FmsStatusRequest", 19},
                                       {"SmSetPDTagRequest", 39},
                                       {"SmSetAddressRequest", 40},
                                       {"FmsInitiateRequest", 12},
                                       {"FmsIdentifyRequest", 23},
                                       {"FmsGetOdRequestNamed", 31},
                                       {"FmsGetOdRequestIndexed", 32}}) {
        EXPECT_EQ(request("cmd='" + text + "'"), number) << text;
    }
    // Case matters. For a name that is unknown or missing the call still succeeds, and the content
    // is the CommError it began with.
    EXPECT_EQ(request("cmd='fmsreadrequest'"), CommError);
    EXPECT_EQ(request(""), CommError);
}

TEST_F(Command, NamesItsIndexGroup) {
    const auto group = [&](const std::string& attributes) {
        IndexGroup value = SmAgent;
        EXPECT_EQ(Read("<c " + attributes + "/>")->GetIndexGroup(&value), S_OK);
        return value;
    };
    // The names stand in the order of their values, so the counter runs along from 0 for
    // AddrAssignment to 13 for RBView4.
    int number = 0;
    for (const std::string text :
         {"AddrAssignment", "SmAgent", "SyncSched", "VfdList", "FbSched", "StackMgmt", "VCRList",
          "DlmeBasic", "DlmeLinkMaster", "DlmeBridge", "LinkScheduler", "PlmeBasic", "BlockParam",
          "RBView4"}) {
        EXPECT_EQ(group("indexgroup='" + text + "'"), number++) << text;
    }
    // An attribute that is missing means BlockParam, but an empty one gives SmAgent, the value
    // that the variable had before the call.
    EXPECT_EQ(group(""), BlockParam);
    EXPECT_EQ(group("indexgroup=''"), SmAgent);
}

TEST_F(Command, AnswersForItsElementAfterAnotherLoadAndWithoutTheDocument) {
    const auto command =
        Read(R"(<c name="first" index=" 12 " cmd="FmsReadRequest" wide="4294967296"/>)");
    // Only this second command has a subindex. If the first one looked into the latest load, it
    // would find the 1 below.
    Read(R"(<c name="second" index="13" subindex="1"/>)");
    document = nullptr;

    EXPECT_EQ(Get(command, &IXMLDevCmd::get_name), "first");
    LONG value = 0;
    EXPECT_EQ(Call(command, &IXMLDevCmd::CmdAttribute, "index"_b, &value), kSucceeded);
    // An attribute that holds no 32-bit integer gives no value, as one that is not there.
    for (const char* name : {"subindex", "cmd", "wide"}) {
        EXPECT_EQ(Call(command, &IXMLDevCmd::CmdAttribute, Bstr(name), &value),
                  Outcome({S_OK, VARIANT_FALSE}));
    }
    // The three lookups without a result left the variable alone; the 12 comes from " 12 ", whose
    // blanks do not count.
    EXPECT_EQ(value, 12);
}

TEST_F(Command, ItsItemIsSafeToCallAsIDispatch) {
    const auto command = Read(R"(<c name="c"/>)");
    Variant index(0);
    Variant item;
    ASSERT_EQ(Get(document, &IXMLDeviceParameters::DevCmds)->Item(&index, item.put()), S_OK);
    ASSERT_EQ(item.vt, VT_DISPATCH);

    const ComPtr<IDispatch> object = item.pdispVal;
    const Bstr name("AddRead");
    LPOLESTR names[] = {name};
    DISPID id = 0;
    UINT count = 0;
    EXPECT_EQ(object->GetTypeInfoCount(&count), E_NOTIMPL);
    EXPECT_EQ(object->GetIDsOfNames(IID{}, names, 1, 0, &id), E_NOTIMPL);
    // The item arrives as an IDispatch, whose methods a script host may call. They must answer
    // that they are not implemented, and must not run something else in their place.
    EXPECT_EQ(object->Invoke(1, IID{}, 0, 0, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(object.As<IXMLDevCmd>().get(), command.get());
    // The item leads to the command's public interface, but not to the one for setting it up.
    EXPECT_FALSE(object.As<IXMLInitDevCmd>());
}

}  // namespace
}  // namespace zel
