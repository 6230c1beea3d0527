// What is registered is what the library says of itself.
#include "TypeLibrary.h"

#include "File.h"
#include "TypeInfo.h"

namespace zel::com {
namespace {

struct OwnLibrary {
    std::filesystem::path file;
    ComPtr<ITypeLib> library;
};

// From the module's resources, or else from the .tlb file of the same name.
OwnLibrary LoadOwnLibrary() {
    OwnLibrary own = {os::NativePath(os::ModulePath()), nullptr};
    const auto fits = [&] { return own.file.native().size() < MAX_PATH; };
    const auto load = [&] {
        return LoadTypeLibEx(own.file.c_str(), REGKIND_NONE, own.library.put());
    };
    if (!fits()) throw Error(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    if (FAILED(load())) {
        own.file.replace_extension(".tlb");
        ThrowIfFailed(fits() ? load() : E_FAIL);
    }
    return own;
}

}  // namespace

void RegisterTypeLibrary(const TypeLibrary& /*library*/) {
    const OwnLibrary own = LoadOwnLibrary();
    std::wstring file = own.file;
    std::wstring helpDirectory = own.file.parent_path();
    ThrowIfFailed(RegisterTypeLib(own.library.get(), file.data(), helpDirectory.data()));
}

void UnregisterTypeLibrary(const TypeLibrary& /*library*/) {
    const OwnLibrary own = LoadOwnLibrary();
    TLIBATTR* lent = nullptr;
    ThrowIfFailed(own.library->GetLibAttr(&lent));
    const TLIBATTR its = *lent;
    own.library->ReleaseTLibAttr(lent);
    ThrowIfFailed(
        UnRegisterTypeLib(its.guid, its.wMajorVerNum, its.wMinorVerNum, its.lcid, its.syskind));
}

ComPtr<ITypeInfo> LoadTypeInfo(const TypeLibrary* library, REFIID iid) {
    ComPtr<ITypeLib> loaded;
    if (library) {
        ThrowIfFailed(LoadRegTypeLib(library->id, library->major, library->minor, library->locale,
                                     loaded.put()));
    } else {
        loaded = LoadOwnLibrary().library;
    }
    ComPtr<ITypeInfo> info;
    HRESULT found = loaded->GetTypeInfoOfGuid(iid, info.put());
    // The module may carry further libraries, as resources 2, 3 and so on, for what its
    // registered one leaves out.
    const std::wstring module = os::NativePath(os::ModulePath());
    for (int resource = 2; !library && found == TYPE_E_ELEMENTNOTFOUND; ++resource) {
        const std::wstring further = module + L'\\' + std::to_wstring(resource);
        if (FAILED(LoadTypeLibEx(further.c_str(), REGKIND_NONE, loaded.put()))) break;
        found = loaded->GetTypeInfoOfGuid(iid, info.put());
    }
    ThrowIfFailed(found);
    return info;
}

}  // namespace zel::com
