#include "XMLDevCmd2Param.h"

#include "ErrorConvention.h"

namespace zel {
namespace {

constexpr std::string_view kClassName = "CXMLDevCmd2Param";

}  // namespace

HRESULT CXMLDevCmd2Param::Init(BSTR nm, LONG pos) {
    return Guarded({kClassName, "Init", kInAssignment}, [&] {
        name_ = com::Bstr(nm);
        position_ = pos;
        return S_OK;
    });
}

HRESULT CXMLDevCmd2Param::get_name(BSTR* name) {
    if (!name) return E_POINTER;
    return Guarded({kClassName, "get_name", kInAssignment}, [&] {
        *name = name_.copy();
        return S_OK;
    });
}

HRESULT CXMLDevCmd2Param::get_position(LONG* position) {
    if (!position) return E_POINTER;
    *position = position_;
    return S_OK;
}

}  // namespace zel
