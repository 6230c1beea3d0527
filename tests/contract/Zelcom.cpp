/*
 * Adds three subjects while the program's static objects are set up, one for each communication
 * content; they share one factory and the same three Send methods, so they differ only in content
 * and in name.
 */
#include "Contract.h"

namespace zel::contract {
namespace {

using I = IXMLZelcomCommunication;

Subject Zelcom(CommunicationContent content, std::string name) {
    return {"Zelcom " + name,
            From(&IXMLManager::newXMLZelcomCommunication, content),
            {
                Method("SendConnectRequest", &I::SendConnectRequest),
                Method("SendDataExchangeRequest", &I::SendDataExchangeRequest),
                Method("SendCommunicationError", &I::SendCommunicationError),
            }};
}

const bool added = Add({
    Zelcom(ConnectRequest, "ConnectRequest"),
    Zelcom(DataExchangeRequest, "DataExchangeRequest"),
    Zelcom(CommError, "CommError"),
});

}  // namespace
}  // namespace zel::contract
