// The part of COM and Automation that the components and their clients need on Linux.
// The functions live in one shared library, which plays the role of the system's COM.
#pragma once

#include <cstdint>
#include <string>

#define ZEL_EXPORT __attribute__((visibility("default")))
#define ZEL_RUNTIME_API ZEL_EXPORT

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using UINT = unsigned;
using BOOL = int;
using LCID = DWORD;
using DISPID = LONG;
using HRESULT = LONG;
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using BSTR = OLECHAR*;
using DATE = double;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = short;

#define OLESTR(text) u##text
#define STDMETHODCALLTYPE
#define STDMETHODIMP HRESULT
#define STDMETHODIMP_(type) type
#define STDAPI extern "C" ZEL_RUNTIME_API HRESULT

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr auto E_NOTIMPL = HRESULT(0x80004001);
inline constexpr auto E_NOINTERFACE = HRESULT(0x80004002);
inline constexpr auto E_POINTER = HRESULT(0x80004003);
inline constexpr auto E_FAIL = HRESULT(0x80004005);
inline constexpr auto E_UNEXPECTED = HRESULT(0x8000FFFF);
inline constexpr auto E_ACCESSDENIED = HRESULT(0x80070005);
inline constexpr auto STG_E_PATHNOTFOUND = HRESULT(0x80030003);
inline constexpr auto E_OUTOFMEMORY = HRESULT(0x8007000E);
inline constexpr auto E_INVALIDARG = HRESULT(0x80070057);
inline constexpr auto DISP_E_PARAMNOTFOUND = HRESULT(0x80020004);
inline constexpr auto DISP_E_BADVARTYPE = HRESULT(0x80020008);
inline constexpr auto DISP_E_BADINDEX = HRESULT(0x8002000B);
inline constexpr auto DISP_E_ARRAYISLOCKED = HRESULT(0x8002000D);
inline constexpr auto CLASS_E_NOAGGREGATION = HRESULT(0x80040110);
inline constexpr auto CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111);
inline constexpr auto REGDB_E_CLASSNOTREG = HRESULT(0x80040154);
inline constexpr auto CO_E_CLASSSTRING = HRESULT(0x800401F3);
inline constexpr auto CO_E_DLLNOTFOUND = HRESULT(0x800401F8);
inline constexpr auto CO_E_ERRORINDLL = HRESULT(0x800401F9);
inline constexpr auto RPC_E_WRONG_THREAD = HRESULT(0x8001010E);

// Identifiers

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];

    bool operator==(const GUID&) const = default;
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

namespace zel::com {

template <class Interface>
constexpr IID IidOf() = delete;

}  // namespace zel::com

#define ZEL_INTERFACE_ID(name, a, b, c, ...) \
    template <>                              \
    constexpr IID zel::com::IidOf<name>() {  \
        return {a, b, c, {__VA_ARGS__}};     \
    }

// What the headers generated from the IDL expect.
#define COM_NO_WINDOWS_H
#define interface struct
#define MIDL_INTERFACE(iid) struct
#define DECLSPEC_UUID(clsid)
#define ZEL_DUAL_METHODS(...)
#define __CRT_UUID_DECL(...)      \
    extern "C++" {                \
    ZEL_INTERFACE_ID(__VA_ARGS__) \
    }

// Automation values

struct IUnknown;
struct IDispatch;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

// Arrays have one dimension here.
struct SAFEARRAY {
    std::uint16_t cDims;
    std::uint16_t fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};

struct CY {
    std::int64_t int64;  // in ten-thousandths
};

struct VARIANT {
    VARTYPE vt;
    union {
        std::int64_t llVal;
        std::uint64_t ullVal;
        LONG lVal;
        ULONG ulVal;
        int intVal;
        unsigned uintVal;
        short iVal;
        unsigned short uiVal;
        char cVal;
        BYTE bVal;
        float fltVal;
        double dblVal;
        CY cyVal;
        DATE date;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        void* byref;
    };
};

// Standard interfaces

