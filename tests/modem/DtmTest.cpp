// The DTM of the registered library, away from the line.
#include "DocumentCalls.h"
#include "Rig.h"

namespace zel {
namespace {

using testing::AllOf;

class Stream : public IStream {
public:
    using Interfaces = com::Answers<IStream>;

    STDMETHODIMP Read(void* to, ULONG count, ULONG* read) override {
        *read = bytes.copy(static_cast<char*>(to), count);
        bytes.erase(0, count);
        return S_OK;
    }
    STDMETHODIMP Write(const void* from, ULONG count, ULONG* written) override {
        *written = full ? count - 1 : count;
        bytes.append(static_cast<const char*>(from), *written);
        return S_OK;
    }
    STDMETHODIMP Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Commit(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

    std::string bytes;
    bool full = false;
};

// The text that a method gives as its last parameter.
template <class Object, class Interface, class... Parameters, class... Arguments>
std::string Given(const ComPtr<Object>& object,
                  HRESULT (STDMETHODCALLTYPE Interface::*method)(Parameters...),
                  Arguments&&... arguments) {
    Bstr text;
    EXPECT_EQ((object.template As<Interface>().get()->*method)(arguments..., text.put()), S_OK);
    return text.text();
}

std::string Value(const Frame& frame, const char* name) {
    return Given(frame.dtm, &IDtmZelBO::getParameterAsString, Bstr(name));
}

Bstr FunctionCall(LONG id) {
    const auto call = New<IXMLDtmFunctionCall>(&IXMLManager::newXMLDtmFunctionCall);
    call->Set(id, fdtRuntime, fdtConfiguration);
    return Render(call);
}

TEST(Dtm, DescribesItselfAndItsChannelInValidDocuments) {
    const Frame frame;
    const std::string information = Given(frame.dtm, &IDtmInformation::GetInformation);
    EXPECT_THAT(
        information,
        AllOf(HasSubstr(R"x(name="Serial Modem" vendor="Zel" version="V2.0.2 (Release)" date="2)x"),
              Not(HasSubstr("2002-01-01")), HasSubstr(kWirelessModem)));
    EXPECT_TRUE(Loads(New<IXMLDtmInformation>(&IXMLManager::newXMLDtmInformation), information));

    const std::string documentation =
        Given(frame.dtm, &IDtmDocumentation::GetDocumentation, nullptr);
    EXPECT_THAT(documentation,
                HasSubstr(R"(fdt:name="port" fdt:descriptor="Serial port" fdt:display="COM1")"));
    EXPECT_TRUE(
        Loads(New<IXMLDtmDocumentation>(&IXMLManager::newXMLDtmDocumentation), documentation));

    const auto protocols = New<IXMLDtmProtocols>(&IXMLManager::newXMLDtmProtocols);
    ASSERT_TRUE(Loads(protocols, Given(frame.channel, &IFdtCommunication::GetSupportedProtocols)));
    short count = 0;
    BusCategory category = bcUnknown;
    protocols->GetNProtocols(&count);
    ASSERT_EQ(count, 1);
    protocols->GetProtocol(0, &category);
    EXPECT_EQ(category, bcZelCOM);

    EXPECT_EQ(Given(frame.channel, &IFdtChannel::GetChannelPath), "zelframe/COM");
    std::string parameters = Given(frame.channel, &IFdtChannel::GetChannelParameters);
    const std::string_view assignment = R"(protectedByChannelAssignment="0)";
    parameters.at(parameters.find(assignment) + assignment.size() - 1) = '1';
    EXPECT_EQ(
        Call(frame.channel.As<IFdtChannel>(), &IFdtChannel::SetChannelParameters, Bstr(parameters)),
        kSucceeded);
    EXPECT_EQ(Given(frame.channel, &IFdtChannel::GetChannelParameters), parameters);
}

TEST(Dtm, OffersOneFunction) {
    const Frame frame;
    const std::string functions = Given(frame.dtm, &IDtm::GetFunctions, nullptr);
    EXPECT_THAT(
        functions,
        HasSubstr(
            R"(<Functions label="Configuration" fdt:name="Configuration" help="">)"
            R"(<Function fdt:name="Configure Modem" help="" label="Configure Modem" hasGUI="1" )"
            R"(resizable="1" functionId="56">)"
            R"(<Status toggle="0" checked="0" enabled="1" hidden="0" separator="0"/>)"));
    EXPECT_THAT(functions, HasSubstr("fdtConfiguration"));
    EXPECT_THAT(Given(frame.dtm, &IDtmZelBO::getNavigationDocument),
                HasSubstr(R"(group="Configuration" ocx="ZelFDTOCX212.EditParamGroup.1" icon="4" )"
                          R"(functionId="56")"));

    const auto progId = &IDtmActiveXInformation::GetActiveXProgId;
    EXPECT_EQ(Given(frame.dtm, progId, FunctionCall(56)), "ZelFDTOCX212.EditParamGroup.1");
    EXPECT_EQ(Given(frame.dtm, progId, FunctionCall(55)), "");
    Bstr guid;
    EXPECT_EQ(frame.dtm.As<IDtmActiveXInformation>()->GetActiveXGuid(FunctionCall(56), guid.put()),
              E_FAIL);
}

TEST(Dtm, TakesADataSetWholeOrNotAtAll) {
    Frame source;
    ASSERT_TRUE(source.SetParameter("port", std::string(kAwkward)));
    ASSERT_TRUE(source.SetParameter("pause", "250"));
    EXPECT_EQ(source.notices, Texts(2, "OnParameterChanged"));
    const std::string dataSet = Given(source.dtm, &IDtmParameter::GetParameters);

    Frame target;
    const auto set = [&](const std::string& text) {
        return Succeeds(target.dtm.As<IDtmParameter>(), &IDtmParameter::SetParameters, Bstr(text));
    };
    EXPECT_FALSE(set(std::string(dataSet).replace(dataSet.find("250"), 3, "-1")));
    EXPECT_FALSE(set("<FDT>"));
    EXPECT_FALSE(target.SetParameter("pause", "long"));
    EXPECT_FALSE(target.SetParameter("pause", "60001"));
    EXPECT_FALSE(target.SetParameter("speed", "1"));
    EXPECT_FALSE(
        Succeeds(target.dtm.As<IDtmZelBO>(), &IDtmZelBO::setParameterAsString, "port"_b, "\x01"_b));
    EXPECT_THAT(target.errors, testing::SizeIs(6));
    EXPECT_THAT(target.notices, IsEmpty());
    EXPECT_EQ(Value(target, "port") + ' ' + Value(target, "pause"), "COM1 0");

    EXPECT_TRUE(set(dataSet));
    EXPECT_EQ(Value(target, "port"), kAwkward);
    Variant pause;
    target.dtm.As<IDtmZelBO>()->getParameterValue("pause"_b, pause.put());
    EXPECT_EQ(pause.vt, VT_I4);
    EXPECT_EQ(pause.lVal, 250);
}

TEST(Dtm, StoresItsDataSetAndRefusesADamagedOne) {
    Frame source(Frame::NewModem(), std::string(kWirelessModem));
    ASSERT_TRUE(source.SetParameter("port", "COM7"));
    const auto saved = source.dtm.As<IPersistStreamInit>();
    const auto stream = com::Create<Stream>();
    stream->full = true;
    EXPECT_EQ(saved->Save(stream.get(), true), E_FAIL);
    EXPECT_EQ(saved->IsDirty(), S_OK);
    stream->full = false;
    stream->bytes.clear();
    ASSERT_EQ(saved->Save(stream.get(), true), S_OK);
    EXPECT_EQ(saved->IsDirty(), S_FALSE);
    const std::string bytes = stream->bytes;
    ULARGE_INTEGER size{};
    saved->GetSizeMax(&size);
    EXPECT_EQ(size.QuadPart, bytes.size());

    const Frame target;
    const auto loaded = target.dtm.As<IPersistStreamInit>();
    const auto with = [&](std::size_t at, char value) {
        return std::string(bytes).replace(at, 1, 1, value);
    };
    for (const std::string& damaged :
         {std::string(), bytes.substr(0, bytes.size() - 1), with(3, '\xFF'), with(5, 'F'),
          with(bytes.size() - 2, 'x'), with(bytes.size() - 1, '0')}) {
        stream->bytes = damaged;
        EXPECT_EQ(loaded->Load(stream.get()), E_FAIL);
        EXPECT_EQ(Value(target, "port"), "COM1");
    }
    stream->bytes = bytes + "next";
    ASSERT_EQ(loaded->Load(stream.get()), S_OK);
    EXPECT_EQ(stream->bytes, "next");
    EXPECT_EQ(loaded->IsDirty(), S_FALSE);
    EXPECT_THAT(Given(target.dtm, &IDtmParameter::GetParameters),
                AllOf(Given(source.dtm, &IDtmParameter::GetParameters), HasSubstr(kWirelessModem)));

    const Frame importer;
    stream->bytes.clear();
    EXPECT_EQ(Call(source.dtm.As<IDtmImportExport>(), &IDtmImportExport::Export, stream.get()),
              kSucceeded);
    EXPECT_EQ(Call(importer.dtm.As<IDtmImportExport>(), &IDtmImportExport::Import, stream.get()),
              kSucceeded);
    EXPECT_EQ(Value(importer, "port"), "COM7");
    EXPECT_EQ(importer.dtm.As<IPersistStreamInit>()->IsDirty(), S_OK);
}

TEST(Dtm, KeepsMethodsOfTheSameNameApartAndClaimsNothingThatItDoesNotDo) {
    const Frame frame;
    const auto bo = frame.dtm.As<IDtmZelBO>();
    EXPECT_EQ(Call(frame.dtm, &IDtm::PrivateDialogEnabled, VARIANT_FALSE), kSucceeded);
    EXPECT_EQ(bo->PrivateDialogEnabled(), E_NOTIMPL);
    EXPECT_EQ(frame.dtm.As<IZelFDT>()->SetDDBinPath("path"_b), E_NOTIMPL);
    EXPECT_EQ(frame.dtm.As<IDtmSingleDeviceDataAccess>()->ItemListRequest("1"_b), E_NOTIMPL);
    EXPECT_FALSE(Succeeds(frame.dtm, &IDtm::SetLanguage, 0x0407));
    EXPECT_TRUE(Succeeds(frame.dtm, &IDtm::SetLanguage, 0x0809));
    EXPECT_FALSE(Succeeds(frame.dtm, &IDtm::SetCommunication, frame.channel.get()));

    short layout[] = {9, 9, 9, 9};
    EXPECT_EQ(
        Call(bo, &IDtmZelBO::GetDeviceStatusLayout, layout, layout + 1, layout + 2, layout + 3),
        kSucceeded);
    EXPECT_THAT(layout, ElementsAre(0, 0, -1, 0));
}

TEST(Dtm, IsNotCreatedWithoutItsDeviceDescription) {
    const TemporaryDirectory empty;
    Settings settings;
    settings.SetXMLDirectory(empty.path());
    EXPECT_THROW(Frame::NewModem(), com::Error);
}

}  // namespace
}  // namespace zel
