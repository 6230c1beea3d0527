#include "XMLDevParam.h"

#include "Dual.h"
#include "ErrorConvention.h"
#include "NameTable.h"
#include "Object.h"

namespace zel {
namespace {

constexpr Named<DevParamMeaning> kMeanings[] = {
    {paramManufacturer, "manufacturer"},
    {paramFWRevision, "fwrevision"},
    {paramDevTyp, "devtyp"},
    {paramDevSubtyp, "devsubtyp"},
    {paramDevStatus, "devstatus"},
    {paramDevProcessVar, "devprocessvar"},
    {paramFFDeviceTyp, "ffdevtyp"},
    {paramDeviceRevision, "devrev"},
    {paramDDRevision, "ddrev"},
};

class CXMLDevParam : public com::Dual<IXMLDevParam>, public com::Dual<IXMLInitDevParam> {
public:
    using Interfaces =
        com::Answers<IXMLDevParam, IXMLInitDevParam, com::Through<IDispatch, IXMLDevParam>>;

    explicit CXMLDevParam(DevParamValues values) : values_(std::move(values)) {}

    // A flag keeps the low 16 bits of its argument as they are.
    STDMETHODIMP Init(BSTR nm, BSTR storage, BSTR devicestorage, LONG descrid, LONG rev, LONG Hht,
                      LONG pc20rdorder, LONG pc20wrorder, LONG docuorder, LONG tokenizeid,
                      LONG updatecycle, LONG ischannel, LONG isexportedvariable, VARIANT lowerLimit,
                      VARIANT upperLimit, BSTR unit, LONG working, VARIANT defaultval,
                      LONG isaudittrail, LONG isonlinediagnosis, LONG istrend, BSTR paramgrp,
                      BSTR description, LONG specialparam, BSTR meaning, BSTR minparam,
                      BSTR maxparam, BSTR unitparam, BSTR lowlowalarmparam, BSTR lowalarmparam,
                      BSTR highalarmparam, BSTR highhighalarmparam, LONG waitreply, BSTR enumvalues,
                      BSTR label, LONG maxLength) override {
        return Guarded({kClassName, "Init", kInAssignment}, [&] {
            values_ = {
                .name = com::Bstr(nm),
                .storage = com::Bstr(storage),
                .descriptionId = descrid,
                .revision = rev,
                .Hht = Hht,
                .pc20rdorder = pc20rdorder,
                .pc20wrorder = pc20wrorder,
                .docuorder = docuorder,
                .tokenizeid = tokenizeid,
                .updatecycle = updatecycle,
                .ischannel = static_cast<VARIANT_BOOL>(ischannel),
                .isexportedvariable = static_cast<VARIANT_BOOL>(isexportedvariable),
                .upperLimit = com::Variant(upperLimit),
                .lowerLimit = com::Variant(lowerLimit),
                .unit = com::Bstr(unit),
                .isworking = static_cast<VARIANT_BOOL>(working),
                .defaultvalue = com::Variant(defaultval),
                .isaudittrail = static_cast<VARIANT_BOOL>(isaudittrail),
                .isonlinediagnosis = static_cast<VARIANT_BOOL>(isonlinediagnosis),
                .istrend = static_cast<VARIANT_BOOL>(istrend),
                .editgroup = com::Bstr(paramgrp),
                .description = com::Bstr(description),
                .devicestorage = com::Bstr(devicestorage),
                .isspecialparam = static_cast<VARIANT_BOOL>(specialparam),
                .parammeaning = String2DevParamMeaning(com::TextOf(meaning)),
                .minparam = com::Bstr(minparam),
                .maxparam = com::Bstr(maxparam),
                .unitparam = com::Bstr(unitparam),
                .highhighalarmparam = com::Bstr(highhighalarmparam),
                .highalarmparam = com::Bstr(highalarmparam),
                .lowalarmparam = com::Bstr(lowalarmparam),
                .lowlowalarmparam = com::Bstr(lowlowalarmparam),
                .waitreply = static_cast<VARIANT_BOOL>(waitreply),
                .enumvalues = com::Bstr(enumvalues),
                .label = com::Bstr(label),
                .maxLength = maxLength,
            };
            return S_OK;
        });
    }

