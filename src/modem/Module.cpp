/*
 * Runs ZelFDT::Init with the module's path at load time, and describes the type library and the
 * creatable class to the COM server code.
 */
#include "File.h"
#include "RegistryScript.h"
#include "Server.h"
#include "ZELFDTMODEM.h"
#include "Zelcommodem.h"

namespace zel {
namespace {

// Runs when the module is loaded.
[[maybe_unused]] const bool kStarted = (ZelFDT::Init(os::ModulePath()), true);

}  // namespace

// Built at the first call, and the same object from then on.
const com::Server& com::ThisServer() {
    static const Server server = {
        TypeLibrary{LIBID_ZELFDTMODEMLib, 2, 12, 0x0409, "ZelFDTModem Typbibliothek"},
        CreatableClass{CLSID_Zelcommodem, "ZelFDTModem2.Zelcommodem", kRegistryScript,
                       CreateForClient<zel::Zelcommodem>}};
    return server;
}

}  // namespace zel
