/*
 * Holds a name, a bus category and a language ID as members beside an XML document, which ReadBack
 * is handed; until they are set, the category is bcUnknown and the language ID 0.
 */
#pragma once

#include "Document.h"
#include "Kept.h"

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
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    Kept<com::Bstr> name_;
    Kept<BusCategory> bc_{bcUnknown};
    Kept<LONG> languageid_{0};
};

}  // namespace zel