    STDMETHODIMP get_name(BSTR* out) override { return GiveCopy("get_name", values_.name, out); }
    STDMETHODIMP get_storage(BSTR* out) override {
        return GiveCopy("get_storage", values_.storage, out);
    }
    STDMETHODIMP get_descriptionId(LONG* out) override { return Give(values_.descriptionId, out); }
    STDMETHODIMP get_revision(LONG* out) override { return Give(values_.revision, out); }
    STDMETHODIMP get_Hht(LONG* out) override { return Give(values_.Hht, out); }
    STDMETHODIMP get_pc20rdorder(LONG* out) override { return Give(values_.pc20rdorder, out); }
    STDMETHODIMP get_pc20wrorder(LONG* out) override { return Give(values_.pc20wrorder, out); }
    STDMETHODIMP get_docuorder(LONG* out) override { return Give(values_.docuorder, out); }
    STDMETHODIMP get_tokenizeid(LONG* out) override { return Give(values_.tokenizeid, out); }
    STDMETHODIMP get_updatecycle(LONG* out) override { return Give(values_.updatecycle, out); }
    STDMETHODIMP get_ischannel(VARIANT_BOOL* out) override { return Give(values_.ischannel, out); }
    STDMETHODIMP get_isexportedvariable(VARIANT_BOOL* out) override {
        return Give(values_.isexportedvariable, out);
    }
    STDMETHODIMP get_upperLimit(VARIANT* out) override {
        return GiveCopy("get_upperLimit", values_.upperLimit, out);
    }
    STDMETHODIMP get_lowerLimit(VARIANT* out) override {
        return GiveCopy("get_lowerLimit", values_.lowerLimit, out);
    }
    STDMETHODIMP get_unit(BSTR* out) override { return GiveCopy("get_unit", values_.unit, out); }
    STDMETHODIMP get_isworking(VARIANT_BOOL* out) override { return Give(values_.isworking, out); }
    STDMETHODIMP get_defaultvalue(VARIANT* out) override {
        return GiveCopy("get_defaultvalue", values_.defaultvalue, out);
    }
    STDMETHODIMP get_isaudittrail(VARIANT_BOOL* out) override {
        return Give(values_.isaudittrail, out);
    }
    STDMETHODIMP get_isonlinediagnosis(VARIANT_BOOL* out) override {
        return Give(values_.isonlinediagnosis, out);
    }
    STDMETHODIMP get_istrend(VARIANT_BOOL* out) override { return Give(values_.istrend, out); }
    STDMETHODIMP get_editgroup(BSTR* out) override {
        return GiveCopy("get_editgroup", values_.editgroup, out);
    }
    STDMETHODIMP get_description(BSTR* out) override {
        return GiveCopy("get_description", values_.description, out);
    }
    STDMETHODIMP get_devicestorage(BSTR* out) override {
        return GiveCopy("get_devicestorage", values_.devicestorage, out);
    }
    STDMETHODIMP get_isspecialparam(VARIANT_BOOL* out) override {
        return Give(values_.isspecialparam, out);
    }
    STDMETHODIMP get_parammeaning(DevParamMeaning* out) override {
        return Give(values_.parammeaning, out);
    }
    STDMETHODIMP get_minparam(BSTR* out) override {
        return GiveCopy("get_MinParam", values_.minparam, out);
    }
    STDMETHODIMP get_maxparam(BSTR* out) override {
        return GiveCopy("get_MaxParam", values_.maxparam, out);
    }
    STDMETHODIMP get_unitparam(BSTR* out) override {
        return GiveCopy("get_UnitParam", values_.unitparam, out);
    }
    STDMETHODIMP get_highhighalarmparam(BSTR* out) override {
        return GiveCopy("get_HighHighAlarmParam", values_.highhighalarmparam, out);
    }
    STDMETHODIMP get_highalarmparam(BSTR* out) override {
        return GiveCopy("get_HighAlarmParam", values_.highalarmparam, out);
    }
    STDMETHODIMP get_lowalarmparam(BSTR* out) override {
        return GiveCopy("get_LowAlarmParam", values_.lowalarmparam, out);
    }
    STDMETHODIMP get_lowlowalarmparam(BSTR* out) override {
        return GiveCopy("get_LowLowAlarmParam", values_.lowlowalarmparam, out);
    }
    STDMETHODIMP get_waitreply(VARIANT_BOOL* out) override { return Give(values_.waitreply, out); }
    STDMETHODIMP get_enumvalues(BSTR* out) override {
        return GiveCopy("get_enumvalues", values_.enumvalues, out);
    }
    STDMETHODIMP get_label(BSTR* out) override { return GiveCopy("get_label", values_.label, out); }
    STDMETHODIMP get_maxLength(LONG* out) override { return Give(values_.maxLength, out); }

private:
    static constexpr std::string_view kClassName = "CXMLDevParam";

    template <class Value>
    static HRESULT Give(Value value, Value* out) {
        if (!out) return E_POINTER;
        *out = value;
        return S_OK;
    }

    template <class Owner, class Value>
    static HRESULT GiveCopy(std::string_view method, const Owner& value, Value* out) {
        if (!out) return E_POINTER;
        return Guarded({kClassName, method, kInAssignment}, [&] {
            if constexpr (std::is_same_v<Owner, GivenText>) {
                *out = value ? value->copy() : com::NewBstr("");
            } else {
                *out = Owner(value).detach();
            }
            return S_OK;
        });
    }

    DevParamValues values_;
};

}  // namespace

DevParamMeaning String2DevParamMeaning(std::string_view text) {
    return ValueOf(kMeanings, text).value_or(paramStandard);
}

com::ComPtr<IXMLDevParam> NewDevParam(DevParamValues values) {
    return com::Create<CXMLDevParam>(std::move(values)).get();
}

}  // namespace zel
