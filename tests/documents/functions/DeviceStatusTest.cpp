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
    document->AddError(5, "n"_b, "d"_b);
    LoadWithModel(R"(text<fdt:EnumeratorEntry descriptor="" name="" index="" more="1"><Part/>)"
                  R"(</fdt:EnumeratorEntry><!--comment-->)");
    EXPECT_THAT(XmlOf(document),
                HasSubstr(R"(<fdt:StatusInformation><fdt:EnumeratorEntry descriptor="d" name="n")"
                          R"( index="5" more="1"><Part/></fdt:EnumeratorEntry></fdt:Status)"));

    LoadWithModel(R"(<fdt:EnumeratorEntry index="" name=""/>)");
    EXPECT_EQ(RefusalOf(document), Refusal(E_FAIL, std::nullopt));
    LoadWithModel("");
    EXPECT_EQ(RefusalOf(document), Refusal(E_FAIL, "-1"));
}

TEST_F(DeviceStatus, WithoutAStatusElementOrEntriesTheRenderingThrows) {
    ASSERT_TRUE(Loads(document, "<FDT/>"));
    EXPECT_THAT(ThrownBy([&] { RefusalOf(document); }), IsComError());
}

}  // namespace
}  // namespace zel
