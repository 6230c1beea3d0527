#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Bstr.h"
#include "Dual.h"
#include "Object.h"
#include "RegistryManager.h"
#include "Schema.h"
#include "ZELFDTXML.h"

namespace zel {

// The one creatable class: it makes the documents, and keeps their schemas and templates.
class CXMLManager : public com::Dual<IXMLManager2> {
public:
    using Interfaces = com::Answers<IXMLManager, IXMLManager2>;

    STDMETHODIMP Init(BSTR vendor, BSTR manufacturer, VARIANT_BOOL* result) override;
    STDMETHODIMP Config(BSTR systemtag, IUnknown* callback, BSTR schemaPath) override;
    STDMETHODIMP LoadFromXMLFile(BSTR filename, IXMLInfo* to, VARIANT_BOOL* result) override;
    STDMETHODIMP LoadXMLFile(BSTR filename, BSTR* xmldoc) override;

    STDMETHODIMP newXMLDtmInformation(IXMLDtmInformation** xmldoc) override;
    STDMETHODIMP newXMLDtmParameter(IXMLDtmParameter** xmldoc) override;
    STDMETHODIMP newXMLDeviceParameters(IXMLDeviceParameters** xmldoc) override;
    STDMETHODIMP newXMLDtmFunctions(IXMLDtmFunctions** xmldoc) override;
    STDMETHODIMP newXMLHartCommunication(CommunicationContent Content,
                                         IXMLHartCommunication** xmldoc) override;
    STDMETHODIMP newXMLDtmFunctionCall(IXMLDtmFunctionCall** xmldoc) override;
    STDMETHODIMP newXMLDtmInit(IXMLDtmInit** xmldoc) override;
    STDMETHODIMP newXMLDtmPONavigation(IXMLDtmPONavigation** xmldoc) override;
    STDMETHODIMP newXMLDtmTopology(BusCategory bc, IXMLDtmTopology** xmldoc) override;
    STDMETHODIMP newXMLDtmProtocols(IXMLDtmProtocols** xmldoc) override;
    STDMETHODIMP newXMLDtmAuditTrail(IXMLDtmAuditTrail** xmldoc) override;
    STDMETHODIMP newXMLDtmDeviceStatus(IXMLDtmDeviceStatus** xmldoc) override;
    STDMETHODIMP newXMLDtmOnlineCompare(IXMLDtmOnlineCompare** xmldoc) override;
    STDMETHODIMP newXMLDtmDocumentation(IXMLDtmDocumentation** xmldoc) override;
    STDMETHODIMP newXMLZelcomCommunication(CommunicationContent Content,
                                           IXMLZelcomCommunication** xmldoc) override;
    STDMETHODIMP newXMLFDTUserInformation(IXMLFDTUserInformation** xmldoc) override;
    STDMETHODIMP newIXMLFDTHartChannelParameter(IXMLFDTHartChannelParameter** xmldoc) override;
    STDMETHODIMP newIXMLFDTZelcomChannelParameter(IXMLFDTZelcomChannelParameter** xmldoc) override;
    STDMETHODIMP newXMLFDTOperationPhase(IXMLFDTOperationPhase** xmldoc) override;
    STDMETHODIMP newXMLFFH1Communication(CommunicationContent Content,
                                         IXMLFFH1Communication** xmldoc) override;
    STDMETHODIMP newIXMLFDTFFChannelParameter(IXMLFDTFFChannelParameter** xmldoc) override;
    STDMETHODIMP newXMLBtmInit(IXMLBtmInit** xmldoc) override;
    STDMETHODIMP newXMLBTMCommunication(VARIANT_BOOL loadtemplate, CommunicationContent Content,
                                        IXMLBTMCommunication** xmldoc) override;
    STDMETHODIMP newXMLPBDPV1Communication(CommunicationContent Content,
                                           IXMLPBDPV1Communication** xmldoc) override;
    STDMETHODIMP newIXMLFDTPBDPV1ChannelParameter(IXMLFDTPBDPV1ChannelParameter** xmldoc) override;
    STDMETHODIMP newXMLDtmItemInfoList(IXMLDtmItemInfoList** xmldoc) override;
    STDMETHODIMP newXMLDtmItemSelection(IXMLDtmItemSelection** xmldoc) override;
    STDMETHODIMP newXMLDtmItemList(IXMLDtmItemList** xmldoc) override;
    STDMETHODIMP newXMLUserMessage(IXMLUserMessage** xmldoc) override;
    STDMETHODIMP newXMLPBDPV1Communication2(CommunicationContent Content,
                                            IXMLPBDPV1Communication** xmldoc) override;

private:
    // What a kind of document needs.
    struct Recipe {
        std::string_view factory;
        std::initializer_list<std::string_view> schemas;
        std::string templateFile;  // empty for none
    };

    struct Template {
        com::Bstr text;
        // Null until it is needed, and again once there are other schemas to validate it against.
        std::shared_ptr<const xml::LoadedText> loaded;
    };

    template <class Class, class Interface, class Then = void (*)(Class&)>
    HRESULT Make(
        const Recipe& recipe, Interface** xmldoc, Then then = [](Class&) {});
    bool newXMLfactory(IXMLInit* document, const Recipe& recipe);

    bool addSchemaCache(std::string_view file);
    // The text of a file of the XML directory, its markers replaced; nothing, and why, if it has
    // none.
    std::optional<std::string> ExpandedFile(const std::string& filename, std::string& fault) const;
    // Null if the template cannot be loaded.
    Template* FindTemplate(const std::string& file);
    bool LoadTemplate(const std::string& file, Template& source, IXMLObject* holder,
                      IXMLInit* document);
    std::optional<std::string> RegistryValue(std::string_view key) const;
    // The interface that Config was given, for error messages.
    IDtmEvents* Events() const;
    // Tells the events interface of Config why a file is refused: the result of a factory or of
    // Init cannot.
    void Report(const std::string& text) const;

    std::shared_ptr<xml::SchemaCache> schemaCache_;
    // The files whose schemas the cache holds, so that a factory finds them without a look-up.
    std::set<std::string, std::less<>> schemaFiles_;
    std::string schemaPath_;
    std::string xmlDirectory_;
    std::string schemaDirectory_;
    com::ComPtr<IRegistryManager> registryManager_;
    com::Bstr vendor_;
    com::Bstr manufacturer_;
    std::map<std::string, Template> templateCache_;
    com::ComPtr<IUnknown> callback_;
    com::Bstr systemTag_{std::string_view()};
};

}  // namespace zel
