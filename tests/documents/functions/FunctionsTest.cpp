/*
 * Builds trees of functions and groups through AddFunction, AddGroup and Clear and compares the
 * XML they are rendered to. The calls fill a list; asking for the text renders that list below the
 * FDT element of the DOM, in place of the rendering before. A loaded text is given back as read
 * until the first accepted call, which drops its functions but keeps the frame around them. The
 * helpers Add and AddGroup expect S_OK, so refusals are tested on the document directly. Several
 * tests end by loading the result into a new document, since what is written must also be
 * readable.
 */
#include <array>
#include <functional>
#include <set>

#include "Content.h"
#include "DomInterfaces.h"

namespace zel {
namespace {

using testing::EndsWith;

// Arguments of one AddFunction call, with defaults so that a test names just what it is about. The
// flags are VARIANT_BOOL and not bool because tests pass both VARIANT_TRUE, which is -1, and a
// plain 1, and the document does not treat them alike.
struct Function {
    std::string_view name;
    std::string_view group = "/";
    VARIANT_BOOL isStandard = VARIANT_FALSE;
    LONG id = 56;
    LONG mask = 0;
    std::string_view label = "L";
    std::string_view help = "H";
    VARIANT_BOOL hasGUI = VARIANT_FALSE;
    // toggle, checked, enabled, hidden, separator
    std::array<VARIANT_BOOL, 5> status = {};
};

const std::string kOpen = R"(<FDT xmlns="x-schema:DTMFunctionsSchema.xml")"
                          R"( xmlns:fdt="x-schema:FDTDataTypesSchema.xml")"
                          R"( xmlns:appId="x-schema:FDTApplicationIdSchema.xml">)";

const std::string kNoStatus =
    R"(<Status toggle="0" checked="0" enabled="0" hidden="0" separator="0"/>)";

class Functions : public testing::Test {
protected:
    static ComPtr<IXMLDtmFunctions> NewDocument() {
        return New<IXMLDtmFunctions>(&IXMLManager::newXMLDtmFunctions);
    }

    void Add(const Function& f) {
        EXPECT_EQ(document->AddFunction(f.isStandard, f.id, Bstr(f.group), Bstr(f.name),
                                        Bstr(f.label), Bstr(f.help), f.mask, f.hasGUI, f.status[0],
                                        f.status[1], f.status[2], f.status[3], f.status[4]),
                  S_OK);
    }

    void AddGroup(std::string_view path, std::string_view name,
                  FDTApplicationId appId = fdtnoAppIdSelected,
                  VARIANT_BOOL isStandard = VARIANT_FALSE) {
        EXPECT_EQ(document->AddGroup(isStandard, Bstr(path), Bstr(name), "L"_b, "H"_b, appId),
                  S_OK);
    }

    // The names in the order of the text, with a bracket at the end of each group.
    std::string Outline() {
        const std::string text = ContentOf(document);
        std::string outline;
        for (const std::string_view tag : Split(text, "<")) {
            // 10 is the length of fdt:name=" with its quote, so the name runs from there to the
            // next quote. Tags without the attribute, such as those of application ids, add
            // nothing.
            if (const auto at = tag.find("fdt:name=\""); at != std::string_view::npos) {
                outline += tag.substr(at + 10, tag.find('"', at + 10) - at - 10);
            }
            // Just a closing </Functions> gives a bracket. A standard group, or an empty group
            // written as a single tag, ends without one.
            if (tag == "/Functions>") outline += ']';
        }
        return outline;
    }

