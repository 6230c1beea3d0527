/*
 * Writes lists of item descriptions, item values and selected ids and reads them back from the XML
 * text or as SAFEARRAYs. Each test works on a new document held by its fixture. Item and selection
 * lists start with a template entry, so tests call RemoveTemplateNode before or after the first
 * addition to see just their own entries. An entry is written whole, or the call fails and leaves
 * the list as it was. A text without a list can still load; the calls that need the list then
 * fail.
 */
#include <cmath>
#include <numeric>

#include "Content.h"

namespace zel {
namespace {

using Texts = std::vector<std::optional<std::string>>;

Texts TextsOf(const SafeArray& array) {
    EXPECT_EQ(array.get()->rgsabound[0].lLbound, 0);
    const std::span<BSTR> elements = com::ElementsOf<BSTR>(array.get()).value();
    Texts texts;
    // A null BSTR becomes nullopt, which keeps an item without a readable value apart from one
    // whose value is an empty string.
    for (BSTR text : elements)
        texts.push_back(text ? std::optional(com::TextOf(text)) : std::nullopt);
    return texts;
}

class ItemInfoList : public testing::Test {
protected:
    // Gives the same value for every optional argument.
    HRESULT Add(const Variant& optional, SafeArray kinds = {}) {
        return document->SetAttributes(optional, "id"_b, nullptr, optional, "name"_b, DataInt,
                                       itemType_standard, optional, optional, optional, optional,
                                       optional, kinds.address());
    }

    ComPtr<IXMLDtmItemInfoList> document =
        New<IXMLDtmItemInfoList>(&IXMLManager::newXMLDtmItemInfoList);
};

TEST_F(ItemInfoList, WritesEveryArgumentThatIsNotEmpty) {
    SafeArray none;
    // The two arguments that hold "unused" appear nowhere in the expected text. "maybe" is no
    // truth value and gives fdt:writeAccess 0.
    ASSERT_EQ(
        document->SetAttributes(Variant(7), "PV"_b, "unused"_b, Variant("unused"), Bstr(kAwkward),
                                DataReal, itemType_special, Variant("d"), Variant("m"), Variant(1),
                                Variant("maybe"), Variant("l"), none.address()),
        S_OK);
    // An empty Variant leaves its attribute out, while VT_NULL below writes it with an empty
    // value, or with 0 for the two access flags.
    ASSERT_EQ(Add(Variant()), S_OK);
    ASSERT_EQ(Add(Variant(VT_NULL, 0)), S_OK);
    EXPECT_EQ(
        ContentOf(document),
        R"(<DtmItemInfoList><DtmItemInfo fdt:nodeId="7" fdt:id="PV" fdt:name=")" +
            std::string(kAwkwardInXml) +
            R"(" fdt:dataType="float" itemType="special" fdt:descriptor="d" modulName="m")"
            R"( fdt:readAccess="1" fdt:writeAccess="0" label="l"/>)"
            R"(<DtmItemInfo fdt:id="id" fdt:name="name" fdt:dataType="int" itemType="standard"/>)"
            R"(<DtmItemInfo fdt:nodeId="" fdt:id="id" fdt:name="name" fdt:dataType="int")"
            R"( itemType="standard" fdt:descriptor="" modulName="" fdt:readAccess="0")"
            R"( fdt:writeAccess="0" label=""/></DtmItemInfoList>)");
    EXPECT_TRUE(Loads(document, XmlOf(document)));
}

