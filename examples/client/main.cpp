/*
 * Passes one connect request from a sending document to a receiving one, with only the XML text
 * between them.
 */
#include <Bstr.h>
#include <ComPtr.h>
#include <ZELFDTXML.h>

#include <iostream>

using namespace zel::com;

int main() try {
    CoInitialize(nullptr);
    ComPtr<IXMLManager> manager;
    VARIANT_BOOL done = VARIANT_FALSE;
    ThrowIfFailed(CreateInstance(OLESTR("ZelFDTXML212.XMLManager"), manager));
    ThrowIfFailed(manager->Init(Bstr("vendor"), Bstr("manufacturer"), &done));

    // Write a message.
    ComPtr<IXMLZelcomCommunication> sender;
    Bstr xml;
    ThrowIfFailed(manager->newXMLZelcomCommunication(ConnectRequest, sender.put()));
    ThrowIfFailed(sender->SendConnectRequest(Bstr("TT-101"), &done));
    ThrowIfFailed(sender.As<IXMLInfo>()->GetXML(xml.put()));
    std::cout << xml.text() << '\n';

    // Validate it and read it.
    ComPtr<IXMLZelcomCommunication> receiver;
    Bstr tag;
    // The receiver is created for another kind of message; what it reads below comes from the text
    // that it loads.
    ThrowIfFailed(manager->newXMLZelcomCommunication(CommError, receiver.put()));
    ThrowIfFailed(receiver.As<IXMLInfo>()->LoadXML(xml, &done));
    ThrowIfFailed(receiver->RecvConnectRequest(tag.put(), &done));
    std::cout << "tag: " << tag.text() << '\n';
} catch (const Error& error) {  // from ThrowIfFailed
    std::cerr << "failed with 0x" << std::hex << error.code() << '\n';
    return 1;
} catch (const char* text) {  // from a document
    // Documents may throw plain text instead of an Error, which needs a handler of its own. Both
    // handlers end the program with 1.
    std::cerr << text << '\n';
    return 1;
}
