#include "Content.h"

namespace zel {
namespace {

class DeviceStatus : public testing::Test {
protected:
    static ComPtr<IXMLDtmDeviceStatus> NewDocument() {
        return New<IXMLDtmDeviceStatus>(&IXMLManager::newXMLDtmDeviceStatus);
    }

    void LoadWithModel(const std::string& model) {
        ASSERT_TRUE(Loads(document, R"(<FDT xmlns:fdt="f"><DtmDeviceStatus fdt:statusFlag="">)"
                                    "<fdt:StatusInformation>" +
                                        model +
                                        "</fdt:StatusInformation></DtmDeviceStatus></FDT>"));
    }

    ComPtr<IXMLDtmDeviceStatus> document = NewDocument();
};

TEST_F(DeviceStatus, NamesEachStatusAndStartsAsInvalid) {
    EXPECT_EQ(ContentOf(document), R"(<DtmDeviceStatus fdt:statusFlag="invalid"/>)");
    for (const auto& [flag, name] : {std::pair<int, std::string>(0, "ok"),
                                     {1, "error"},
                                     {2, "warning"},
                                     {3, "invalid"},
                                     {7, "invalid"}}) {
        ASSERT_EQ(document->Set(static_cast<StatusFlag>(flag)), S_OK);
        EXPECT_EQ(ContentOf(document), R"(<DtmDeviceStatus fdt:statusFlag=")" + name + R"("/>)");
    }
}

TEST_F(DeviceStatus, EntriesCanFollowARenderingWithoutAny) {
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
    document->Set(fdtStatusError);
    ASSERT_EQ(document->AddError(70000, "Hot"_b, Bstr(kAwkward)), S_OK);
    ASSERT_EQ(document->AddError(-1, nullptr, nullptr), S_OK);
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(document)));
    EXPECT_EQ(ContentOf(document),
              R"(<DtmDeviceStatus fdt:statusFlag="error"><fdt:StatusInformation>)"
              R"(<fdt:EnumeratorEntry index="70000" name="Hot" descriptor=")" +
                  std::string(kAwkwardInXml) +
                  R"("/><fdt:EnumeratorEntry index="-1" name="" descriptor=""/>)"
                  R"(</fdt:StatusInformation></DtmDeviceStatus>)");
}

TEST_F(DeviceStatus, EntriesAreCopiesOfTheModelAndNeedOne) {
    LoadWithModel(R"(<fdt:EnumeratorEntry descriptor="" name="" index="" more="1"><Extra/>)"
                  R"(</fdt:EnumeratorEntry><!--comment-->)");
    ASSERT_EQ(document->AddError(5, "n"_b, "d"_b), S_OK);
    EXPECT_THAT(XmlOf(document),
                HasSubstr(R"(<fdt:StatusInformation><fdt:EnumeratorEntry descriptor="" name="")"
                          R"( index="" more="1"><Extra/></fdt:EnumeratorEntry>)"
                          R"(<fdt:EnumeratorEntry descriptor="d" name="n")"
                          R"( index="5" more="1"><Extra/></fdt:EnumeratorEntry></fdt:Status)"));

    // An entry that could not be rendered is refused.
    for (const char* model : {R"(<fdt:EnumeratorEntry index="" name=""/>)", ""}) {
        LoadWithModel(model);
        const std::string before = XmlOf(document);
        EXPECT_EQ(document->AddError(5, "n"_b, "d"_b), E_FAIL) << model;
        EXPECT_EQ(XmlOf(document), before);
    }
}

TEST_F(DeviceStatus, RefusesATextThatXmlCannotHoldAndKeepsWhatItHas) {
    ASSERT_EQ(document->Set(fdtStatusError), S_OK);
    ASSERT_EQ(document->AddError(1, "a"_b, "b"_b), S_OK);
    const std::string before = XmlOf(document);
    for (const Bstr& text : {Bstr(kUnwritable), LoneSurrogate()}) {
        EXPECT_EQ(document->AddError(2, text, "b"_b), E_FAIL);
        EXPECT_EQ(document->AddError(2, "a"_b, text), E_FAIL);
    }
    EXPECT_EQ(XmlOf(document), before);
    EXPECT_TRUE(Loads(NewDocument(), before));
}

