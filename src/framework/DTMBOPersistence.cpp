// A stored DTM is a 32-bit length, low byte first, and that many bytes of UTF-8 texts, each ended
// by a zero: the class identifier, the tag, the subdevice, then name and value of each parameter.
#include "DTMBO.h"
#include "DocumentCalls.h"
#include "Guid.h"
#include "Text.h"

namespace ZelFDT {
namespace {

constexpr std::size_t kLengthSize = 4;
constexpr std::size_t kLargestDataSet = 1 << 20;
constexpr const char* kDamaged = "the stored data set is damaged";

std::string ReadBytes(IStream* stream, std::size_t count) {
    std::string bytes(count, '\0');
    ULONG read = 0;
    Require(SUCCEEDED(stream->Read(bytes.data(), count, &read)) && read == count, kDamaged);
    return bytes;
}

std::string TakeText(std::string_view& texts) {
    const std::size_t end = XmlTextLength(texts);
    Require(end < texts.size() && texts[end] == '\0', kDamaged);
    std::string text(texts.substr(0, end));
    texts.remove_prefix(end + 1);
    return text;
}

}  // namespace

std::string DTMBO::Serialized() {
    std::string texts = com::FormatGuid(GetCLSID()) + '\0' + tag_ + '\0' + subdevice() + '\0';
    for (const DevParam& parameter : parameters_) {
        texts += parameter.name + '\0' + parameter.text() + '\0';
    }
    Require(texts.size() <= kLargestDataSet, "the data set is too large to be stored");
    std::string length;
    for (std::size_t i = 0; i < kLengthSize; ++i)
        length += static_cast<char>(texts.size() >> 8 * i);
    return length + texts;
}

void DTMBO::Write(IStream* stream) {
    const std::string bytes = Serialized();
    ULONG written = 0;
    const HRESULT result = stream->Write(bytes.data(), bytes.size(), &written);
    Require(SUCCEEDED(result) && written == bytes.size(), "can't write the data set");
}

void DTMBO::Read(IStream* stream, bool stored) {
    const std::string length = ReadBytes(stream, kLengthSize);
    std::size_t size = 0;
    for (std::size_t i = kLengthSize; i-- > 0;) size = size << 8 | static_cast<BYTE>(length[i]);
    Require(size <= kLargestDataSet, kDamaged);
    const std::string bytes = ReadBytes(stream, size);

    std::string_view texts = bytes;
    Require(TakeText(texts) == com::FormatGuid(GetCLSID()), "the data set is another DTM's");
    std::string tag = TakeText(texts);
    std::string subdevice = TakeText(texts);
    Changes changes;
    while (!texts.empty()) {
        DevParam& parameter = ParameterNamed(TakeText(texts));
        changes.emplace_back(&parameter, parameter.Checked(com::Variant(TakeText(texts))));
    }
    tag_ = std::move(tag);
    SetSubdevice(std::move(subdevice));
    Apply(std::move(changes), stored, !stored);
}

HRESULT DTMBO::IPersist_IsDirty() {
    return dirty_ ? S_OK : S_FALSE;
}

HRESULT DTMBO::IPersist_GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    return Run([&] { size->QuadPart = Serialized().size(); });
}

HRESULT DTMBO::IPersist_Load(IStream* stream) {
    if (!stream) return E_POINTER;
    return Run([&] { Read(stream, true); });
}

HRESULT DTMBO::IPersist_Save(IStream* stream, BOOL clearDirty) {
    if (!stream) return E_POINTER;
    return Run([&] {
        Write(stream);
        if (clearDirty) dirty_ = false;
    });
}

HRESULT DTMBO::IPersist_InitNew() {
    return Run([&] {
        for (DevParam& parameter : parameters_) parameter.Set(parameter.defaultValue);
        tag_.clear();
        dirty_ = true;
    });
}

HRESULT DTMBO::IDtmImportExport_Import(IUnknown* stream, VARIANT_BOOL* result) {
    const auto source = com::ComPtr(stream).As<IStream>();
    if (!source) return E_INVALIDARG;
    return Answer(result, [&] { Read(source.get(), false); });
}

HRESULT DTMBO::IDtmImportExport_Export(IUnknown* stream, VARIANT_BOOL* result) {
    const auto target = com::ComPtr(stream).As<IStream>();
    if (!target) return E_INVALIDARG;
    return Answer(result, [&] { Write(target.get()); });
}

}  // namespace ZelFDT
