// Files with markers: $$$key$$$ stands for a value of the registry manager, ###path### for a file.
#include "ErrorConvention.h"
#include "File.h"
#include "XMLManager.h"
#include "XMLObject.h"

namespace zel {
namespace {

std::string JoinLines(std::string_view text) {
    std::string joined;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text.substr(i, 2) != "\r\n") joined += text[i];
    }
    return joined;
}

// Replaces each key between two markers. What is inserted is not searched again.
// Nothing if a marker is not closed or a key has no value.
template <class Expand>
std::optional<std::string> Substitute(std::string_view text, std::string_view marker,
                                      Expand expand) {
    return Guarded({"CXMLManager", "Substitute", kTwoBlanks}, [&]() -> std::optional<std::string> {
        std::string result;
        for (auto open = text.find(marker); open != text.npos; open = text.find(marker)) {
            const std::size_t key = open + marker.size();
            const std::size_t close = text.find(marker, key);
            if (close == text.npos) return std::nullopt;
            const std::optional<std::string> value = expand(text.substr(key, close - key));
            if (!value) return std::nullopt;
            result.append(text.substr(0, open)).append(*value);
            text.remove_prefix(close + marker.size());
        }
        return result.append(text);
    });
}

// An included text may stand in an attribute or a comment, so it must end neither.
std::string IncludedText(std::string_view path) {
    const std::string file = os::ReadTextFile(path).value_or("");
    std::string text;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '"') {
            text += "&quot;";
        } else if (file[i] == '-' && (file[i + 1] == '-' || (i > 0 && file[i - 1] == '-'))) {
            text += '=';
        } else {
            text += file[i];
        }
    }
    return text;
}

}  // namespace

HRESULT CXMLManager::LoadXMLFile(BSTR filename, BSTR* xmldoc) {
    if (!xmldoc) return E_POINTER;
    return Guarded({"CXMLManager", "LoadXMLFile", kTwoBlanks}, [&] {
        const auto registryValue = [&](std::string_view key) { return RegistryValue(key); };
        auto text = os::ReadTextFile(xmlDirectory_ + '\\' + com::TextOf(filename));
        if (text) text = Substitute(JoinLines(*text), "$$$", registryValue);
        if (text) text = Substitute(*text, "###", IncludedText);
        // Many readers would take a zero for the end of the text.
        if (!text || text->find('\0') != std::string::npos) return E_FAIL;
        *xmldoc = com::NewBstr(*text);
        return S_OK;
    });
}

HRESULT CXMLManager::LoadFromXMLFile(BSTR filename, IXMLInfo* to, VARIANT_BOOL* result) {
    if (!result) return E_POINTER;
    return Guarded({"CXMLManager", "LoadFromXMLFile", kTwoBlanks}, [&] {
        com::Bstr text;
        if (FAILED(LoadXMLFile(filename, text.put()))) return E_FAIL;
        if (!to) throw std::invalid_argument("no document to load into");
        VARIANT_BOOL loaded = VARIANT_FALSE;
        to->LoadXML(text, &loaded);
        if (!loaded) return E_FAIL;
        *result = VARIANT_TRUE;
        return S_OK;
    });
}

CXMLManager::Template* CXMLManager::FindTemplate(const std::string& file) {
    if (const auto cached = templateCache_.find(file); cached != templateCache_.end()) {
        return &cached->second;
    }
    com::Bstr text;
    if (FAILED(LoadXMLFile(com::Bstr("Templates\\" + file), text.put()))) return nullptr;
    return &(templateCache_[file] = {std::move(text), nullptr});
}

// The document loads the text like any other, but its DOM knows the tree already.
bool CXMLManager::LoadTemplate(Template& source, IXMLObject* holder, IXMLInit* document) {
    if (!source.loaded) {
        xml::LoadedText loaded = {source.text.text(), xml::Document::New(schemaCache_)};
        if (!loaded.tree.Load(loaded.text)) return false;
        source.loaded = std::make_shared<xml::LoadedText>(std::move(loaded));
    }
    DomOf(holder).Expect(source.loaded);
    VARIANT_BOOL done = VARIANT_FALSE;
    com::ComPtr(document).As<IXMLInfo>()->LoadXML(source.text, &done);
    return done != VARIANT_FALSE;
}

std::optional<std::string> CXMLManager::RegistryValue(std::string_view key) const {
    if (!registryManager_) throw std::logic_error("the manager is not initialised");
    com::Bstr value;
    if (FAILED(registryManager_->GetValue(com::Bstr(key), value.put()))) return std::nullopt;
    return value.text();
}

}  // namespace zel
