// The channel-parameter documents of the four buses.
#pragma once

#include <optional>
#include <string_view>

#include "Document.h"
#include "FDTChannelData.h"
#include "Patterns.h"

namespace zel {

// What they share. Their interfaces are distinct, but begin with the same two methods.
template <class Own>
class ChannelParameter : public PlainDocument<Own> {
public:
    STDMETHODIMP Set(BSTR name, BSTR version, DATE dtmdate, BSTR tag, BSTR id,
                     VARIANT_BOOL isprotected, DataStorageType typ, LONG bytelength, BSTR unitparam,
                     BSTR minparam, BSTR maxparam, BSTR lowalarmparam, BSTR lowlowalarmparam,
                     BSTR highalarmparam, BSTR highhighalarmparam, VARIANT_BOOL isinput) override {
        return com::ResultOf([&] {
            FDTChannelData data = {.name = com::TextOf(name),
                                   .version = com::TextOf(version),
                                   .dtmdate = dtmdate,
                                   .tag = com::TextOf(tag),
                                   .id = com::TextOf(id),
                                   // As the text will hold it.
                                   .isprotected = com::ToVariantBool(isprotected == VARIANT_TRUE),
                                   .typ = typ,
                                   .bytelength = bytelength,
                                   .unitparam = com::TextOf(unitparam),
                                   .minparam = com::TextOf(minparam),
                                   .maxparam = com::TextOf(maxparam),
                                   .lowalarmparam = com::TextOf(lowalarmparam),
                                   .lowlowalarmparam = com::TextOf(lowlowalarmparam),
                                   .highalarmparam = com::TextOf(highalarmparam),
                                   .highhighalarmparam = com::TextOf(highhighalarmparam),
                                   .isinput = isinput};
            if (!data.IsWritable()) return E_FAIL;
            // A text that the values cannot be written into keeps what it had.
            return this->ChangeContent(data_, [&] { data_ = std::move(data); });
        });
    }

    STDMETHODIMP Get(VARIANT_BOOL* isprotected) override {
        if (!isprotected) return E_POINTER;
        *isprotected = data_.isprotected;
        return S_OK;
    }

protected:
    // `length` names the attribute of the channel's length or number.
    ChannelParameter(const DocumentTraits& traits, std::string_view length)
        : PlainDocument<Own>(traits), length_(length) {}

    // A copy is filled, so that nothing of one rendering shows in the next. A text that has been
    // loaded, and not changed since, is given back as it was.
    HRESULT Render(const xml::Document& dom, BSTR* xml) override {
        if (this->RendersAsRead()) return Document::Render(dom, xml);
        return this->RenderCopy(dom, xml, [&](const xml::Document& copy) {
            return data_.Write(copy, patterns_, length_) ? S_OK : E_FAIL;
        });
    }

    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override {
        const HRESULT read = data_.Read(dom, result);
        if (read == S_OK && *result == VARIANT_TRUE) patterns_.Loaded(dom);
        return read;
    }

private:
    FDTChannelData data_;
    Patterns patterns_;
    std::string_view length_;
};

class CXMLFDTHartChannelParameter : public ChannelParameter<IXMLFDTHartChannelParameter> {
public:
    CXMLFDTHartChannelParameter();
};

class CXMLFDTZelcomChannelParameter : public ChannelParameter<IXMLFDTZelcomChannelParameter> {
public:
    CXMLFDTZelcomChannelParameter();
};

class CXMLFDTFFChannelParameter : public ChannelParameter<IXMLFDTFFChannelParameter> {
public:
    CXMLFDTFFChannelParameter();
};

class CXMLFDTPBDPV1ChannelParameter : public ChannelParameter<IXMLFDTPBDPV1ChannelParameter> {
public:
    CXMLFDTPBDPV1ChannelParameter();

    STDMETHODIMP SetPBDP(LONG bitPosition, LONG bitLength, unsigned char api,
                         unsigned char slotNumber, unsigned char Index) override;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;

    struct Addresses {
        ULONG bitPosition = 0;
        ULONG bitLength = 0;
        BYTE api = 0;
        BYTE slotNumber = 0;
        BYTE index = 0;
    };
    // Where a text left out an element or attribute, it is made where the schema allows it.
    static bool Write(const xml::Document& dom, const Addresses& at);

    // Those of the loaded text stand until they are set.
    std::optional<Addresses> addresses_;
};

}  // namespace zel
