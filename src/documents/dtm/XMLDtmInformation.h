#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Document.h"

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

    std::string dtmName_;
    std::string dtmVersion_;
    // Until it is set, the date of the loaded text stands.
    std::optional<DATE> dtmDate_;
    // Taken out of the document by the first new device type, and kept through later loads.
    xml::Node deviceTypeTemplate_;
    std::map<std::string, std::string> protocolNames_;
    std::vector<std::string> supportedProtocols_;
};

}  // namespace zel