struct ITypeInfo;
struct DISPPARAMS;
struct EXCEPINFO;

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};
ZEL_INTERFACE_ID(IUnknown, 0x00000000, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46)

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;
};
ZEL_INTERFACE_ID(IClassFactory, 0x00000001, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46)

struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* arguments,
                           VARIANT* result, EXCEPINFO* exception, UINT* badArgument) = 0;
};
ZEL_INTERFACE_ID(IDispatch, 0x00020400, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46)

struct IEnumVARIANT : IUnknown {
    virtual HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT** copy) = 0;
};
ZEL_INTERFACE_ID(IEnumVARIANT, 0x00020404, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46)

struct STATSTG;
struct LARGE_INTEGER {
    std::int64_t QuadPart;
};
struct ULARGE_INTEGER {
    std::uint64_t QuadPart;
};

struct ISequentialStream : IUnknown {
    virtual HRESULT Read(void* bytes, ULONG count, ULONG* read) = 0;
    virtual HRESULT Write(const void* bytes, ULONG count, ULONG* written) = 0;
};

struct IStream : ISequentialStream {
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
    virtual HRESULT CopyTo(IStream* to, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                           ULARGE_INTEGER* written) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
    virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
    virtual HRESULT Stat(STATSTG* status, DWORD flags) = 0;
    virtual HRESULT Clone(IStream** copy) = 0;
};
ZEL_INTERFACE_ID(IStream, 0x0000000C, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46)

struct IPersist : IUnknown {
    virtual HRESULT GetClassID(CLSID* clsid) = 0;
};

struct IPersistStreamInit : IPersist {
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
    virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
    virtual HRESULT InitNew() = 0;
};
ZEL_INTERFACE_ID(IPersistStreamInit, 0x7FD52380, 0x4E07, 0x101B, 0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E,
                 0xC7, 0x13)

// The description of a failure, which the thread keeps for its caller.
struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* iid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* file) = 0;
    virtual HRESULT GetHelpContext(DWORD* context) = 0;
};
ZEL_INTERFACE_ID(IErrorInfo, 0x1CF2B120, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1,
                 0x19)

// Every server runs in-process, whatever context is asked for.
inline constexpr DWORD CLSCTX_ALL = 0x17;

extern "C" {

ZEL_RUNTIME_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
ZEL_RUNTIME_API void SysFreeString(BSTR text);
ZEL_RUNTIME_API UINT SysStringLen(BSTR text);

ZEL_RUNTIME_API SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, SAFEARRAYBOUND* bounds);
ZEL_RUNTIME_API HRESULT SafeArrayDestroy(SAFEARRAY* array);
ZEL_RUNTIME_API HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);
ZEL_RUNTIME_API HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* bound);
ZEL_RUNTIME_API HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type);
ZEL_RUNTIME_API HRESULT SafeArrayLock(SAFEARRAY* array);
ZEL_RUNTIME_API HRESULT SafeArrayUnlock(SAFEARRAY* array);

ZEL_RUNTIME_API void VariantInit(VARIANT* value);
ZEL_RUNTIME_API HRESULT VariantClear(VARIANT* value);
ZEL_RUNTIME_API HRESULT VariantCopy(VARIANT* to, const VARIANT* from);
ZEL_RUNTIME_API HRESULT VariantCopyInd(VARIANT* to, const VARIANT* from);

ZEL_RUNTIME_API HRESULT CoInitialize(void* reserved);
ZEL_RUNTIME_API void CoUninitialize();
ZEL_RUNTIME_API HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid);
ZEL_RUNTIME_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* server, REFIID iid,
                                         void** object);
ZEL_RUNTIME_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                                         void** object);

// GetErrorInfo hands out the thread's error info and forgets it; S_FALSE if there is none.
ZEL_RUNTIME_API HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
ZEL_RUNTIME_API HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);

}  // extern "C"

namespace zel::com {

// Gives the thread error info with this description; the empty text clears it.
ZEL_RUNTIME_API void SetErrorDescription(const std::string& description);

}  // namespace zel::com
