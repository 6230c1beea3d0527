#include "DTMBO.h"
#include "DocumentCalls.h"

namespace ZelFDT {

using com::Bstr;
using com::TextOf;
using com::ThrowIfFailed;

DevParam& DTMBO::ParameterNamed(std::string_view name) {
    DevParam* parameter = GetParameter(name);
    if (!parameter) throw com::Error(E_INVALIDARG, "unknown parameter " + std::string(name));
    return *parameter;
}

std::string DTMBO::DescriptionOf(const DevParam& parameter) {
    std::string text;
    const bool found = LoadResourceString(parameter.descriptionId, text) ||
                       GetResourceDLLList().Find(parameter.descriptionId, text);
    return found ? text : parameter.name;
}

Bstr DTMBO::ParameterDocument(bool all, bool withChannels) {
    const auto document = NewDocument(GetXMLManager(), &IXMLManager::newXMLDtmParameter);
    LoadFile(OnDTMBOGetDtmParameterFile(), document.As<IXMLInfo>());
    if (const std::string subdeviceType = subdevice(); !subdeviceType.empty()) {
        const com::Variant none;
        ThrowIfFailed(document->SetDtmDeviceTypeIDs(none, none, com::Variant(subdeviceType)));
    }
    com::SafeArray channels;
    if (withChannels) channels = com::SafeArray::OfTexts({OnDTMBOGetChannelId()});
    ThrowIfFailed(document->SetInit(Bstr(tag_), 0, Bstr(dirty_ ? "validModified" : "default"),
                                    Bstr(dirty_ ? "transient" : "persistent"), channels.address()));
    for (const DevParam& parameter : parameters_) {
        if (!all && !parameter.isExported) continue;
        ThrowIfFailed(document->SetExportedVariable(
            Bstr(parameter.name), Bstr(DescriptionOf(parameter)), Bstr(parameter.text()),
            parameter.variantvalue(), 0, parameter.storage, Bstr(parameter.unit), 0, nullptr,
            parameter.lowerLimit, nullptr, parameter.upperLimit, VARIANT_TRUE, VARIANT_TRUE,
            nullptr));
    }
    return Render(document);
}

void DTMBO::Apply(Changes changes, bool stored, bool notify) {
    for (auto& change : changes) change.first->Set(std::move(change.second));
    dirty_ = !stored;
    // The values stand, even if the frame cannot be told.
    if (const auto events = events_; events && notify) {
        Run([&] { events->OnParameterChanged(Bstr(systemTag_), ParameterDocument(false, true)); });
    }
}

HRESULT DTMBO::IDtmParameter_GetParameters(BSTR* result, bool all, bool withChannels) {
    return Give(result, [&] { return ParameterDocument(all, withChannels); });
}

// Parameters that the document leaves out keep their values.
HRESULT DTMBO::IDtmParameter_SetParameters(BSTR parameters, VARIANT_BOOL* result, bool all,
                                           bool stored, bool notify) {
    return Answer(result, [&] {
        const auto document = NewDocument(GetXMLManager(), &IXMLManager::newXMLDtmParameter);
        LoadText(document, parameters);
        Bstr tag;
        LONG address = 0;
        LONG count = 0;
        ThrowIfFailed(document->GetInit(tag.put(), &address, &count));

        Changes changes;
        for (LONG index = 0; index < count; ++index) {
            Bstr name, description, value, unit, min, max, status;
            ThrowIfFailed(document->GetExportedVariable(index, name.put(), description.put(),
                                                        value.put(), unit.put(), min.put(),
                                                        max.put(), status.put()));
            DevParam& parameter = ParameterNamed(name.text());
            Require(all || parameter.isExported, parameter.name + " is not exported");
            changes.emplace_back(&parameter, parameter.Checked(com::Variant(value.text())));
        }
        tag_ = tag.text();
        Apply(std::move(changes), stored, notify);
    });
}

HRESULT DTMBO::IDtmZelBO_GetNParameters(LONG* result) {
    if (!result) return E_POINTER;
    *result = parameters_.size();
    return S_OK;
}

HRESULT DTMBO::IDtmZelBO_GetParameterName(LONG index, BSTR* result) {
    return Give(result, [&] {
        Require(index >= 0 && index < std::ssize(parameters_), "no parameter has that index");
        return Bstr(parameters_[index].name);
    });
}

HRESULT DTMBO::IDtmZelBO_getParameterDescription(BSTR name, BSTR* result) {
    return Give(result, [&] { return Bstr(DescriptionOf(ParameterNamed(TextOf(name)))); });
}

HRESULT DTMBO::IDtmZelBO_GetParameterUnit(BSTR name, BSTR* result) {
    return Give(result, [&] { return Bstr(ParameterNamed(TextOf(name)).unit); });
}

HRESULT DTMBO::IDtmZelBO_getParameterValue(BSTR name, VARIANT* result) {
    if (!result) return E_POINTER;
    return Run(
        [&] { *result = com::Variant(ParameterNamed(TextOf(name)).variantvalue()).detach(); });
}

HRESULT DTMBO::IDtmZelBO_getDefaultParameterValue(BSTR name, VARIANT* result) {
    if (!result) return E_POINTER;
    return Run([&] { *result = com::Variant(ParameterNamed(TextOf(name)).defaultValue).detach(); });
}

HRESULT DTMBO::IDtmZelBO_getParameterAsString(BSTR name, BSTR* result) {
    return Give(result, [&] { return Bstr(ParameterNamed(TextOf(name)).text()); });
}

HRESULT DTMBO::IDtmZelBO_getDefaultParameterAsString(BSTR name, BSTR* result) {
    return Give(result, [&] {
        return Bstr(com::ToText(ParameterNamed(TextOf(name)).defaultValue).value_or(""));
    });
}

HRESULT DTMBO::IDtmZelBO_setParameterValue(BSTR name, VARIANT value, VARIANT_BOOL* result) {
    return Answer(result, [&] {
        DevParam& parameter = ParameterNamed(TextOf(name));
        Apply({{&parameter, parameter.Checked(value)}}, false, true);
    });
}

HRESULT DTMBO::IDtmZelBO_setParameterAsString(BSTR name, BSTR value, VARIANT_BOOL* result) {
    VARIANT borrowed{};
    borrowed.vt = VT_BSTR;
    borrowed.bstrVal = value;
    return IDtmZelBO_setParameterValue(name, borrowed, result);
}

}  // namespace ZelFDT
