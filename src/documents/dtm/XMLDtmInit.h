#pragma once

#include "Document.h"

namespace zel {

// The device type that a DTM is started for.
class CXMLDtmInit : public DualDocument<IXMLDtmInit> {
public:
    CXMLDtmInit();

    STDMETHODIMP Get(BSTR* name, BusCategory* bc, LONG* languageid) override;
    STDMETHODIMP Set(BSTR name, BusCategory bc, LONG languageid) override;
    STDMETHODIMP GetDtmDeviceTypeIDs(VARIANT* manufacturerId, VARIANT* deviceTypeId,
                                     VARIANT* subDeviceType) override;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    com::Bstr name_;
    BusCategory bc_ = bcUnknown;
    LONG languageid_ = 0;
};

}  // namespace zel
