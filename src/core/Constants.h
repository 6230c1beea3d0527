/*
 * Fixed identifiers shared at compile time: the UUIDs are plain text without braces, to be parsed
 * where a GUID is needed, while the ProgID is a null-terminated OLECHAR string, the character type
 * that COM's own functions take.
 */
#pragma once

#include <string_view>

#include "ComBase.h"

namespace zel {

inline constexpr std::string_view UUID_ZELCOM = "e0c4ef38-1cb7-4e15-8b6f-f4cd5e290f2d";
inline constexpr std::string_view UUID_HART = "036D1498-387B-11D4-86E1-00E0987270B9";
inline constexpr std::string_view UUID_FFH1 = "036D1691-387B-11D4-86E1-00E0987270B9";
inline constexpr std::string_view UUID_FFHSE = "036D1692-387B-11D4-86E1-00E0987270B9";
inline constexpr std::string_view UUID_PBDPV0 = "036D1497-387B-11D4-86E1-00E0987270B9";
inline constexpr std::string_view UUID_PBDPV1 = "036D1499-387B-11D4-86E1-00E0987270B9";

inline constexpr std::string_view VENDOR_NAME = "Zel";

inline constexpr const OLECHAR* kRegistryManagerProgId = OLESTR("ZelFDTCOM212.RegistryManager");

}  // namespace zel
