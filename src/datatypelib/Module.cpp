// Vorlith has no classes. It is there to register the single-data-access interfaces.
#include "Server.h"
#include "SingleDataAccess.h"

namespace zel {

const com::Server& com::ThisServer() {
    static const Server server = {
        TypeLibrary{LIBID_SingleDataAccessLib, 1, 0, 0, "SingleDataAccessLib 1.0 Type Library"},
        std::nullopt};
    return server;
}

}  // namespace zel
