#pragma once

#include <string>
#include <vector>

#include "Document.h"
#include "Kept.h"
#include "Patterns.h"

namespace zel {

// A device that a scan has found. Each bus uses some of the fields.
struct TopologyDevice {
    std::string tag;
    LONG devtyp = 0;
    // HART
    short manuf = 0;
    short addr = 0;
    // Zelcom: the serial number is unsigned.
    LONG serialnumber = 0;
    // Foundation Fieldbus
    std::string devID = {};
    std::string manufId = {};
    BYTE deviceRevision = 0;
    BYTE ddRevision = 0;
    short linkId = 0;
    short nodeId = 0;
    short selector = 0;
    std::string vfdTag = {};
};

// The answer to a scan: the devices on one bus. The setters of other buses do nothing.
class CXMLDtmTopology : public com::Dual<IXMLInitTropology>,
                        public com::Dual<IXMLDtmTopology>,
                        public Document {
public:
    using Interfaces = com::Answers<IXMLInitTropology, IXMLDtmTopology, IXMLInfo, IXMLInit,
                                    com::Through<IDispatch, IXMLDtmTopology>>;

    CXMLDtmTopology();

    STDMETHODIMP SetBC(BusCategory bc) override;

    STDMETHODIMP SetClear() override;
    STDMETHODIMP SetHARTDevice(short manuf, short devtyp, BSTR tag, short addr) override;
    STDMETHODIMP SetZelcomDevice(short devtyp, BSTR tag, short serialnumber) override;
    STDMETHODIMP get_DOM(IDispatch** DOM) override;
    STDMETHODIMP SetFFDevice(FFDeviceType deviceType, BSTR tag, BSTR devID, BSTR manufId,
                             unsigned char deviceRevision, unsigned char ddRevision, short linkId,
                             short nodeId, short selector, BSTR vfdTag, BSTR DevType) override;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;
    // A caller's edit through the DOM can take the list out.
    bool Reads(const xml::Document& loaded) const override;
    // Adds a device that can be rendered; E_FAIL for any other.
    HRESULT Add(TopologyDevice device);
    // What a device is written into; null where the pattern is missing.
    xml::Node Element(const xml::Document& dom, const xml::Node& scan, std::string_view pattern);

    Kept<std::vector<TopologyDevice>> devices_;
    // From a load to the next change of the devices.
    Kept<bool> loaded_ = false;
    BusCategory busCategory_ = bcUnknown;
    Patterns patterns_;
};

}  // namespace zel