TEST_F(ItemInfoList, NamesEveryKindWhateverTheArraysBounds) {
    const auto names = Split(
        "others alarm analogInput analogOutput computation contained correction device diagnostic "
        "digitalInput digitalOutput discretInput discreteOutput dynamic frequencyInput "
        "frequencyOutput input local localDisplay operate output service tune others others",
        " ");
    SafeArray kinds(VT_I4, names.size(), 1);
    const std::span<LONG> values = com::ElementsOf<LONG>(kinds.get()).value();
    // Fills in -1 to 23 for the 25 names: 0 is alarm, 21 is tune, and -1, 22 and 23 all give
    // others. The array's first index is 1, which must not shift or drop a kind.
    std::iota(values.begin(), values.end(), -1);
    ASSERT_EQ(Add(Variant(), std::move(kinds)), S_OK);

    std::string children;
    for (const auto name : names)
        children += R"(<ItemKind itemKind=")" + std::string(name) + "\"/>";
    EXPECT_THAT(XmlOf(document), HasSubstr(R"("standard">)" + children + "</DtmItemInfo>"));
    EXPECT_TRUE(Loads(document, XmlOf(document)));
}

TEST_F(ItemInfoList, AnItemIsWrittenWholeOrNotAtAll) {
    // The three inputs are a text that XML cannot hold, bytes where a text is needed, and an array
    // whose elements are not VT_I4. The kinds are children of the item, so a bad array must not
    // leave an item without them.
    EXPECT_EQ(Add(Variant(kUnwritable)), E_FAIL);
    EXPECT_EQ(Add(Variant::OfBytes(Bytes{1})), E_FAIL);
    EXPECT_EQ(Add(Variant(), SafeArray(VT_I2, 3)), E_FAIL);
    EXPECT_EQ(ContentOf(document), "<DtmItemInfoList/>");
    // This text loads but has no list to add to, so the failure comes with the Add.
    ASSERT_TRUE(Loads(document, "<FDT/>"));
    EXPECT_EQ(Add(Variant()), E_FAIL);
}

class ItemList : public testing::Test {
protected:
    static ComPtr<IXMLDtmItemList> NewDocument() {
        return New<IXMLDtmItemList>(&IXMLManager::newXMLDtmItemList);
    }

    HRESULT Add(std::string_view id, DataStorageType type, const Variant& value,
                VARIANT_BOOL isError = VARIANT_FALSE, QualityBits quality = quality_good) {
        return document->SetDtmItem(Bstr(id), "2004-01-01T12:00:00"_b, quality, isError, type,
                                    value, "Low"_b);
    }

    // The ids and the values that a second document reads from a text.
    static std::pair<Texts, Texts> Received(const std::string& text) {
        const auto receiver = NewDocument();
        EXPECT_TRUE(Loads(receiver, text));
        SafeArray ids;
        SafeArray values;
        com::ThrowIfFailed(receiver->GetDtmItemList(ids.put(), values.put()));
        return {TextsOf(ids), TextsOf(values)};
    }

    ComPtr<IXMLDtmItemList> document = NewDocument();
};

TEST_F(ItemList, EveryKindOfValueTravels) {
    // Each row gives the type, the value passed, the XML it becomes and the text that a reader
    // returns. -0.1F must come out as -0.1, without the digits a float shows when widened to
    // double. 37987.75 is an OLE date, counted in days from 1899-12-30, so .75 is 18:00. An
    // enumeration comes back as its index 3, not as its name Low.
    const std::tuple<DataStorageType, Variant, std::string, std::string> cases[] = {
        {DataInt, Variant(42), R"("int"><fdt:NumberData number="42"/>)", "42"},
        {DataReal, Variant(-0.1F), R"("float"><fdt:NumberData number="-0.1"/>)", "-0.1"},
        {dtString, Variant(kAwkward),
         R"("ascii"><fdt:StringData string=")" + std::string(kAwkwardInXml) + R"("/>)",
         std::string(kAwkward)},
        {PackedAc08, Variant(""), R"("packedAscii"><fdt:StringData string=""/>)", ""},
        {dtDate, Variant::OfDate(37987.75), R"("date"><fdt:TimeData time="2004-01-01T18:00:00"/>)",
         "2004-01-01T18:00:00"},
        {dtBinhex, Variant::OfBytes(Bytes{0x00, 0xAB}),
         R"("binary"><fdt:BinaryVariable binData="00ab"/>)", "00ab"},
        {dtEnumeration, Variant(3.0),
         R"("enumerator"><fdt:EnumeratorVariable><fdt:Variable>)"
         R"(<fdt:EnumeratorEntry index="3" name="Low"/></fdt:Variable></fdt:EnumeratorVariable>)",
         "3"},
    };
    for (const auto& [type, value, variant, text] : cases) {
        ASSERT_EQ(Add("T1", type, value), S_OK);
        // In the first pass this takes out the template, in later ones the T1 of the pass before,
        // so the text holds just the new item.
        ASSERT_EQ(document->RemoveTemplateNode(), S_OK);
        EXPECT_EQ(ContentOf(document),
                  R"(<DtmItemList><DtmItem fdt:id="T1"><TimeStamp fdt:time="2004-01-01T12:00:00"/>)"
                  R"(<Quality qualityBits="good"/><fdt:Variant dataType=)" +
                      variant + "</fdt:Variant></DtmItem></DtmItemList>");
        EXPECT_EQ(Received(XmlOf(document)), std::pair(Texts{"T1"}, Texts{text}));
    }
}

