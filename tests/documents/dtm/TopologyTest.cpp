/*
 * Exercises the device list of IXMLDtmTopology documents, which are created for one bus category
 * and write the devices of that bus. A device is rendered inside TopologyScan after a pattern
 * element, taken from the template or from a loaded text, whose extra attributes it keeps. The
 * tests mix setting, clearing, loading and rendering to show what survives which step. Devices
 * that could not be written are refused when they are given, and the text is compared before and
 * after to show that nothing was added.
 */
#include "Support.h"

namespace zel {
namespace {

using Topology = ComPtr<IXMLDtmTopology>;

Topology NewDocument(BusCategory category) {
    return New<IXMLDtmTopology>(&IXMLManager::newXMLDtmTopology, category);
}

// Calls the setters of all three kinds on one document, whatever its category. Each must return
// S_OK, also for a foreign bus, whose device then stays out of the text.
void SetADeviceOfEachBus(const Topology& document) {
    const Bstr tag(kAwkward);
    // The serial number -2 is written as 65534, which is 65536 - 2.
    EXPECT_EQ(document->SetZelcomDevice(200, tag, -2), S_OK);
    EXPECT_EQ(document->SetHARTDevice(17, 33, tag, 5), S_OK);
    // The last argument shows how the device type is read: the leading blank and the trailing z
    // are ignored, and 0x0301 is 3 * 256 + 1, written as 769. The H1 document writes H1Device
    // although ioGateway is passed.
    EXPECT_EQ(document->SetFFDevice(ioGateway, tag, "id"_b, "00A1"_b, 255, 2, 4096, 20, 7, "vfd"_b,
                                    " 0x0301z"_b),
              S_OK);
}

TEST(Topology, RendersTheCurrentDevicesOfItsOwnBusAnyNumberOfTimes) {
    const std::string tag = "fdt:tag=\"" + std::string(kAwkwardInXml) + '"';
    // The complete element expected for each category. The HSE device is written without any of
    // the values that were set.
    const std::pair<BusCategory, std::string> cases[] = {
        {bcZelCOM, R"(<zel:ZELCOMDevice deviceTypeId="200" )" + tag + R"( serialNumber="65534"/>)"},
        {bcHart,
         R"(<fdthartdevice:HARTDevice fdthart:manufacturerId="17" fdthart:deviceTypeId="33" )" +
             tag + R"( fdthart:shortAddress="5"/>)"},
        {bcFFH1, R"(<fdtffdevice:FoundationFieldbusH1Device fftypes:deviceType="H1Device" )" + tag +
                     R"( fftypes:devID="id"><fftypes:VfdIdentification deviceRevision="255")"
                     R"( ddRevision="2" devType="769" fdt:manufacturerId="00A1" vfdTag="vfd"/>)"
                     R"(<fftypes:DataLinkAddress linkId="4096" nodeId="20" selector="7"/>)"
                     R"(</fdtffdevice:FoundationFieldbusH1Device>)"},
        {bcFFHSE, "<fdtffdevice:FoundationFieldbusHSEDevice/>"},
    };
    for (const auto& [category, device] : cases) {
        const auto document = NewDocument(category);
        const std::string empty = XmlOf(document);
        EXPECT_THAT(empty, HasSubstr("<TopologyScan/>"));

        SetADeviceOfEachBus(document);
        const std::string text = XmlOf(document);
        // The list tags directly around the device prove that the devices of the other buses were
        // left out.
        EXPECT_THAT(text, HasSubstr("<TopologyScan>" + device + "</TopologyScan>"));
        EXPECT_EQ(XmlOf(document), text);
        EXPECT_TRUE(Loads(NewDocument(category), text));

        // A loaded text keeps its devices until the list changes.
        ASSERT_TRUE(Loads(document, text));
        // Clearing also removes devices that came from a loaded text, and the result equals the
        // text of the untouched document, so the pattern leaves no trace in it.
        document->SetClear();
        EXPECT_EQ(XmlOf(document), empty);
        // Loading the text again after the list was cleared and rendered must bring the devices
        // back unchanged.
        ASSERT_TRUE(Loads(document, text));
        EXPECT_EQ(XmlOf(document), text);
    }
}

TEST(Topology, ASerialNumberIsWrittenAsTheUnsignedSixteenBits) {
    // The values sit at the edges of the sign bit: 0x8000 as a short is -32768 and is written as
    // -32768 + 65536 = 32768, and -1 becomes 65535.
    const std::pair<short, std::string> cases[] = {
        {0, "0"}, {0x7FFF, "32767"}, {static_cast<short>(0x8000), "32768"}, {-1, "65535"}};
    for (const auto& [number, text] : cases) {
        const auto document = NewDocument(bcZelCOM);
        ASSERT_EQ(document->SetZelcomDevice(7, "t"_b, number), S_OK);
        const std::string rendered = XmlOf(document);
        EXPECT_THAT(rendered, HasSubstr(R"(serialNumber=")" + text + '"'));
        EXPECT_TRUE(Loads(NewDocument(bcZelCOM), rendered));
    }
}

TEST(Topology, ALoadedTextGivesThePatternAndKeepsItsSchema) {
    const auto document = NewDocument(bcZelCOM);
    const std::string scan = R"(<TopologyScan xmlns:zel="z" xmlns:fdt="f">)";
    // The loaded device carries an attribute of its own, a="b", and is followed by a schema
    // element and a comment, so that the steps below can show which of these outlive a change of
    // the list.
    ASSERT_TRUE(Loads(document, scan + R"(<zel:ZELCOMDevice a="b" deviceTypeId="" fdt:tag="" )"
                                       R"(serialNumber=""/><zel:Schema/><!--c--></TopologyScan>)"));
    const std::string loaded = XmlOf(document);
    EXPECT_THAT(loaded, HasSubstr(R"(<zel:ZELCOMDevice a="b")"));
    document->SetClear();
    // The schema element and the declarations on TopologyScan stay, while the device and the
    // comment are gone.
    EXPECT_EQ(XmlOf(document), scan + "<zel:Schema/></TopologyScan>");
    document->SetZelcomDevice(12, "TT-101"_b, 471);
    // A null tag is accepted and written as an empty attribute.
    document->SetZelcomDevice(13, nullptr, 472);
    // Both devices repeat a="b" from the loaded pattern although the list was rendered empty in
    // between. They stand behind the schema element in the order in which they were given.
    EXPECT_EQ(
        XmlOf(document),
        scan + R"(<zel:Schema/>)"
               R"(<zel:ZELCOMDevice a="b" deviceTypeId="12" fdt:tag="TT-101" serialNumber="471"/>)"
               R"(<zel:ZELCOMDevice a="b" deviceTypeId="13" fdt:tag="" serialNumber="472"/>)"
               R"(</TopologyScan>)");
}

// A text without the list is refused, with its reason, and the document keeps what it held.
TEST(Topology, ATextWithoutTheListOfDevicesIsRefused) {
    for (const char* text : {"<FDT/>", "<Other/>", "<FDT><Other/></FDT>"}) {
        const auto document = NewDocument(bcZelCOM);
        // A device is set first, so that a load which emptied the document before failing would be
        // noticed.
        ASSERT_EQ(document->SetZelcomDevice(12, "TT-101"_b, 471), S_OK);
        const std::string before = XmlOf(document);
        EXPECT_EQ(Load(document, text), kFailedUntouched) << text;
        EXPECT_THAT(ErrorOf(document), HasSubstr("The text has no TopologyScan element.")) << text;
        EXPECT_EQ(XmlOf(document), before) << text;
    }
}

TEST(Topology, WhatCannotBeWrittenFails) {
    EXPECT_EQ(RefusalOf(NewDocument(bcPBDPV1)), Refusal(E_FAIL, {}));

    // A text that XML cannot hold is refused at once.
    const auto document = NewDocument(bcZelCOM);
    // A valid device goes in first, so the comparison below shows that a refused one is neither
    // added nor disturbs what is there.
    ASSERT_EQ(document->SetZelcomDevice(1, "one"_b, 1), S_OK);
    const std::string before = XmlOf(document);
    // XML 1.0 has no way to hold the character U+0001, not even as a character reference.
    EXPECT_EQ(document->SetZelcomDevice(1, "\x01"_b, 1), E_FAIL);
    EXPECT_EQ(document->SetZelcomDevice(1, LoneSurrogate(), 1), E_FAIL);
    EXPECT_EQ(XmlOf(document), before);
    const auto hart = NewDocument(bcHart);
    EXPECT_EQ(hart->SetHARTDevice(1, 2, Bstr(kUnwritable), 3), E_FAIL);
    const auto ff = NewDocument(bcFFH1);
    // Here the tag and the identifiers are fine and a later text is the bad one. The list must
    // stay empty, with no half-filled device.
    EXPECT_EQ(
        ff->SetFFDevice(h1Device, "t"_b, "id"_b, "m"_b, 1, 1, 1, 1, 1, LoneSurrogate(), "1"_b),
        E_FAIL);
    EXPECT_THAT(XmlOf(ff), HasSubstr("<TopologyScan/>"));

    // A template without the pattern is a fault of the installation, which the first device meets.
    const auto withoutPattern = New<IXMLDtmTopology>(
        NewManagerWithTemplate("DtmTopologyZelcomTemplate.xml", "<TopologyScan/>"),
        &IXMLManager::newXMLDtmTopology, bcZelCOM);
    // This failure arrives as an exception and not as a return code. Creating the document has
    // already succeeded with the same template.
    EXPECT_EQ(ThrownBy([&] { withoutPattern->SetZelcomDevice(12, "TT-101"_b, 471); }),
              "COM ERROR: ZELFDTXML, Description:  Source: ");
    EXPECT_EQ(XmlOf(withoutPattern), "<TopologyScan/>");
}

// A pattern that lacks an attribute gets it where its schema allows it, with fdt bound where the
// text leaves it unbound; otherwise the device is refused when it is given, and the text stays as
// it was.
TEST(Topology, ADeviceIsTakenOnlyWhereItCanBeWritten) {
    // In the first case the text leaves fdt undeclared, so the device must bring the declaration
    // itself. In the second, TopologyScan declares it and the device must not repeat it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", R"(xmlns:fdt="x-schema:FDTDataTypesSchema.xml" )"},
        {R"( xmlns:fdt="f")", ""},
    };
    for (const auto& [declared, bound] : cases) {
        std::string loaded = R"(<TopologyScan xmlns:zel="z")";
        loaded += declared;
        // The pattern has just deviceTypeId. That attribute keeps its place with the new value,
        // and the missing fdt:tag and serialNumber follow it.
        loaded += R"(><zel:ZELCOMDevice deviceTypeId="1"/></TopologyScan>)";
        std::string device = R"(<zel:ZELCOMDevice deviceTypeId="12" )";
        device += bound;
        device += R"(fdt:tag="TT-101" serialNumber="471"/>)";
        const auto document = NewDocument(bcZelCOM);
        ASSERT_TRUE(Loads(document, loaded));
        ASSERT_EQ(document->SetZelcomDevice(12, "TT-101"_b, 471), S_OK);
        const std::string text = XmlOf(document);
        EXPECT_THAT(text, HasSubstr(device));
        EXPECT_TRUE(Loads(NewDocument(bcZelCOM), text));
    }

    // One more element would nest deeper than a reader takes.
    const std::string scan = XmlOf(NewDocument(bcHart));
    for (const int levels : {198, 197}) {
        const auto deep = NewDocument(bcHart);
        // Whatever stands before the FDT element is cut off, since an XML declaration may not
        // appear inside other elements.
        ASSERT_TRUE(Loads(deep, Nested(scan.substr(scan.find("<FDT")), levels)));
        EXPECT_EQ(deep->SetHARTDevice(1, 2, "t"_b, 3), levels == 198 ? E_FAIL : S_OK) << levels;
        // Holds for both depths: after the refusal as well, the text must still be one that a new
        // document loads.
        EXPECT_TRUE(Loads(NewDocument(bcHart), XmlOf(deep)));
    }
}

// A pattern that a failed GetXML took from the DOM is not the one that the next device gets.
TEST(Topology, AFailedRenderingKeepsNoPattern) {
    const std::string text =
        R"(<FDT xmlns:zel="z" xmlns:fdt="f" xmlns:q="x-schema:FDTDataTypesSchema.xml">)"
        R"(<TopologyScan><zel:ZELCOMDevice extra="A" deviceTypeId="" fdt:tag="")"
        R"( serialNumber=""/></TopologyScan></FDT>)";
    // Runs the same steps with or without a failed rendering in the middle and returns the final
    // text, so any difference between the two runs can come from the failure alone.
    const auto rendered = [&](bool failing) {
        const auto document = NewDocument(bcZelCOM);
        EXPECT_TRUE(Loads(document, text));
        document->SetClear();
        ComPtr<IDispatch> dom;
        // The edits below act on the document's own DOM, not on a copy: the attribute set on its
        // root is what makes the rendering fail.
        EXPECT_EQ(document->get_DOM(dom.put()), S_OK);
        ComPtr<IXMLDOMElement> root;
        ComPtr<IXMLDOMNode> scan;
        ComPtr<IXMLDOMNode> pattern;
        EXPECT_EQ(dom.As<IXMLDOMDocument>()->get_documentElement(root.put()), S_OK);
        EXPECT_EQ(root->get_firstChild(scan.put()), S_OK);
        EXPECT_EQ(scan->get_firstChild(pattern.put()), S_OK);
        // After SetClear the DOM still contains the device element. Changing extra from A to B
        // makes it visible which state of the pattern a later device was built from.
        EXPECT_EQ(pattern.As<IXMLDOMElement>()->setAttribute("extra"_b, Variant("B")), S_OK);
        if (failing) {
            // A name of the fdt namespace under another prefix.
            EXPECT_EQ(root->setAttribute("q:tag"_b, Variant("1")), S_OK);
            EXPECT_EQ(RefusalOf(document), Refusal(E_FAIL, std::nullopt));
            // Takes the cause of the failure away again, so that both runs go on with the same
            // DOM.
            EXPECT_EQ(root->removeAttribute("q:tag"_b), S_OK);
        }
        // With the element gone from the DOM, the next device has to be built from a pattern held
        // elsewhere. One kept by the failed rendering would show up here.
        EXPECT_EQ(scan->removeChild(pattern.get(), nullptr), S_OK);
        EXPECT_EQ(document->SetZelcomDevice(12, "TT-101"_b, 471), S_OK);
        return XmlOf(document);
    };
    // The run without a failure is the reference, so the test does not fix which pattern is used,
    // just that the failure has no influence on it.
    EXPECT_EQ(rendered(true), rendered(false));
}

}  // namespace
}  // namespace zel
