// A stand-in for the FDT type library, to which our libraries refer. It holds only what they use,
// so it is not to be registered on a machine that has the real one.
#include "Server.h"
#include "fdt100.h"

namespace zel {

const com::Server& com::ThisServer() {
    static const Server server = {TypeLibrary{LIBID_FDT100, 1, 2, 0, "FDT100"}, std::nullopt};
    return server;
}

}  // namespace zel
