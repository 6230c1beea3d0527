// Vorlith has no classes. It is there to register the single-data-access interfaces.
#include "Libraries.h"
#include "Server.h"

namespace zel {

const com::Server& com::ThisServer() {
    static const Server server = {kSingleDataAccessLibrary, std::nullopt};
    return server;
}

}  // namespace zel