    ComPtr<IXMLDtmFunctions> document = NewDocument();
};

TEST_F(Functions, WritesEveryKindOfFunctionAndGroup) {
    ASSERT_EQ(document->Clear(), S_OK);
    AddGroup("/", "G", fdtObserve, VARIANT_TRUE);
    // 2053 is 2048 + 4 + 1 and gives "own" three application ids. The standard function "print"
    // has 2048 + 4 but is written with fdtDiagnosis alone, and 4096 gives no id. "print" names the
    // group G and still lands in the root, and G follows the functions although it was added
    // first. printableStandardFunction is no argument of the call; the document derives it, 1 for
    // "print" and 0 for "plain".
    Add({.name = "own", .mask = 2053, .label = kAwkward, .hasGUI = VARIANT_TRUE});
    Add({.name = "print", .group = "G", .isStandard = VARIANT_TRUE, .id = 52, .mask = 2052});
    Add({.name = "plain", .isStandard = VARIANT_TRUE, .id = 51, .mask = 4096});
    // A plain 1 is not VARIANT_TRUE, so "odd" becomes an ordinary Function with hasGUI 0.
    Add({.name = "odd", .group = "G", .isStandard = 1, .id = -1, .mask = 4096, .hasGUI = 1});

    EXPECT_EQ(ContentOf(document),
              R"(<Functions label="/" fdt:name="/" help="/">)"
              R"(<Function fdt:name="own" help="H" label=")" +
                  std::string(kAwkwardInXml) + R"(" hasGUI="1" resizable="1" functionId="56">)" +
                  kNoStatus +
                  R"(<appId:FDTApplicationIds>)"
                  R"(<appId:ApplicationId applicationId="fdtOfflineParameterize"/>)"
                  R"(<appId:ApplicationId applicationId="fdtDiagnosis"/>)"
                  R"(<appId:ApplicationId applicationId="fdtOnlineCompare"/>)"
                  R"(</appId:FDTApplicationIds></Function>)"
                  R"(<StandardFunction fdt:name="print" help="H" printableStandardFunction="1")"
                  R"( functionId="52">)" +
                  kNoStatus +
                  R"(<appId:ApplicationId applicationId="fdtDiagnosis"/></StandardFunction>)"
                  R"(<StandardFunction fdt:name="plain" help="H" printableStandardFunction="0")"
                  R"( functionId="51">)" +
                  kNoStatus +
                  R"(</StandardFunction><StandardFunctions fdt:name="G" help="H">)"
                  R"(<appId:ApplicationId applicationId="fdtObserve"/>)"
                  R"(<Function fdt:name="odd" help="H" label="L" hasGUI="0" resizable="1")"
                  R"( functionId="-1">)" +
                  kNoStatus +
                  R"(<appId:FDTApplicationIds/></Function></StandardFunctions></Functions>)");
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
}

TEST_F(Functions, EachStatusFlagHasItsOwnAttribute) {
    const std::string names[] = {"toggle", "checked", "enabled", "hidden", "separator"};
    // All five flags start as 1, and just the one set to VARIANT_TRUE may turn up as "1" in the
    // text. The test thus fails both when two flags are swapped and when any nonzero value is
    // taken as true.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        Function function = {.name = "f", .status = {1, 1, 1, 1, 1}};
        function.status[i] = VARIANT_TRUE;
        std::string status = kNoStatus;
        // The 2 skips the equals sign and the opening quote after the attribute's name, so the 0
        // between the quotes becomes 1.
        status[status.find(names[i]) + names[i].size() + 2] = '1';
        // Without Clear the "f" of the pass before would still be in the list, and the new one
        // would be a repeat or a conflict.
        document->Clear();
        Add(function);
        EXPECT_THAT(XmlOf(document), HasSubstr(status));
    }
}

TEST_F(Functions, PathsPlaceEntriesAndTheOrderOfAddingIsKept) {
    AddGroup("", "Z");
    AddGroup("/", "A");
    AddGroup("Z", "B");
    // Empty segments of a path are skipped, as in "/Z//B/", and so are unknown ones: "Z/unknown/B"
    // still ends in B. That puts 2, 1 and 3 there in the order of the calls, not sorted. The
    // function Z is added last but written before the group B, as functions precede groups.
    Add({.name = "2", .group = "Z/B"});
    Add({.name = "1", .group = "/Z//B/"});
    Add({.name = "3", .group = "Z/unknown/B"});
    Add({.name = "4", .group = "A"});
    Add({.name = "Z", .group = "z"});
    EXPECT_EQ(Outline(), "ZZB213]]A4]]");
}

