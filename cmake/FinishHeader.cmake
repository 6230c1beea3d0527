# Turns the header IN, as widl wrote it, into the header OUT.
file(READ ${IN} text)
# Callers may pass any 32-bit value for an enumeration; C++ allows that only with a fixed type.
string(REGEX REPLACE "enum ([A-Za-z0-9_]+) {" "enum \\1 : int {" text "${text}")
# As constants, the identifiers need no source file that defines them.
string(REGEX REPLACE "DEFINE_GUID\\(([A-Za-z0-9_]+), ([^)]+)\\)" "inline constexpr GUID \\1 = {\\2}"
       text "${text}")

# Late binding needs the methods of each dual interface, in the order of their slots.
string(REPLACE ";" "" flat "${text}")
string(REGEX MATCHALL "[A-Za-z0-9_]+ : public IDispatch\n{[^}]*}" duals "${flat}")
foreach(dual ${duals})
    string(REGEX MATCH "^[A-Za-z0-9_]+" name "${dual}")
    string(REGEX MATCHALL "STDMETHODCALLTYPE [A-Za-z0-9_]+" methods "${dual}")
    list(TRANSFORM methods REPLACE "STDMETHODCALLTYPE " "&${name}::")
    list(JOIN methods ", " methods)
    string(APPEND text "ZEL_DUAL_METHODS(${name}, ${methods})\n")
endforeach()

# The header uses the COM macros before it includes anything of ours.
file(WRITE ${OUT} "#pragma once\n#include <ComTypes.h>\n${text}")
