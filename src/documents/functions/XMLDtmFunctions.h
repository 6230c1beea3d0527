#pragma once

#include <vector>

#include "Document.h"
#include "DtmFunctionList.h"
#include "Kept.h"

namespace zel {

// The functions that a DTM offers to the frame application, in nested groups.
class CXMLDtmFunctions : public DualDocument<IXMLDtmFunctions> {
public:
    CXMLDtmFunctions();

    STDMETHODIMP Clear() override;
    STDMETHODIMP AddGroup(VARIANT_BOOL isstandard, BSTR grp, BSTR nm, BSTR label, BSTR help,
                          FDTApplicationId appId) override;
    STDMETHODIMP AddFunction(VARIANT_BOOL isstandard, LONG functionId, BSTR grp, BSTR nm,
                             BSTR label, BSTR help, LONG ApplicationIdMask, VARIANT_BOOL hasgui,
                             VARIANT_BOOL toggle, VARIANT_BOOL checked, VARIANT_BOOL enabled,
                             VARIANT_BOOL hidden, VARIANT_BOOL separator) override;
    STDMETHODIMP DOM(IDispatch** DOM) override;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;
    // A caller's edit through the DOM can take the functions out.
    bool Reads(const xml::Document& loaded) const override;

    // The group that a path such as "/a/b" names. A name that is no group is passed over.
    // `way` receives the groups from the root to it.
    DtmFunctionList& grpnm2list(BSTR path, std::vector<const DtmFunctionList*>& way);
    // Whether GetXML could write the groups on a way, with what `fill` adds to the last. A call
    // refuses what could not be written.
    template <class Fill>
    bool Takes(const std::vector<const DtmFunctionList*>& way, Fill&& fill) const;

    DtmFunctionList root_;
    // What the last GetXML put into the DOM, or the functions of a loaded text; the next
    // rendering of the model replaces it. A rendering that is undone leaves the one before.
    Kept<xml::Node> rendered_;
};

}  // namespace zel
