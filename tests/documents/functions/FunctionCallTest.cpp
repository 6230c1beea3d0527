/*
 * Carries a function call as XML from one document to another and checks that function id, phase
 * and application id arrive. A sender takes the three values through Set, XmlOf gives its text, a
 * receiver loads that text, and ValuesOf reads the values back through Get. Around this path the
 * tests edit the text by hand, bring it near the limits of depth and attributes, or pass values
 * that have no name. A document keeps its state between calls, and a Set or Load that fails must
 * leave the values and the text of the last good one.
 */
#include "Content.h"

namespace zel {
namespace {

using Values = std::tuple<LONG, FDTOperationPhase, FDTApplicationId>;

ComPtr<IXMLDtmFunctionCall> NewDocument() {
    return New<IXMLDtmFunctionCall>(&IXMLManager::newXMLDtmFunctionCall);
}

// The bindings refer to the tuple's own elements, so Get fills the result in place. A failing Get
// is recorded but does not stop the test.
Values ValuesOf(const ComPtr<IXMLDtmFunctionCall>& document) {
    Values values;
    auto& [functionId, phase, appId] = values;
    EXPECT_EQ(document->Get(&functionId, &phase, &appId), S_OK);
    return values;
}

// A text that no schema checks.
std::string Unchecked(const std::string& attributes, const std::string& children = "") {
    // The prefixes are bound to plain names instead of x-schema: ones, so a bad value gets as far
    // as the checks of the document itself.
    return R"(<FDT xmlns:func="f" xmlns:ops="o" xmlns:appId="a"><FDTFunctionCall )" + attributes +
           ">" + children + "</FDTFunctionCall></FDT>";
}

TEST(FunctionCall, EachCallOfOneSenderTravelsWithItsOwnValues) {
    // The order of the rows matters, as one sender takes them in turn. The third call has neither
    // phase nor application id, so the attribute and the child written for the second must be gone
    // again. fdtnotSupported is a phase with a name of its own, unlike
    // fdtnoOperationPhaseSelected, which is written as no attribute at all.
    const std::pair<Values, const char*> calls[] = {
        {{7, fdtRuntime, fdtDiagnosis},
         R"(<FDTFunctionCall func:functionId="7" ops:operationPhase="runtime">)"
         R"(<appId:ApplicationId applicationId="fdtDiagnosis"/></FDTFunctionCall>)"},
        {{8, fdtnotSupported, fdtForce},
         R"(<FDTFunctionCall func:functionId="8" ops:operationPhase="notSupported">)"
         R"(<appId:ApplicationId applicationId="fdtForce"/></FDTFunctionCall>)"},
        {{-1, fdtnoOperationPhaseSelected, fdtnoAppIdSelected},
         R"(<FDTFunctionCall func:functionId="-1"/>)"},
    };
    const auto sender = NewDocument();
    for (const auto& [values, content] : calls) {
        const auto& [functionId, phase, appId] = values;
        ASSERT_EQ(sender->Set(functionId, phase, appId), S_OK);
        EXPECT_EQ(ContentOf(sender), content);
        // A new receiver for each call holds nothing from the call before that could pass for a
        // loaded value.
        const auto receiver = NewDocument();
        ASSERT_TRUE(Loads(receiver, XmlOf(sender)));
        EXPECT_EQ(ValuesOf(receiver), values);
    }
}

TEST(FunctionCall, RefusesAPhaseOrAnApplicationIdThatHasNoName) {
    const auto sender = NewDocument();
    ASSERT_EQ(sender->Set(3, fdtRuntime, fdtForce), S_OK);
    const std::string before = XmlOf(sender);
    // Two numbers that are no phase, then two that are no single application id: fdtForce |
    // fdtObserve joins two ids, and 4096 names none. Each row is good in its other half, so the
    // refusal must come from the bad one.
    for (const auto& [phase, appId] : {std::pair(77, int{fdtForce}),
                                       {-1, fdtForce},
                                       {fdtRuntime, fdtForce | fdtObserve},
                                       {fdtRuntime, 4096}}) {
        EXPECT_EQ(sender->Set(4, static_cast<FDTOperationPhase>(phase),
                              static_cast<FDTApplicationId>(appId)),
                  E_FAIL);
    }
    EXPECT_EQ(ValuesOf(sender), Values(3, fdtRuntime, fdtForce));
    EXPECT_EQ(XmlOf(sender), before);
}

TEST(FunctionCall, DeclaresThePrefixesThatALoadedTextLacks) {
    const auto sender = NewDocument();
    const auto receiver = NewDocument();
    // This text declares func alone. The Set below writes an ops attribute and an appId child, and
    // without declarations for both prefixes the receiver could not load the result.
    ASSERT_TRUE(
        Loads(sender, R"(<FDT xmlns:func="f"><FDTFunctionCall func:functionId="1"/></FDT>)"));
    sender->Set(2, fdtEngineering, fdtObserve);
    ASSERT_TRUE(Loads(receiver, XmlOf(sender)));
    EXPECT_EQ(ValuesOf(receiver), Values(2, fdtEngineering, fdtObserve));
}

TEST(FunctionCall, WritesThePhaseWhereTheLoadedTextBindsItsPrefixElsewhere) {
    const auto sender = NewDocument();
    // Here ops is declared, but for urn:other. Finding the prefix in scope is therefore not
    // enough, and Set has to bind it anew for the phase it writes.
    ASSERT_TRUE(Loads(sender,
                      R"(<FDT xmlns="x-schema:DTMFunctionCallSchema.xml")"
                      R"( xmlns:func="x-schema:DTMFunctionsSchema.xml" xmlns:ops="urn:other">)"
                      R"(<FDTFunctionCall func:functionId="1"/></FDT>)"));
    ASSERT_EQ(sender->Set(2, fdtRuntime, fdtObserve), S_OK);
    const auto receiver = NewDocument();
    ASSERT_TRUE(Loads(receiver, XmlOf(sender)));
    EXPECT_EQ(ValuesOf(receiver), Values(2, fdtRuntime, fdtObserve));
}

TEST(FunctionCall, ALoadedCallIsRenderedAsItWasReadUntilTheNextSet) {
    const auto document = NewDocument();
    ASSERT_EQ(document->Set(1, fdtEngineering, fdtDiagnosis), S_OK);
    const std::string text = R"(<FDT xmlns:func="f"><FDTFunctionCall func:functionId="2"/></FDT>)";
    ASSERT_TRUE(Loads(document, text));
    EXPECT_EQ(XmlOf(document), text);
    EXPECT_EQ(ValuesOf(document), Values(2, fdtnoOperationPhaseSelected, fdtnoAppIdSelected));
    ASSERT_EQ(document->Set(3, fdtRuntime, fdtnoAppIdSelected), S_OK);
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(ops:operationPhase="runtime")"));
}

// An application id would lie deeper than a reader takes.
TEST(FunctionCall, RefusesACallThatTheLoadedTextCouldNotHold) {
    // A Set with an application id is refused as a whole, so function id 2 and the text stay. The
    // same document then takes a Set without one, because function id and phase are attributes and
    // add no level.
    const std::string text =
        Nested(R"(<FDT xmlns:func="f"><FDTFunctionCall func:functionId="2"/></FDT>)", 198);
    const auto document = NewDocument();
    ASSERT_TRUE(Loads(document, text));
    EXPECT_EQ(document->Set(3, fdtRuntime, fdtObserve), E_FAIL);
    EXPECT_EQ(ValuesOf(document), Values(2, fdtnoOperationPhaseSelected, fdtnoAppIdSelected));
    EXPECT_EQ(XmlOf(document), text);
    ASSERT_EQ(document->Set(4, fdtRuntime, fdtnoAppIdSelected), S_OK);
    const auto receiver = NewDocument();
    ASSERT_TRUE(Loads(receiver, XmlOf(document)));
    EXPECT_EQ(ValuesOf(receiver), Values(4, fdtRuntime, fdtnoAppIdSelected));
}

TEST(FunctionCall, WhatALoadTakesOver) {
    const std::string force = R"(<appId:ApplicationId applicationId="fdtForce"/>)";
    const std::string observe = R"(<appId:ApplicationId applicationId="fdtObserve"/>)";
    const std::string unknown = R"(<appId:ApplicationId applicationId="fdtOther"/>)";
    // The numbers probe both ends of a signed 32-bit LONG: 2147483647 is taken, blanks included,
    // while 4294967296, which would become 0 if cut to 32 bits, is refused. Of several application
    // ids the first counts, yet an unknown one after it still fails the load. Case matters, so
    // Runtime is refused. An empty phase counts as none, whereas an empty function id is an error.
    const std::tuple<std::string, Outcome, Values> cases[] = {
        {Unchecked(R"(func:functionId=" 2147483647 ")"),
         kSucceeded,
         {2147483647, fdtnoOperationPhaseSelected, fdtnoAppIdSelected}},
        {Unchecked(R"(func:functionId="-2147483648")"),
         kSucceeded,
         {-2147483648, fdtnoOperationPhaseSelected, fdtnoAppIdSelected}},
        // A function that has no 32-bit identifier is none that a DTM offers.
        {Unchecked(R"(func:functionId="4294967296")"),
         kFailedUntouched,
         {1, fdtEngineering, fdtDiagnosis}},
        {Unchecked(R"(func:functionId="-2147483649")"),
         kFailedUntouched,
         {1, fdtEngineering, fdtDiagnosis}},
        {Unchecked(R"(func:functionId="12abc")"),
         kFailedUntouched,
         {1, fdtEngineering, fdtDiagnosis}},
        {Unchecked(R"(func:functionId="")"), kFailedUntouched, {1, fdtEngineering, fdtDiagnosis}},
        // A text without a phase names none.
        {Unchecked(R"(func:functionId="2")", force + observe),
         kSucceeded,
         {2, fdtnoOperationPhaseSelected, fdtForce}},
        {Unchecked(R"(func:functionId="2" ops:operationPhase="Runtime")"),
         kFailedUntouched,
         {1, fdtEngineering, fdtDiagnosis}},
        {Unchecked(R"(func:functionId="2" ops:operationPhase="")"),
         kSucceeded,
         {2, fdtnoOperationPhaseSelected, fdtnoAppIdSelected}},
        {Unchecked(R"(func:functionId="2" ops:operationPhase="runtime")", force + unknown),
         kFailedUntouched,
         {1, fdtEngineering, fdtDiagnosis}},
        {Unchecked(R"(ops:operationPhase="runtime")"),
         kFailedUntouched,
         {1, fdtEngineering, fdtDiagnosis}},
        {"<FDT/>", kFailedUntouched, {1, fdtEngineering, fdtDiagnosis}},
    };
    const auto document = NewDocument();
    // The values are set anew in each pass, since a successful load replaces them and a failed one
    // must show them again. The check of the text after the loop relies on the last row being a
    // load that fails; a row that succeeds there would leave its own text.
    for (const auto& [text, outcome, values] : cases) {
        document->Set(1, fdtEngineering, fdtDiagnosis);
        EXPECT_EQ(Load(document, text), outcome) << text;
        EXPECT_EQ(ValuesOf(document), values) << text;
    }
    // A text that does not load leaves the DOM as the last call wrote it.
    EXPECT_THAT(XmlOf(document),
                HasSubstr(R"(func:functionId="1" ops:operationPhase="engineering")"));
}

TEST(FunctionCall, SaysWhyItRefusesAText) {
    const std::pair<std::string, const char*> cases[] = {
        {"<Other/>", "The text has no FDT/FDTFunctionCall."},
        {"<FDT/>", "The text has no FDT/FDTFunctionCall."},
        {Unchecked(R"(ops:operationPhase="runtime")"),
         "The FDT/FDTFunctionCall has no func:functionId."},
        {Unchecked(R"(func:functionId="4294967296")"),
         "The func:functionId '4294967296' is no 32-bit number."},
        {Unchecked(R"(func:functionId="2" ops:operationPhase="Runtime")"),
         "The ops:operationPhase 'Runtime' names no operation phase."},
        {Unchecked(R"(func:functionId="2")", R"(<appId:ApplicationId applicationId="fdtForce"/>)"
                                             R"(<appId:ApplicationId applicationId="fdtOther"/>)"),
         "The text names the unknown application id 'fdtOther'."},
    };
    const auto document = NewDocument();
    // All rows share the document, so ErrorOf must give the reason of the latest load and not of
    // an earlier one.
    for (const auto& [text, reason] : cases) {
        EXPECT_EQ(Load(document, text), kFailedUntouched) << text;
        EXPECT_THAT(ErrorOf(document), HasSubstr(reason)) << text;
    }
}

// A call carries one application id, whatever a loaded text held.
TEST(FunctionCall, ASetLeavesOneApplicationId) {
    const auto document = NewDocument();
    ASSERT_TRUE(Loads(document, Unchecked(R"(func:functionId="2")",
                                          R"(<appId:ApplicationId applicationId="fdtDiagnosis"/>)"
                                          R"(<appId:ApplicationId applicationId="fdtObserve"/>)")));
    ASSERT_EQ(document->Set(3, fdtRuntime, fdtObserve), S_OK);
    // The loaded root binds ops to "o", so Set declares the prefix again on the call's own
    // element. Of the two loaded ids one is left, with the new value.
    EXPECT_EQ(
        ContentOf(document),
        R"(<FDTFunctionCall func:functionId="3" xmlns:ops="x-schema:FDTOperationPhaseSchema.xml")"
        R"( ops:operationPhase="runtime"><appId:ApplicationId applicationId="fdtObserve"/>)"
        R"(</FDTFunctionCall>)");
    ASSERT_EQ(document->Set(3, fdtRuntime, fdtnoAppIdSelected), S_OK);
    EXPECT_THAT(XmlOf(document), Not(HasSubstr("ApplicationId")));
}

// What the call's element gains counts for each of its application ids as well: near the limit
// of attributes in scope, a Set either gives a text that a peer loads or is refused.
TEST(FunctionCall, ASetNearTheLimitOfAttributesGivesATextThatLoads) {
    const std::string ids = R"(<appId:ApplicationId applicationId="fdtDiagnosis"/>)"
                            R"(<appId:ApplicationId applicationId="fdtObserve"/>)";
    int refused = 0;
    // The counts run across the limit. Set itself adds two attributes to the call's element, the
    // ops declaration and the phase.
    for (int extra = 990; extra <= 1000; ++extra) {
        std::string declarations;
        for (int n = 0; n < extra; ++n) declarations += " xmlns:d" + std::to_string(n) + "='u'";
        std::string text = Unchecked(R"(func:functionId="2")", ids);
        // The first '>' ends the start tag of FDT, so the declarations go onto the root and are in
        // scope for each element below it.
        text.insert(text.find('>'), declarations);
        const auto document = NewDocument();
        // At the upper end a text can be over the limit before any Set. It tells nothing about Set
        // and is skipped.
        if (Load(document, text) != kSucceeded) continue;
        const std::string before = XmlOf(document);
        if (document->Set(3, fdtRuntime, fdtObserve) == S_OK) {
            const auto receiver = NewDocument();
            ASSERT_EQ(Load(receiver, XmlOf(document)), kSucceeded) << extra;
            EXPECT_EQ(ValuesOf(receiver), Values(3, fdtRuntime, fdtObserve));
        } else {
            ++refused;
            // Compared as a bool, so that a failure does not print two texts with about a thousand
            // declarations each.
            EXPECT_TRUE(XmlOf(document) == before);
            EXPECT_EQ(ValuesOf(document), Values(2, fdtnoOperationPhaseSelected, fdtDiagnosis));
        }
    }
    // Without this the test would also pass if no count came near enough to the limit for a
    // refusal.
    EXPECT_GT(refused, 0);
}

// The schema takes a name or a number with blanks around it, and so does the reader.
TEST(FunctionCall, AnApplicationIdIsReadAsTheSchemaTakesIt) {
    const auto sender = NewDocument();
    ASSERT_EQ(sender->Set(7, fdtRuntime, fdtDiagnosis), S_OK);
    std::string text = XmlOf(sender);
    // The blanks go into a text that the document wrote itself. The tab is given as the character
    // reference &#9; because the parser would turn a literal one in an attribute into a blank.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>(R"("fdtDiagnosis")", R"(" fdtDiagnosis&#9;")"),
          {R"("runtime")", R"(" runtime ")"},
          {R"("7")", R"(" 7 ")"}}) {
        text.replace(text.find(from), from.size(), to);
    }
    const auto receiver = NewDocument();
    ASSERT_TRUE(Loads(receiver, text));
    EXPECT_EQ(ValuesOf(receiver), Values(7, fdtRuntime, fdtDiagnosis));
}

TEST(FunctionCall, SchemaRefusesAnIdentifierThatIsNoNumber) {
    const auto document = NewDocument();
    std::string text = XmlOf(document);
    // A new document already holds function id 0, which gives a value to spoil. The 3 replaced
    // characters are the digit and its two quotes.
    text.replace(text.find(R"("0")"), 3, R"("zero")");
    EXPECT_EQ(Load(document, text), kFailedUntouched);
    EXPECT_THAT(ErrorOf(document), HasSubstr("'func:functionId'"));
}

}  // namespace
}  // namespace zel
