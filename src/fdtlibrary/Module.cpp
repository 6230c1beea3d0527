// A stand-in for the FDT type library, to which our libraries refer. It holds only what they use,
// so it is not to be registered on a machine that has the real one.
#include "Libraries.h"
#include "Server.h"

namespace zel {

const com::Server& com::ThisServer() {
    static const Server server = {kFdtLibrary, std::nullopt};
    return server;
}

}  // namespace zel
