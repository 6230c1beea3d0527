#pragma once

#include <vector>

#include "Dom.h"
#include "XMLDevCmd2Param.h"

namespace zel {

// Lets an object without a dual interface travel as VT_DISPATCH: a late-bound call is refused.
class NoLateBinding : public IDispatch {
public:
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        return E_NOTIMPL;
    }
};

// A device command. It keeps its element, for the attributes that only its clients know.
class CXMLDevCmd : public IXMLDevCmd, public com::Dual<IXMLInitDevCmd>, public NoLateBinding {
public:
    using Interfaces = com::Answers<IXMLDevCmd, com::Through<IDispatch, NoLateBinding>>;

    STDMETHODIMP Init(IXMLDOMNode** node, BSTR nm, DevCmdInfo cmdi) override;
    STDMETHODIMP AddRead(BSTR nm, LONG pos) override;
    STDMETHODIMP AddWrite(BSTR nm, LONG pos) override;

    STDMETHODIMP get_name(BSTR* name) override;
    STDMETHODIMP CmdInfo(DevCmdInfo* info) override;
    STDMETHODIMP CmdAttribute(BSTR nm, LONG* value, VARIANT_BOOL* found) override;
    STDMETHODIMP ReadParams(_Collection** param) override;
    STDMETHODIMP WriteParams(_Collection** param) override;
    // These two leave the caller's value alone for a text that they do not know.
    STDMETHODIMP GetCmd(CommunicationContent* Content) override;
    STDMETHODIMP GetIndexGroup(IndexGroup* group) override;

private:
    com::Bstr cmdName_;
    DevCmdInfo cmdInfo_{};
    xml::Node node_;
    std::vector<com::ComPtr<CXMLDevCmd2Param>> readList_;
    std::vector<com::ComPtr<CXMLDevCmd2Param>> writeList_;
};

}  // namespace zel
