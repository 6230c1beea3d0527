/*
 * Keeps a device's tag, address, states, channel references and variables as members beside an XML
 * document. SetInit and SetExportedVariable change the members, Render writes them out, and
 * ReadBack refills them from a text. The device type IDs and the protocol have no member here and
 * are looked up in the document itself.
 */
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Document.h"
#include "DtmExportedVariable.h"
#include "Kept.h"
#include "Patterns.h"

namespace zel {

// The data set of one device: its tag, address, channels and variables.
class CXMLDtmParameter : public DualDocument<IXMLDtmParameter> {
public:
    CXMLDtmParameter();

    // Empties the list of exported variables, so it has to come before the SetExportedVariable
    // calls whose variables are to stay. A null chanRef, or a null array behind it, counts as no
    // channels.
    STDMETHODIMP SetInit(BSTR tag, LONG slaveaddress, BSTR datasetState, BSTR storageState,
                         SAFEARRAY** chanRef) override;
    STDMETHODIMP SetExportedVariable(BSTR name, BSTR descr, BSTR value, VARIANT varvalue,
                                     LONG valueIdx, DataStorageType valueType, BSTR unit,
                                     LONG unitIdx, BSTR min, VARIANT minvalue, BSTR max,
                                     VARIANT maxvalue, VARIANT_BOOL isreadableparam,
                                     VARIANT_BOOL iswritableparam, BSTR status) override;
    STDMETHODIMP GetInit(BSTR* tag, LONG* slaveaddress, LONG* nvariables) override;
    // nparam counts from 0: where GetInit gives 3 variables, 0 to 2 are valid.
    STDMETHODIMP GetExportedVariable(LONG nparam, BSTR* name, BSTR* descr, BSTR* value, BSTR* unit,
                                     BSTR* min, BSTR* max, BSTR* status) override;
    STDMETHODIMP SetDtmDeviceTypeIDs(VARIANT manufacturerId, VARIANT deviceTypeId,
                                     VARIANT subDeviceType) override;
    STDMETHODIMP GetDtmDeviceTypeIDs(VARIANT* manufacturerId, VARIANT* deviceTypeId,
                                     VARIANT* subDeviceType) override;
    STDMETHODIMP GetProtocol(BusCategory* bc) override;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    bool WriteDevice(const xml::Document& dom) const;
    bool WriteChannelReferences(const xml::Document& dom) const;
    void ReadDataSet(const xml::Document& dom);
    // Relies on loaded variables standing before added ones. With two loaded and one added, a list
    // of two elements gets only the third appended; a list of any other size is emptied and all
    // three are written.
    bool WriteVariables(const xml::Document& dom,
                        std::span<const DtmExportedVariable> variables) const;
    bool WriteUserDefinedBus(const xml::Document& dom,
                             std::span<const DtmExportedVariable> variables) const;
    bool FitsBus(const DtmExportedVariable& variable) const;
    bool FitsList(const DtmExportedVariable& variable) const;

    bool WriteAddress(const xml::Document& dom) const;

    Kept<std::vector<std::string>> channelReferences_;
    Kept<std::vector<DtmExportedVariable>> exportedVariables_;
    // Nothing where the text lacks the value, until a call sets it.
    Kept<std::optional<LONG>> slaveAddress_;
    Kept<std::optional<com::Bstr>> tag_;
    Kept<std::optional<std::string>> dataSetState_;
    Kept<std::optional<std::string>> storageState_;
    Patterns patterns_;
};

}  // namespace zel
