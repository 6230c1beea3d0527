#include "KeyOrder.h"

#include "Bstr.h"

namespace zel::com {

bool KeyOrder::operator()(const std::string& a, const std::string& b) const {
    return VarBstrCmp(Bstr(a), Bstr(b), LOCALE_USER_DEFAULT, 0) == VARCMP_LT;
}

}  // namespace zel::com
