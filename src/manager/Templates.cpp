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
// Nothing, and why, if a marker is not closed or a key has no value.
template <class Expand>
std::optional<std::string> Substitute(std::string_view text, std::string_view marker, Expand expand,
                                      std::string& fault) {
    return Guarded({"CXMLManager", "Substitute", kTwoBlanks}, [&]() -> std::optional<std::string> {
        std::string result;
        for (auto open = text.find(marker); open != text.npos; open = text.find(marker)) {
            const std::size_t key = open + marker.size();
            const std::size_t close = text.find(marker, key);
            if (close == text.npos) {
                fault = "a " + std::string(marker) + " marker is not closed";
                return std::nullopt;
            }
            const std::string_view name = text.substr(key, close - key);
            const std::optional<std::string> value = expand(name);
            if (!value) {
                fault = "the key " + std::string(marker) + std::string(name) + std::string(marker) +
                        " has no value";
                return std::nullopt;
            }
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

std::optional<std::string> CXMLManager::ExpandedFile(const std::string& filename,
                                                     std::string& fault) const {
    const std::string path = xmlDirectory_ + '\\' + filename;
    const auto registryValue = [&](std::string_view key) { return RegistryValue(key); };
    std::string reason = "it does not open";
    auto text = os::ReadTextFile(path);
    if (text) text = Substitute(JoinLines(*text), "$$$", registryValue, reason);
    if (text) text = Substitute(*text, "###", IncludedText, reason);
    // Many readers would take a zero for the end of the text.
    if (text && text->find('\0') != std::string::npos) {
        text.reset();
        reason = "it holds a zero";
    }
    if (!text) fault = path + ": " + reason;
    return text;
}

HRESULT CXMLManager::LoadXMLFile(BSTR filename, BSTR* xmldoc) {
    if (!xmldoc) return E_POINTER;
    return Guarded({"CXMLManager", "LoadXMLFile", kTwoBlanks}, [&] {
        std::string fault;
        const auto text = ExpandedFile(com::TextOf(filename), fault);
        if (!text) return E_FAIL;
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
    std::string fault;
    const auto text = ExpandedFile("Templates\\" + file, fault);
    if (!text) {
        Report("can't load the template " + fault);
        return nullptr;
    }
    return &(templateCache_[file] = {com::Bstr(*text), nullptr});
}

// The document loads the text like any other, but its DOM knows the tree already.
bool CXMLManager::LoadTemplate(const std::string& file, Template& source, IXMLObject* holder,
                               IXMLInit* document) {
    if (!source.loaded) {
        xml::LoadedText loaded = {source.text.text(), xml::Document::New(schemaCache_)};
        if (loaded.tree.Load(loaded.text)) {
            source.loaded = std::make_shared<xml::LoadedText>(std::move(loaded));
        }
    }
    // A text that does not load still goes to the document, which says why.
    if (source.loaded) DomOf(holder).Expect(source.loaded);
    const auto info = com::ComPtr(document).As<IXMLInfo>();
    VARIANT_BOOL done = VARIANT_FALSE;
    info->LoadXML(source.text, &done);
    if (done) return true;
    com::Bstr reason;
    info->XMLErrorString(reason.put());
    Report("can't load the template " + xmlDirectory_ + "\\Templates\\" + file + ": " +
           reason.text());
    return false;
}

void CXMLManager::Report(const std::string& text) const {
    if (IDtmEvents* events = Events()) events->OnErrorMessage(systemTag_, com::Bstr(text));
}

std::optional<std::string> CXMLManager::RegistryValue(std::string_view key) const {
    if (!registryManager_) throw std::logic_error("the manager is not initialised");
    com::Bstr value;
    if (FAILED(registryManager_->GetValue(com::Bstr(key), value.put()))) return std::nullopt;
    return value.text();
}

}  // namespace zel