TEST_F(ItemList, NamesEveryQuality) {
    // Counts from 0 to 17 in step with the names: 14 is good, and 16 and 17 both give undefined.
    // The items are marked as errors, so an ItemError stands in place of the fdt:Variant.
    int quality = 0;
    for (const std::string_view name : Split(
             "bad badConfigurationError badNotConnected badDeviceFailure badSensorFailure "
             "badLastKnownValue badCommFailure badOutOfService badWaitingForInitialData uncertain "
             "uncertainLastUsableValue uncertainSensorNotAccurate uncertainEUExceeded "
             "uncertainSubNormal good goodLocalOverride undefined undefined",
             " ")) {
        ASSERT_EQ(Add("T1", DataInt, Variant(), VARIANT_TRUE, QualityBits(quality++)), S_OK);
        ASSERT_EQ(document->RemoveTemplateNode(), S_OK);
        EXPECT_THAT(XmlOf(document), HasSubstr(R"(<Quality qualityBits=")" + std::string(name) +
                                               R"("/><ItemError/></DtmItem>)"));
        EXPECT_TRUE(Loads(document, XmlOf(document)));
    }
}

TEST_F(ItemList, ValuesLineUpWithTheirIds) {
    document->RemoveTemplateNode();
    // VARIANT_TRUE makes A an error item, which keeps its place among the ids with a null value. B
    // passes a plain 1, which is not VARIANT_TRUE, and so keeps its value 2.
    ASSERT_EQ(Add("A", DataInt, Variant(1), VARIANT_TRUE), S_OK);
    ASSERT_EQ(Add("B", DataInt, Variant(2), 1), S_OK);
    EXPECT_EQ(Received(XmlOf(document)), std::pair(Texts{"A", "B"}, Texts{std::nullopt, "2"}));

    const auto item = [](const std::string& id, const std::string& type) {
        return "<Any " + id + "><fdt:Variant " + type +
               R"(><fdt:NumberData number="5"/></fdt:Variant></Any>)";
    };
    // The item without an id is left out of both arrays. A has a type that does not fit its
    // NumberData, B an unknown type and C none; each gives a null value instead of being dropped,
    // so D's 5 stays in fourth place.
    EXPECT_EQ(
        Received(R"(<FDT xmlns:fdt="f"><DtmItemList>text<!--comment-->)" +
                 item("", R"(dataType="int")") + item(R"(fdt:id="A")", R"(dataType="ascii")") +
                 item(R"(fdt:id="B")", R"(dataType="other")") + item(R"(fdt:id="C")", "") +
                 item(R"(fdt:id="D")", R"(dataType="int")") + "</DtmItemList></FDT>"),
        std::pair(Texts{"A", "B", "C", "D"}, Texts{std::nullopt, std::nullopt, std::nullopt, "5"}));
}

