// What the tests of the Windows build share.
#pragma once

#include "Support.h"

namespace zel {

inline constexpr const char* kServers[] = {"fdt100",       "Vorlith",       "ZELFDTXML",
                                           "ZelFDTCOM212", "zelfdtatl_212", "ZelFDTModem2"};

struct Finished {
    int status;
    std::string output;
};
Finished RunCommand(const std::string& commandLine);

// The exit status of the system's registration tool.
int Regsvr32(const std::string& options, const std::string& dll);

// A server's file in the build for 32 or 64 bits.
std::string BuiltDll(int bits, const std::string& server);

// Throws if the file is missing.
std::string BytesOf(const std::string& path);

using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)>;

// Maps a DLL without running any of it, which works for a 32-bit one too. Throws if it is missing.
Library MapDll(const std::string& path);
// Empty if there is none.
std::string ResourceOf(const Library& dll, const wchar_t* type, int id);

}  // namespace zel
