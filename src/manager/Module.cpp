#include "RegistryScript.h"
#include "Server.h"
#include "XMLManager.h"

namespace zel {

const com::Server& com::ThisServer() {
    static const Server server = {
        TypeLibrary{LIBID_ZELFDTXMLLib, 2, 12, 0x0409, "ZELFDTXML 1.0 Type Library"},
        CreatableClass{CLSID_XMLManager, "ZelFDTXML212.XMLManager", kRegistryScript,
                       CreateForClient<CXMLManager>}};
    return server;
}

}  // namespace zel