TEST_F(Functions, ARepeatIsIgnoredAndAConflictThrown) {
    AddGroup("/", "G");
    Add({.name = "f", .group = "G"});
    const std::string before = XmlOf(document);
    AddGroup("/", "G");
    // hasGUI 1 does not conflict with the VARIANT_FALSE of the first call, while isStandard 1
    // below does, although neither is VARIANT_TRUE.
    Add({.name = "f", .group = "G", .hasGUI = 1});

    const std::string conflict =
        ": An object with same name and different other parameters is already in the List... ";
    for (const Function& other : {Function{.name = "f", .group = "G", .isStandard = 1},
                                  {.name = "f", .group = "G", .id = 57},
                                  {.name = "f", .group = "G", .help = "h"}}) {
        // The conflict leaves the call as an exception, not as an HRESULT, so the S_OK check
        // inside Add is not reached.
        EXPECT_EQ(ThrownBy([&] { Add(other); }), "DtmFunctionList::AddFunction" + conflict);
    }
    EXPECT_EQ(ThrownBy([&] { AddGroup("/", "G", fdtForce); }),
              "DtmFunctionList::AddGroup" + conflict);
    EXPECT_EQ(XmlOf(document), before);
}

TEST_F(Functions, TheLiveDomHoldsOnlyTheLatestRendering) {
    ComPtr<IDispatch> dom;
    ASSERT_EQ(document->DOM(dom.put()), S_OK);
    // Reads the DOM directly. Asking the document for its text would render the list first and
    // hide whether it had been written yet.
    const auto live = [&] {
        Bstr text;
        EXPECT_EQ(dom.As<IXMLDOMDocument>()->get_xml(text.put()), S_OK);
        return text.text();
    };
    Add({.name = "1"});
    EXPECT_THAT(live(), Not(HasSubstr("<Functions")));
    EXPECT_EQ(Outline(), "1]");
    Add({.name = "2"});
    EXPECT_EQ(Outline(), "12]");
    EXPECT_THAT(live(), EndsWith(ContentOf(document) + "</FDT>"));
    document->Clear();
    EXPECT_EQ(ContentOf(document), R"(<Functions label="/" fdt:name="/" help="/"/>)");
}

// A rendering that fails leaves the one before it in its place, so that the next one replaces it.
TEST_F(Functions, AFailedRenderingLeavesTheOneBefore) {
    Add({.name = "1"});
    const std::string rendered = XmlOf(document);
    ComPtr<IDispatch> dom;
    ASSERT_EQ(document->DOM(dom.put()), S_OK);
    ComPtr<IXMLDOMElement> fdt;
    ComPtr<IXMLDOMElement> bogus;
    ASSERT_EQ(dom.As<IXMLDOMDocument>()->get_documentElement(fdt.put()), S_OK);
    ASSERT_EQ(dom.As<IXMLDOMDocument>()->createElement("Bogus"_b, bogus.put()), S_OK);
    // The stray element goes straight into the DOM, so the list knows nothing of it. GetXML fails
    // while it is there, and once it is removed the same text comes out as before.
    ASSERT_EQ(fdt->appendChild(bogus.get(), nullptr), S_OK);
    Bstr text;
    EXPECT_EQ(document.As<IXMLInfo>()->GetXML(text.put()), E_FAIL);
    ASSERT_EQ(fdt->removeChild(bogus.get(), nullptr), S_OK);

    EXPECT_EQ(XmlOf(document), rendered);
    Add({.name = "2"});
    // One group with both functions, not the old rendering followed by a new one: after the
    // failure the document must still know which element to replace.
    EXPECT_EQ(Outline(), "12]");
    ASSERT_EQ(document->Clear(), S_OK);
    EXPECT_EQ(ContentOf(document), R"(<Functions label="/" fdt:name="/" help="/"/>)");
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
}

