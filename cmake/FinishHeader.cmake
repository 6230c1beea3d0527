# Turns the header IN, as widl wrote it, into the header OUT.
file(READ ${IN} text)
# Callers may pass any 32-bit value for an enumeration; C++ allows that only with a fixed type.
string(REGEX REPLACE "enum ([A-Za-z0-9_]+) {" "enum \\1 : int {" text "${text}")
# The header uses the COM macros before it includes anything of ours.
file(WRITE ${OUT} "#include <ComTypes.h>\n${text}")
