#include "XMLManager.h"

#include "Constants.h"
#include "DomFace.h"
#include "ErrorConvention.h"
#include "XMLObject.h"

namespace zel {

HRESULT CXMLManager::Init(BSTR vendor, BSTR manufacturer, VARIANT_BOOL* result) {
    if (!result) return E_POINTER;
    return Guarded({"CXMLManager", "Init", kTwoBlanks}, [&] {
        *result = VARIANT_FALSE;
        schemaCache_.reset();
        schemaFiles_.clear();
        vendor_ = com::Bstr(vendor);
        manufacturer_ = com::Bstr(manufacturer);
        schemaPath_.clear();
        if (FAILED(com::CreateInstance(kRegistryManagerProgId, registryManager_))) return E_FAIL;

        com::Bstr xmlDirectory;
        com::Bstr schemaDirectory;
        registryManager_->GetXMLDirectory(xmlDirectory.put());
        registryManager_->GetSchemaDirectory(schemaDirectory.put());
        xmlDirectory_ = xmlDirectory.text();
        schemaDirectory_ = schemaDirectory.text();

        schemaCache_ = std::make_shared<xml::SchemaCache>();
        if (FAILED(Config(systemTag_, callback_.get(), xmlDirectory))) return E_FAIL;
        *result = VARIANT_TRUE;
        return S_OK;
    });
}

HRESULT CXMLManager::Config(BSTR systemtag, IUnknown* callback, BSTR schemaPath) {
    return Guarded({"CXMLManager", "Config", kTwoBlanks}, [&] {
        if (SysStringLen(schemaPath) > 0) {
            schemaPath_ = com::TextOf(schemaPath);
            if (!addSchemaCache("FDTDataTypesSchema.xml")) return E_FAIL;
        }
        systemTag_ = com::Bstr(systemtag);
        callback_ = callback;
        return S_OK;
    });
}

bool CXMLManager::addSchemaCache(std::string_view file) {
    return Guarded({"CXMLManager", "addSchemaCache", kTwoBlanks}, [&] {
        if (!schemaCache_) throw com::Error(E_POINTER);
        if (schemaFiles_.contains(file)) return true;
        const std::string name(file);
        const std::string namespaceUri = "x-schema:" + name;
        if (schemaCache_->Find(namespaceUri)) return true;

        const auto schema = xml::Document::New();
        std::string faults;
        const auto loads = [&](const std::string& directory) {
            if (schema.LoadFile(directory + '\\' + name)) return true;
            faults += "; " + schema.error().url + ": " + schema.error().reason;
            return false;
        };
        if (!loads(schemaPath_) && !loads(schemaDirectory_)) {
            Report("can't load the schema " + name + faults);
            return false;
        }
        schemaCache_->Add(namespaceUri, schema);
        schemaFiles_.emplace(name);
        for (auto& [templateFile, cached] : templateCache_) cached.loaded = nullptr;
        return true;
    });
}

IDtmEvents* CXMLManager::Events() const {
    // Config takes the events interface itself; it is not asked for.
    return reinterpret_cast<IDtmEvents*>(callback_.get());
}

bool CXMLManager::newXMLfactory(IXMLInit* document, const Recipe& recipe) {
    return Guarded({"CXMLManager", "newXMLfactory", kTwoBlanks}, [&] {
        for (const std::string_view schema : recipe.schemas) {
            if (!addSchemaCache(schema)) return false;
        }
        const auto holder = com::Create<CXMLObject>();
        VARIANT_BOOL ready = VARIANT_FALSE;
        holder->Init(Events(), systemTag_, xml::FaceOf(schemaCache_).get(), &ready);
        if (!ready || FAILED(document->Init(holder.get(), vendor_, manufacturer_))) return false;
        if (recipe.templateFile.empty()) return true;

        Template* source = FindTemplate(recipe.templateFile);
        return source && LoadTemplate(recipe.templateFile, *source, holder.get(), document);
    });
}

}  // namespace zel