TEST_F(ItemList, AnItemIsWrittenWholeOrNotAtAll) {
    // With the template gone, the empty list below shows that no refused item left a trace. The
    // last RemoveTemplateNode then has nothing to take out and fails.
    document->RemoveTemplateNode();
    EXPECT_EQ(Add(kUnwritable, DataInt, Variant(1)), E_FAIL);
    EXPECT_EQ(Add("A", dtString, Variant(kUnwritable)), E_FAIL);
    // The values from here on do not fit their types: not-a-number has no decimal text, "soon" is
    // no date, 1 is no byte array, and an enumeration needs an index, not a name.
    EXPECT_EQ(Add("A", DataReal, Variant(std::nan(""))), E_FAIL);
    EXPECT_EQ(Add("A", dtDate, Variant("soon")), E_FAIL);
    EXPECT_EQ(Add("A", dtBinhex, Variant(1)), E_FAIL);
    EXPECT_EQ(Add("A", dtEnumeration, Variant("Low")), E_FAIL);
    EXPECT_EQ(ContentOf(document), "<DtmItemList/>");
    EXPECT_EQ(document->RemoveTemplateNode(), E_FAIL);
}

TEST_F(ItemList, ATextThatTheSchemaRefusesLeavesTheListAsItWas) {
    ASSERT_EQ(Add("A", DataInt, Variant(1)), S_OK);
    const std::string before = XmlOf(document);
    std::string text = before;
    // The 10 characters are number="1" with its quotes.
    text.replace(text.find(R"(number="1")"), 10, R"(number="one")");
    EXPECT_EQ(Load(document, text), kFailedUntouched);
    EXPECT_EQ(XmlOf(document), before);
}

class ItemSelection : public testing::Test {
protected:
    Texts Ids() {
        SafeArray ids;
        com::ThrowIfFailed(document->GetItemSelectionList(ids.put()));
        return TextsOf(ids);
    }

    ComPtr<IXMLDtmItemSelection> document =
        New<IXMLDtmItemSelection>(&IXMLManager::newXMLDtmItemSelection);
};

TEST_F(ItemSelection, IdsTravelInTheirOrder) {
    ASSERT_EQ(document->SetItemSelection("A"_b), S_OK);
    // A was added before this call and stays, so the entry taken out is the template and not the
    // newest one.
    ASSERT_EQ(document->RemoveTemplateNode(), S_OK);
    EXPECT_EQ(ContentOf(document),
              R"(<DtmItemSelectionList><DtmItemSelection fdt:id="A"/></DtmItemSelectionList>)");
    EXPECT_EQ(document->SetItemSelection(Bstr(kAwkward)), S_OK);
    // The refused text leaves no entry between its neighbours. A is then added a second time, and
    // both are kept, as repeats are not merged.
    EXPECT_EQ(document->SetItemSelection(Bstr(kUnwritable)), E_FAIL);
    EXPECT_EQ(document->SetItemSelection("A"_b), S_OK);
    ASSERT_TRUE(Loads(document, XmlOf(document)));
    EXPECT_EQ(Ids(), (Texts{"A", std::string(kAwkward), "A"}));
}

TEST_F(ItemSelection, AnyChildWithAnIdCounts) {
    document->RemoveTemplateNode();
    // An empty list gives an empty array, not an error.
    EXPECT_EQ(Ids(), Texts());
    ASSERT_TRUE(Loads(document, R"(<FDT xmlns:fdt="f"><DtmItemSelectionList>text<Other/>)"
                                R"(<Other fdt:id="A"/></DtmItemSelectionList></FDT>)"));
    EXPECT_EQ(Ids(), Texts{"A"});
    // The list has children but no DtmItemSelection, and the call fails instead of taking out one
    // of the others.
    EXPECT_EQ(document->RemoveTemplateNode(), E_FAIL);

    // Here the list itself is absent. The load succeeds, and both reading and adding fail, unlike
    // the empty list above.
    ASSERT_TRUE(Loads(document, "<FDT/>"));
    EXPECT_EQ(document->GetItemSelectionList(SafeArray().put()), E_FAIL);
    EXPECT_EQ(document->SetItemSelection("A"_b), E_FAIL);
}

}  // namespace
}  // namespace zel
