#include "Content.h"

namespace zel {
namespace {

std::string Instrument(const std::string& manufacturerId, const std::string& deviceType,
                       const std::string& model) {
    return "<Instrument><Manufacturer_ID>" + manufacturerId + "</Manufacturer_ID><Device_Type>" +
           deviceType + "</Device_Type><Manufacturer>A</Manufacturer>" +
           (model.empty() ? "" : "<Model>" + model + "</Model>") +
           "<Description>C</Description></Instrument>";
}

class Documentation : public testing::Test {
protected:
    ComPtr<IXMLDtmDocumentation> document =
        New<IXMLDtmDocumentation>(&IXMLManager::newXMLDtmDocumentation);
    TemporaryDirectory directory;
    const std::string catalogue = directory.Write(
        "catalogue.xml",
        "<Fieldbus><Instrument/>" + Instrument("0x1a", "0x2", "other") +
            Instrument("0x1A", "0xFfFf", "") + Instrument("0x1A", "0xFfFf", "first") +
            Instrument("0x1a", "0xffff", "second") + Instrument("0X7", "5", "zero") +
            Instrument("0xffffffff", "0x1h", "last") + "</Fieldbus>");
};

TEST_F(Documentation, AddsVariablesAndTheDirectoryOfTheGraphic) {
    ASSERT_TRUE(Loads(document, kDocumentationText));
    EXPECT_EQ(document->AddVariable("Tag"_b, Bstr(kAwkward), "Name"_b), S_OK);
    EXPECT_EQ(document->AddVariable(nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(document->AddGraphicReference("images"_b), S_OK);
    EXPECT_EQ(document->AddGraphicReference("C:\\"_b), S_OK);
    EXPECT_EQ(ContentOf(document),
              R"(<DocumentVariables><GraphicReference path="C:\\images\logo.png"/>)"
              R"(<DocumentVariable fdt:name="Tag" fdt:descriptor="Name" fdt:display=")" +
                  std::string(kAwkwardInXml) +
                  R"("/><DocumentVariable fdt:name="" fdt:descriptor="" fdt:display=""/>)"
                  R"(</DocumentVariables>)");
    const std::string before = XmlOf(document);
    EXPECT_TRUE(Loads(document, before));
    // A refused value leaves no variable without its display, and no path cut short.
    EXPECT_EQ(document->AddVariable("Tag"_b, Bstr(kUnwritable), nullptr), E_FAIL);
    EXPECT_EQ(document->AddVariable("Tag"_b, "v"_b, LoneSurrogate()), E_FAIL);
    EXPECT_EQ(document->AddGraphicReference(Bstr(kUnwritable)), E_FAIL);
    EXPECT_EQ(document->AddGraphicReference(Bstr(std::string(10'000'000, 'd'))), E_FAIL);
    EXPECT_EQ(XmlOf(document), before);
}

TEST_F(Documentation, LooksTheDeviceUpInTheCatalogue) {
    const std::tuple<LONG, short, std::string, std::string> cases[] = {
        {26, -1, catalogue, "A.first (C)"},
        {0, 0, catalogue, "A.zero (C)"},
        {-1, 1, catalogue, "A.last (C)"},
        {7, 5, catalogue, "none"},
        {26, 2, "", "none"},
        {26, 2, directory.path(), "none"},
        {26, 2, catalogue + ".missing", "none"},
        {26, 2, directory.Write("cut.xml", "<Fieldbus>" + Instrument("0x1a", "0x2", "B")), "none"},
    };
    for (const auto& [manufacturerId, deviceType, path, information] : cases) {
        ASSERT_TRUE(Loads(document, kDocumentationText));
        EXPECT_EQ(document->AddDeviceInformation(manufacturerId, deviceType, Bstr(path)), S_OK);
        EXPECT_THAT(XmlOf(document),
                    HasSubstr("fdt:manufacturerId=\"" + std::to_string(manufacturerId) +
                              "\" fdt:deviceTypeId=\"" + std::to_string(deviceType & 0xFFFF) +
                              "\" dtmi:deviceTypeInformation=\"" + information + '"'));
    }
}

TEST_F(Documentation, FailsWhereTheTextHasNoPlace) {
    // Before a load there is no text to render, nor one to add to.
    const auto render = [&] {
        Bstr text;
        return std::pair(document.As<IXMLInfo>()->GetXML(text.put()), text.text());
    };
    EXPECT_EQ(render(), std::pair(E_FAIL, std::string()));
    EXPECT_EQ(document->AddVariable("a"_b, "b"_b, "c"_b), E_FAIL);
    EXPECT_EQ(document->AddDeviceInformation(1, 2, nullptr), E_FAIL);
    EXPECT_EQ(document->AddGraphicReference("images"_b), E_FAIL);
    EXPECT_EQ(render(), std::pair(E_FAIL, std::string()));

    ASSERT_TRUE(Loads(document,
                      R"(<FDT xmlns:fdt="f" fdt:manufacturerId="" fdt:deviceTypeId="">)"
                      R"(<DocumentVariables><GraphicReference/></DocumentVariables></FDT>)"));
    EXPECT_EQ(document->AddGraphicReference("images"_b), E_FAIL);
    EXPECT_EQ(document->AddDeviceInformation(26, 3, Bstr(catalogue)), S_OK);
    const std::string before = XmlOf(document);
    EXPECT_EQ(document->AddDeviceInformation(26, 2, Bstr(catalogue)), E_FAIL);
    EXPECT_EQ(XmlOf(document), before);
}

TEST_F(Documentation, RendersNoEmptyNamespaceDeclaration) {
    ASSERT_TRUE(Loads(document, R"(<FDT xmlns="n"><Note xmlns=""/></FDT>)"));
    EXPECT_EQ(ContentOf(document), "<Note />");
}

}  // namespace
}  // namespace zel