TEST_F(DeviceStatus, ALoadedTextKeepsItsStatusAndItsEntries) {
    ASSERT_EQ(document->Set(fdtStatusWarning), S_OK);
    ASSERT_EQ(document->AddError(1, "a"_b, "b"_b), S_OK);
    ASSERT_EQ(document->AddError(2, "c"_b, nullptr), S_OK);
    const std::string text = XmlOf(document);
    const auto loaded = NewDocument();
    ASSERT_TRUE(Loads(loaded, text));
    EXPECT_EQ(XmlOf(loaded), text);
    const std::string empty =
        R"(<FDT xmlns="x-schema:DTMDeviceStatusSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
        R"(<DtmDeviceStatus fdt:statusFlag="ok"><!--c--><fdt:StatusInformation readAccess="1"/>)"
        R"(</DtmDeviceStatus></FDT>)";
    ASSERT_TRUE(Loads(loaded, empty));
    EXPECT_EQ(XmlOf(loaded), empty);

    // Any status text that the schema takes stays, and an entry may follow those that were read.
    ASSERT_TRUE(Loads(loaded, R"(<FDT xmlns="x-schema:DTMDeviceStatusSchema.xml")"
                              R"( xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
                              R"(<DtmDeviceStatus fdt:statusFlag="any"><fdt:StatusInformation>)"
                              R"(<fdt:EnumeratorEntry index="4" name="d" description="e"/>)"
                              R"(<fdt:EnumeratorEntry index="3" name="x" descriptor="y"/>)"
                              R"(</fdt:StatusInformation></DtmDeviceStatus></FDT>)"));
    ASSERT_EQ(loaded->AddError(9, "z"_b, nullptr), E_FAIL);
    EXPECT_EQ(ContentOf(loaded), R"(<DtmDeviceStatus fdt:statusFlag="any"><fdt:StatusInformation>)"
                                 R"(<fdt:EnumeratorEntry index="4" name="d" description="e"/>)"
                                 R"(<fdt:EnumeratorEntry index="3" name="x" descriptor="y"/>)"
                                 R"(</fdt:StatusInformation></DtmDeviceStatus>)");
    EXPECT_TRUE(Loads(NewDocument(), XmlOf(loaded)));
}

TEST_F(DeviceStatus, WithoutAStatusElementOrEntriesTheRenderingThrows) {
    const auto odd =
        New<IXMLDtmDeviceStatus>(NewManagerWithTemplate("DtmDeviceStatusTemplate.xml", "<FDT/>"),
                                 &IXMLManager::newXMLDtmDeviceStatus);
    EXPECT_THAT(ThrownBy([&] { RefusalOf(odd); }), IsComError());
}

// A loaded text is rendered as it was read until a call changes it, and a call that it could not
// render is refused.
TEST_F(DeviceStatus, RefusesAChangeThatTheLoadedTextCouldNotHold) {
    const std::string model = R"(<fdt:EnumeratorEntry index="" name="" descriptor=""/>)";
    for (const std::string& text :
         {std::string("<FDT/>"), std::string(R"(<FDT xmlns:fdt="f"><DtmDeviceStatus/></FDT>)"),
          R"(<FDT xmlns:fdt="f"><DtmDeviceStatus><fdt:StatusInformation>)" + model +
              "</fdt:StatusInformation></DtmDeviceStatus></FDT>"}) {
        ASSERT_TRUE(Loads(document, text));
        EXPECT_EQ(document->Set(fdtStatusOk), E_FAIL) << text;
        EXPECT_EQ(document->AddError(1, "a"_b, "b"_b), E_FAIL) << text;
        EXPECT_EQ(XmlOf(document), text);
    }
}

}  // namespace
}  // namespace zel
