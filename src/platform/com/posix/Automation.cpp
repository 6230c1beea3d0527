// BSTR, SAFEARRAY and VARIANT.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ComBase.h"

namespace {

// A BSTR points behind its length in bytes.
std::uint32_t* LengthOf(BSTR text) {
    return reinterpret_cast<std::uint32_t*>(text) - 1;
}

struct TypedArray : SAFEARRAY {
    VARTYPE type;
};

// 0 for a type that no array holds and no reference points to.
ULONG SizeOf(VARTYPE type) {
    switch (type) {
        case VT_I1:
        case VT_UI1: return 1;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL: return 2;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_R4:
        case VT_ERROR: return 4;
        case VT_I8:
        case VT_UI8:
        case VT_R8:
        case VT_CY:
        case VT_DATE: return 8;
        case VT_BSTR:
        case VT_UNKNOWN:
        case VT_DISPATCH: return sizeof(void*);
        case VT_VARIANT: return sizeof(VARIANT);
        default: return 0;
    }
}

bool IsValid(VARTYPE type) {
    return type == VT_EMPTY || type == VT_NULL ||
           (type != VT_VARIANT && SizeOf(type & ~(VT_ARRAY | VT_BYREF)) != 0);
}

bool IsArray(VARTYPE type) {
    return (type & (VT_ARRAY | VT_BYREF)) == VT_ARRAY;
}

// Gives up what the value at `place` owns.
HRESULT Clear(VARTYPE type, void* place) {
    if (IsArray(type)) return SafeArrayDestroy(*static_cast<SAFEARRAY**>(place));
    if (type == VT_VARIANT) return VariantClear(static_cast<VARIANT*>(place));
    if (type == VT_BSTR) SysFreeString(*static_cast<BSTR*>(place));
    if (type == VT_UNKNOWN || type == VT_DISPATCH) {
        if (IUnknown* object = *static_cast<IUnknown**>(place)) object->Release();
    }
    return S_OK;
}

// Copies a value into zeroed memory, which owns nothing after a failure.
HRESULT Copy(VARTYPE type, void* to, const void* from) {
    if (IsArray(type)) {
        return SafeArrayCopy(*static_cast<SAFEARRAY* const*>(from), static_cast<SAFEARRAY**>(to));
    }
    if (type == VT_VARIANT) {
        return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
    }
    std::memcpy(to, from, (type & VT_BYREF) != 0 ? sizeof(void*) : SizeOf(type));
    if (type == VT_BSTR) {
        BSTR& text = *static_cast<BSTR*>(to);
        if (text && !(text = SysAllocStringLen(text, SysStringLen(text)))) return E_OUTOFMEMORY;
    }
    if (type == VT_UNKNOWN || type == VT_DISPATCH) {
        if (IUnknown* object = *static_cast<IUnknown**>(to)) object->AddRef();
    }
    return S_OK;
}

HRESULT Assign(VARIANT* to, VARTYPE type, const void* from) {
    VARIANT copy{};
    HRESULT result = Copy(type, &copy.llVal, from);
    if (FAILED(result)) return result;
    copy.vt = type;
    result = VariantClear(to);
    if (FAILED(result)) {
        VariantClear(&copy);
        return result;
    }
    *to = copy;
    return S_OK;
}

VARTYPE TypeOf(SAFEARRAY* array) {
    return static_cast<TypedArray*>(array)->type;
}

void* ElementAt(SAFEARRAY* array, std::size_t index) {
    return static_cast<char*>(array->pvData) + index * array->cbElements;
}

void ClearElements(SAFEARRAY* array, ULONG first) {
    for (ULONG i = first; i < array->rgsabound[0].cElements; ++i) {
        Clear(TypeOf(array), ElementAt(array, i));
    }
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    if (length > INT32_MAX / sizeof(OLECHAR)) return nullptr;
    const std::uint32_t bytes = length * sizeof(OLECHAR);
    auto* block = static_cast<std::uint32_t*>(std::malloc(sizeof bytes + bytes + sizeof(OLECHAR)));
    if (!block) return nullptr;
    *block = bytes;
    auto* copy = reinterpret_cast<BSTR>(block + 1);
    if (text) std::memcpy(copy, text, bytes);
    copy[length] = 0;
    return copy;
}

void SysFreeString(BSTR text) {
    if (text) std::free(LengthOf(text));
}

UINT SysStringLen(BSTR text) {
    return text ? *LengthOf(text) / sizeof(OLECHAR) : 0;
}

SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, SAFEARRAYBOUND* bounds) {
    if (dimensions != 1 || !bounds || SizeOf(type) == 0) return nullptr;
    auto* array = new (std::nothrow) TypedArray{{1, 0, SizeOf(type), 0, nullptr, {}}, type};
    if (array && SUCCEEDED(SafeArrayRedim(array, bounds))) return array;
    delete array;
    return nullptr;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    if (!array) return S_OK;
    if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    ClearElements(array, 0);
    std::free(array->pvData);
    delete static_cast<TypedArray*>(array);
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
    if (!copy) return E_INVALIDARG;
    *copy = nullptr;
    if (!array) return S_OK;
    SAFEARRAY* made = SafeArrayCreate(TypeOf(array), 1, array->rgsabound);
    if (!made) return E_OUTOFMEMORY;
    for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) {
        const HRESULT result = Copy(TypeOf(array), ElementAt(made, i), ElementAt(array, i));
        if (FAILED(result)) {
            SafeArrayDestroy(made);
            return result;
        }
    }
    *copy = made;
    return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* bound) {
    if (!array || !bound) return E_INVALIDARG;
    if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    void* data = std::calloc(std::max<ULONG>(bound->cElements, 1), array->cbElements);
    if (!data) return E_OUTOFMEMORY;
    const std::size_t kept = std::min(bound->cElements, array->rgsabound[0].cElements);
    if (kept > 0) std::memcpy(data, array->pvData, kept * array->cbElements);
    ClearElements(array, kept);
    std::free(array->pvData);
    array->pvData = data;
    array->rgsabound[0] = *bound;
    return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type) {
    if (!array || !type) return E_INVALIDARG;
    *type = TypeOf(array);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
    if (!array) return E_INVALIDARG;
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
    if (!array) return E_INVALIDARG;
    if (array->cLocks == 0) return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

void VariantInit(VARIANT* value) {
    value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value) {
    if (!value) return E_INVALIDARG;
    if (!IsValid(value->vt)) return DISP_E_BADVARTYPE;
    const HRESULT result = Clear(value->vt, &value->llVal);
    if (SUCCEEDED(result)) value->vt = VT_EMPTY;
    return result;
}

HRESULT VariantCopy(VARIANT* to, const VARIANT* from) {
    if (!to || !from) return E_INVALIDARG;
    if (!IsValid(from->vt)) return DISP_E_BADVARTYPE;
    return Assign(to, from->vt, &from->llVal);
}

HRESULT VariantCopyInd(VARIANT* to, const VARIANT* from) {
    if (!from || (from->vt & VT_BYREF) == 0) return VariantCopy(to, from);
    if (!IsValid(from->vt)) return DISP_E_BADVARTYPE;
    if (!to || !from->byref) return E_INVALIDARG;
    if (from->vt != (VT_BYREF | VT_VARIANT)) return Assign(to, from->vt & ~VT_BYREF, from->byref);
    return from->pvarVal->vt == from->vt ? E_INVALIDARG : VariantCopyInd(to, from->pvarVal);
}
