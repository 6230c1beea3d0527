#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Document.h"
#include "Patterns.h"

namespace zel {

// How a DTM describes itself: its identity, and its device types with their protocols.
class CXMLDtmInformation : public DualDocument<IXMLDtmInformation> {
public:
    CXMLDtmInformation();

    STDMETHODIMP Set(BSTR name, BSTR vers, DATE date) override;
    STDMETHODIMP GetSuppProtColl(_Collection** records) override;
    STDMETHODIMP InitSuppProtColl(VARIANT_BOOL* success) override;
    STDMETHODIMP AddSuppProtToColl(BSTR BusCategory, BSTR busCategoryName,
                                   VARIANT_BOOL* success) override;
    STDMETHODIMP SetNewDtmDeviceType(VARIANT_BOOL append, BSTR name, BSTR vendor, BSTR vers,
                                     DATE date, VARIANT manufacturerId, VARIANT deviceTypeId,
                                     VARIANT subDeviceType, VARIANT deviceTypeInfo) override;
    STDMETHODIMP GetDtmDeviceTypeIDs(VARIANT* manufacturerId, VARIANT* deviceTypeId,
                                     VARIANT* subDeviceType) override;
    STDMETHODIMP GetReqProtocol(BusCategory* bc) override;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    bool AddSupportedProtocols(const xml::Node& deviceType) const;

    // Until they are set, those of the loaded text stand, or their absence.
    std::optional<std::string> dtmName_;
    std::optional<std::string> dtmVersion_;
    std::optional<DATE> dtmDate_;
    // New device types are copies of the template's. Its own stands in the document until the
    // first is added, unless another text has been loaded, whose device types all stay.
    Patterns patterns_;
    bool holdsTemplate_ = false;
    std::map<std::string, std::string> protocolNames_;
    std::vector<std::string> supportedProtocols_;
};

}  // namespace zel