TEST_F(Functions, ALoadedTextRendersAsReadUntilACallStartsAnew) {
    const auto build = [this] {
        Add({.name = "Print",
             .isStandard = VARIANT_TRUE,
             .id = 52,
             .mask = fdtDiagnosis,
             .label = "Print",
             .help = "h",
             .hasGUI = VARIANT_TRUE});
        AddGroup("/", "Std", fdtObserve, VARIANT_TRUE);
    };
    build();
    const std::string text = XmlOf(document);
    const auto loaded = NewDocument();
    ASSERT_TRUE(Loads(loaded, text));
    EXPECT_EQ(XmlOf(loaded), text);
    // What the text does not carry does not stand in the way of the same calls.
    document = loaded;
    // A StandardFunction element carries neither label nor hasGUI, though the calls pass both. The
    // first call drops what was loaded, so nothing is left to compare them with.
    build();
    EXPECT_EQ(XmlOf(document), text);

    // The loaded functions stay in their place until the first call; the new ones go to the end.
    const std::string read = R"(<Functions label="a" fdt:name="b" help="c">)"
                             R"(<Functions label="d" fdt:name="e" help="f"/></Functions><!--c-->)";
    for (
        const auto& [call, after] :
        std::initializer_list<std::pair<std::function<void()>, std::string>>{
            {[&] { Add({.name = "n", .label = "", .help = ""}); },
             R"(<Function fdt:name="n" help="" label="" hasGUI="0" resizable="1" functionId="56">)" +
                 kNoStatus + "<appId:FDTApplicationIds/></Function></Functions>"},
            {[&] { AddGroup("b", "g"); },
             R"(<Functions label="L" fdt:name="g" help="H"/></Functions>)"},
            {[&] { EXPECT_EQ(document->Clear(), S_OK); }, ""}}) {
        ASSERT_TRUE(Loads(document, kOpen + read + "</FDT>"));
        EXPECT_EQ(ContentOf(document), read);
        // Asked a second time because giving out the text must not itself replace the loaded
        // functions.
        EXPECT_EQ(ContentOf(document), read);
        call();
        // The comment stood after the loaded functions and now comes first, since their element is
        // removed and the new one appended. The new root has empty names after an Add or AddGroup
        // and "/" after Clear. The name "b" belonged to the loaded text alone, so AddGroup("b",
        // "g") puts g into the root.
        EXPECT_EQ(ContentOf(document),
                  after.empty() ? R"(<!--c--><Functions label="/" fdt:name="/" help="/"/>)"
                                : R"(<!--c--><Functions label="" fdt:name="" help="">)" + after);
        EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
    }
}

TEST_F(Functions, RefusesATextWhoseFrameCannotTakeFunctions) {
    Add({.name = "f"});
    const std::string before = XmlOf(document);
    // Where "fdt" means nothing, no group can be written. Each refusal says why.
    for (const auto& [text, reason] : std::initializer_list<std::pair<const char*, const char*>>{
             {"<FDT><Functions/><Kept/></FDT>", "FDT cannot take functions: The attribute 'fdt:"},
             {"<Other><FDT><Functions/></FDT></Other>", "FDT cannot take functions"},
             {"<FDT/>", "no FDT/Functions"},
             {"<Other><FDT/><FDT><Functions/></FDT></Other>", "not a child of its first FDT"},
             {"<FDT>", "Error #: 0x80040201"}}) {
        EXPECT_EQ(Load(document, text), kFailedUntouched) << text;
        EXPECT_THAT(ErrorOf(document), HasSubstr(reason)) << text;
        EXPECT_EQ(XmlOf(document), before) << text;
    }
}

