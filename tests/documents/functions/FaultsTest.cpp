// How each document behaves when its holder has no DOM, or throws.
#include "Content.h"
#include "Dual.h"
#include "Object.h"

namespace zel {
namespace {

class Holder : public com::Dual<IXMLObject> {
public:
    using Interfaces = com::Answers<IXMLObject, IDispatch>;

    STDMETHODIMP Init(IDtmEvents*, BSTR, IXMLDOMSchemaCollection*, VARIANT_BOOL*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP get_DOM(IXMLDOMDocument** dom) override {
        if (std::exchange(throwsOnce, false)) throw std::logic_error("fault");
        *dom = nullptr;
        return S_OK;
    }
    STDMETHODIMP Error(BSTR message) override {
        reported = com::TextOf(message);
        return S_OK;
    }

    bool throwsOnce = false;
    std::string reported;
};

ComPtr<Holder> GiveHolder(const AnyDocument& document) {
    auto holder = com::Create<Holder>();
    EXPECT_EQ(document.info.As<IXMLInit>()->Init(holder.get(), nullptr, nullptr), S_OK);
    return holder;
}

template <class Interface>
AnyDocument Make(HRESULT (STDMETHODCALLTYPE IXMLManager::*factory)(Interface**)) {
    return New<Interface>(factory);
}

TEST(Faults, EachDocumentHasItsOwnAnswers) {
    const struct {
        AnyDocument document;
        std::optional<std::string> textWithoutDom;
        std::string thrown;
        std::string reported;
        VARIANT_BOOL result = kUntouched;
    } cases[] = {
        {Make(&IXMLManager::newXMLDtmFunctions), std::nullopt, "CXMLDtmFunctions::GetXML...  ",
         "CXMLDtmFunctions:LoadXML():", VARIANT_FALSE},
        {Make(&IXMLManager::newXMLDtmFunctionCall), "-1",
         "CXMLDtmFunctionCall::GetXML... exception in XMLObject assignment ",
         "XMLDtmFunctionCall:LoadXML():"},
        {Make(&IXMLManager::newXMLDtmPONavigation), "-1", "CXMLDtmPONavigation::GetXML...  ",
         "XMLDtmPONavigation:LoadXML():"},
        {Make(&IXMLManager::newXMLUserMessage), "-1", "CXMLUserMessage::GetXML...  ",
         "CXMLUserMessage:LoadXML):"},
        {Make(&IXMLManager::newXMLDtmOnlineCompare), std::nullopt,
         "CXMLDtmOnlineCompare::GetXML... ", "XMLDtmOnlineCompare:LoadXML():"},
        {Make(&IXMLManager::newXMLDtmDocumentation), "-1", "CXMLDtmDocumentation::GetXML... ",
         "XMLDtmDocumentation:LoadXML():"},
        {Make(&IXMLManager::newXMLDtmItemInfoList), "-1", "CXMLDtmItemInfoList::GetXML... ",
         "XMLDtmItemInfoList:LoadXML():"},
        {Make(&IXMLManager::newXMLDtmItemList), "-1", "CXMLDtmItemList::GetXML... ",
         "CXMLDtmItemList:LoadXML):"},
        {Make(&IXMLManager::newXMLDtmItemSelection), "-1", "CXMLDtmItemSelection::GetXML... ",
         "XMLDtmItemSelection:LoadXML():"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.thrown);
        const auto holder = GiveHolder(row.document);
        EXPECT_EQ(RefusalOf(row.document), Refusal(E_FAIL, row.textWithoutDom));
        holder->throwsOnce = true;
        EXPECT_EQ(ThrownBy([&] { RefusalOf(row.document); }), "GENERIC EXCEPTION : " + row.thrown);
        holder->throwsOnce = true;
        EXPECT_EQ(Load(row.document, "<FDT/>"), (Outcome{E_FAIL, row.result}));
        EXPECT_EQ(holder->reported, row.reported);
    }
}

TEST(Faults, TwoMethodsThrowWithoutADom) {
    const AnyDocument trail = Make(&IXMLManager::newXMLDtmAuditTrail);
    const AnyDocument status = Make(&IXMLManager::newXMLDtmDeviceStatus);
    GiveHolder(trail);
    GiveHolder(status);
    EXPECT_THAT(ThrownBy([&] { RefusalOf(trail); }), IsComError());
    EXPECT_THAT(ThrownBy([&] { ErrorOf(status); }), IsComError());
}

TEST(Faults, ReadingASelectionReportsInPlaceOfThrowing) {
    const auto selection = New<IXMLDtmItemSelection>(&IXMLManager::newXMLDtmItemSelection);
    const auto holder = GiveHolder(selection);
    holder->throwsOnce = true;
    EXPECT_EQ(selection->GetItemSelectionList(SafeArray().put()), E_FAIL);
    EXPECT_EQ(holder->reported, "CXMLDtmItemSelection::GetItemSelectionList():");
}

}  // namespace
}  // namespace zel
