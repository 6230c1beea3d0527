#include "Support.h"

namespace zel {
namespace {

using Topology = ComPtr<IXMLDtmTopology>;

Topology NewDocument(BusCategory category) {
    return New<IXMLDtmTopology>(&IXMLManager::newXMLDtmTopology, category);
}

void SetADeviceOfEachBus(const Topology& document) {
    const Bstr tag(kAwkward);
    EXPECT_EQ(document->SetZelcomDevice(200, tag, -2), S_OK);
    EXPECT_EQ(document->SetHARTDevice(17, 33, tag, 5), S_OK);
    EXPECT_EQ(document->SetFFDevice(ioGateway, tag, "id"_b, "00A1"_b, 255, 2, 4096, 20, 7, "vfd"_b,
                                    " 0x0301z"_b),
              S_OK);
}

TEST(Topology, RendersTheCurrentDevicesOfItsOwnBusAnyNumberOfTimes) {
    const std::string tag = "fdt:tag=\"" + std::string(kAwkwardInXml) + '"';
    const std::pair<BusCategory, std::string> cases[] = {
        {bcZelCOM, R"(<zel:ZELCOMDevice deviceTypeId="200" )" + tag + R"( serialNumber="-2"/>)"},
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
        EXPECT_THAT(text, HasSubstr("<TopologyScan>" + device + "</TopologyScan>"));
        EXPECT_EQ(XmlOf(document), text);
        EXPECT_TRUE(Loads(NewDocument(category), text));

        ASSERT_TRUE(Loads(document, empty));
        EXPECT_EQ(XmlOf(document), text);
        document->SetClear();
        EXPECT_EQ(XmlOf(document), empty);
    }
}

TEST(Topology, ALoadedTextGivesThePatternAndKeepsItsSchema) {
    const auto document = NewDocument(bcZelCOM);
    const std::string scan = R"(<TopologyScan xmlns:zel="z" xmlns:fdt="f">)";
    ASSERT_TRUE(Loads(document, scan + R"(<zel:ZELCOMDevice a="b" deviceTypeId="" fdt:tag="" )"
                                       R"(serialNumber=""/><zel:Schema/><!--c--></TopologyScan>)"));
    EXPECT_EQ(XmlOf(document), scan + "<zel:Schema/></TopologyScan>");
    document->SetZelcomDevice(12, "TT-101"_b, 471);
    document->SetZelcomDevice(13, nullptr, 472);
    EXPECT_EQ(
        XmlOf(document),
        scan + R"(<zel:Schema/>)"
               R"(<zel:ZELCOMDevice a="b" deviceTypeId="12" fdt:tag="TT-101" serialNumber="471"/>)"
               R"(<zel:ZELCOMDevice a="b" deviceTypeId="13" fdt:tag="" serialNumber="472"/>)"
               R"(</TopologyScan>)");
}

TEST(Topology, WhatCannotBeWrittenFails) {
    EXPECT_EQ(RefusalOf(NewDocument(bcPBDPV1)), Refusal(E_FAIL, {}));

    const auto document = NewDocument(bcZelCOM);
    document->SetZelcomDevice(1, "\x01"_b, 1);
    EXPECT_EQ(RefusalOf(document), Refusal(E_FAIL, {}));

    const auto withoutPattern = New<IXMLDtmTopology>(
        NewManagerWithTemplate("DtmTopologyZelcomTemplate.xml", "<TopologyScan/>"),
        &IXMLManager::newXMLDtmTopology, bcZelCOM);
    SetADeviceOfEachBus(withoutPattern);
    EXPECT_EQ(ThrownBy([&] { XmlOf(withoutPattern); }),
              "COM ERROR: ZELFDTXML, Description:  Source: ");
}

}  // namespace
}  // namespace zel