TEST_F(Functions, RefusesATextThatXmlCannotHold) {
    AddGroup("/", "G");
    Add({.name = "f", .group = "G"});
    const std::string before = XmlOf(document);
    for (const Bstr& text : {Bstr(kUnwritable), LoneSurrogate()}) {
        for (int at = 0; at < 3; ++at) {
            // Puts the bad text in one position, name, label or help, and a good "t" in the other
            // two. With 2 texts, 3 positions and 2 calls that makes 12 refusals, none of which may
            // leave an entry behind.
            const auto pick = [&](int which) { return which == at ? Bstr(text) : "t"_b; };
            EXPECT_EQ(document->AddGroup(VARIANT_FALSE, "G"_b, pick(0), pick(1), pick(2),
                                         fdtnoAppIdSelected),
                      E_FAIL);
            EXPECT_EQ(document->AddFunction(VARIANT_FALSE, 1, "G"_b, pick(0), pick(1), pick(2), 0,
                                            0, 0, 0, 0, 0, 0),
                      E_FAIL);
        }
    }
    EXPECT_EQ(XmlOf(document), before);
}

TEST_F(Functions, AStandardGroupServesOneUse) {
    const std::string before = XmlOf(document);
    // Neither 0, two ids joined, 4096 nor -1 is one application id, and a standard group has room
    // for exactly one.
    for (const LONG appId : {0, fdtDiagnosis | fdtForce, 4096, -1}) {
        EXPECT_EQ(document->AddGroup(VARIANT_TRUE, "/"_b, "S"_b, "L"_b, "H"_b,
                                     static_cast<FDTApplicationId>(appId)),
                  E_FAIL)
            << appId;
    }
    EXPECT_EQ(XmlOf(document), before);
    AddGroup("/", "S", fdtDiagnosis, VARIANT_TRUE);
    EXPECT_THAT(ContentOf(document),
                HasSubstr(R"(<appId:ApplicationId applicationId="fdtDiagnosis"/>)"));
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
}

TEST_F(Functions, GroupsNestNoDeeperThanAReaderTakes) {
    // FDT, the root group, and a function with its application ids below the deepest group.
    constexpr int kDeepest = 200 - 2 - 3;
    // kDeepest is 195. With FDT and the root at levels 1 and 2, the 195th group is at level 197, a
    // function in it at 198, its FDTApplicationIds at 199 and the ApplicationId at 200. Room for
    // these last three is kept when a group is added.
    std::string path = "/";
    int accepted = 0;
    // The path goes on growing after the first refusal. Its segments beyond the deepest group are
    // unknown and skipped, so each further call aims at that same group and is refused again.
    for (int level = 0; level < 1000; ++level, path += "g/") {
        const HRESULT added =
            document->AddGroup(VARIANT_FALSE, Bstr(path), "g"_b, "L"_b, "H"_b, fdtnoAppIdSelected);
        if (added == S_OK) ++accepted;
        ASSERT_EQ(added, level < kDeepest ? S_OK : E_FAIL) << level;
    }
    EXPECT_EQ(accepted, kDeepest);
    // This path of 1000 segments likewise ends in group 195, and the function's application id
    // comes to lie at level 200 exactly.
    Add({.name = "f", .group = path, .mask = fdtDiagnosis});
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST_F(Functions, AFunctionGoesNoDeeperThanAReaderTakes) {
    // The groups of a loaded text are not those of the calls.
    constexpr int kLoaded = 197;
    std::string text = kOpen;
    std::string path;
    for (int level = 0; level < kLoaded; ++level, path += "/g") {
        text += R"(<Functions label="" fdt:name="g" help="">)";
    }
    for (int level = 0; level < kLoaded; ++level) text += "</Functions>";
    ASSERT_TRUE(Loads(document, text + "</FDT>"));
    // The calls know none of the 197 segments, so f goes into the root, and the depth of the
    // loaded groups does not count against it.
    Add({.name = "f", .group = path, .mask = fdtDiagnosis});
    EXPECT_EQ(Outline(), "f]");
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));

    // A frame that moves down after its groups were added takes functions a level less deep.
    ASSERT_TRUE(Loads(document, "<Other>" + kOpen +
                                    R"(<Functions label="" fdt:name="" help=""/></FDT></Other>)"));
    constexpr int kDeepest = 200 - 3 - 3;
    // The path starts with one character and gains two for each group, so the loop ends after 194
    // groups, at 389 characters. Below Other, FDT and the root the deepest group is at level 197,
    // which leaves three levels for a function and its ids.
    for (path = "/"; path.size() < 2 * kDeepest; path += "g/") AddGroup(path, "g");
    ComPtr<IDispatch> dom;
    ASSERT_EQ(document->DOM(dom.put()), S_OK);
    ComPtr<IXMLDOMElement> other;
    ComPtr<IXMLDOMNode> fdt;
    ComPtr<IXMLDOMElement> wrapper;
    ASSERT_EQ(dom.As<IXMLDOMDocument>()->get_documentElement(other.put()), S_OK);
    ASSERT_EQ(other->get_firstChild(fdt.put()), S_OK);
    ASSERT_EQ(dom.As<IXMLDOMDocument>()->createElement("Wrapper"_b, wrapper.put()), S_OK);
    // Wrapper takes the place of FDT and then receives it, which moves the frame down one level in
    // the DOM without a call to the document.
    ASSERT_EQ(other->replaceChild(wrapper.get(), fdt.get(), nullptr), S_OK);
    ASSERT_EQ(wrapper->appendChild(fdt.get(), nullptr), S_OK);

    const std::string before = XmlOf(document);
    // The application id would now lie at level 201. The depth must be measured at the time of the
    // call, not remembered from the load.
    EXPECT_EQ(document->AddFunction(VARIANT_FALSE, 1, Bstr(path), "f"_b, "L"_b, "H"_b, fdtDiagnosis,
                                    0, 0, 0, 0, 0, 0),
              E_FAIL);
    EXPECT_EQ(XmlOf(document), before);
    // Without its last "g/" the path ends in group 193, one level higher, and the ids reach level
    // 200 again.
    path.resize(path.size() - 2);
    Add({.name = "f", .group = path, .mask = fdtDiagnosis});
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
}

// A group or function is refused where a reader would not take its attributes together with
// those of the frame around it, as many as the frame leaves room for.
TEST_F(Functions, TakesNoMoreAttributesThanAReaderTakes) {
    std::set<HRESULT> answers;
    for (int count = 975; count < 995; ++count) {
        SCOPED_TRACE(count);
        const std::string text = "<Other" + Attributes(count) + ">" + kOpen +
                                 R"(<Functions label="" fdt:name="" help=""/></FDT></Other>)";
        const auto calls = {std::function<HRESULT()>([&] {
                                return document->AddGroup(VARIANT_FALSE, "/"_b, "g"_b, "L"_b, "H"_b,
                                                          fdtnoAppIdSelected);
                            }),
                            std::function<HRESULT()>([&] {
                                return document->AddFunction(VARIANT_FALSE, 1, "/"_b, "f"_b, "L"_b,
                                                             "H"_b, fdtDiagnosis, 0, 0, 0, 0, 0, 0);
                            })};
        for (const auto& call : calls) {
            // Loaded anew before each call, so that it starts from the text alone and not from
            // what the call before added.
            ASSERT_TRUE(Loads(document, text));
            const HRESULT added = call();
            answers.insert(added);
            if (added == S_OK) {
                EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
            } else {
                EXPECT_EQ(added, E_FAIL);
                // A refused call must not start the list either, so the loaded text is still given
                // back as read.
                EXPECT_EQ(XmlOf(document), text);
            }
        }
    }
    // Both answers must occur, or the counts would have missed the limit and shown nothing about
    // it.
    EXPECT_EQ(answers, (std::set<HRESULT>{S_OK, E_FAIL}));
}

}  // namespace
}  // namespace zel
