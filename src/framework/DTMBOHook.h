#pragma once

#include <string>
#include <vector>

#include "ComPtr.h"
#include "Framework.h"
#include "ZELFDTXML.h"

namespace ZelFDT {

class DTMBOChannel;

struct DtmVersionInfo {
    DATE date = 0;
    std::string deviceTypeName;
    std::string version;
    std::string vendor;
    std::string manufacturer;
};

// The DTM's functions, for the frame's menu and for the navigation. An entry is listed while the
// DTM is offline, while it is online, or both.
struct FunctionList {
    struct Group {
        bool offline;
        bool online;
        std::string parent;
        std::string name;
        std::string label;
        std::string help;
        FDTApplicationId applicationId;
    };
    struct Function {
        bool offline;
        bool online;
        std::string name;
        std::string group;
        std::string label;
        std::string help;
        LONG id;
        LONG applicationIds;
        bool hasGui;
        NavigationIcon icon;
        bool toggle = false;
        bool checked = false;
        bool enabled = false;
        bool hidden = false;
        bool separator = false;
    };

    std::vector<Group> groups;
    std::vector<Function> functions;
};

// What a DTM decides for itself. Files are named relative to the registry manager's XML directory.
class ZELFDT_API DTMBOHook {
public:
    virtual HRESULT OnDTMBOInit() = 0;
    // The identifier of the DTM's channel.
    virtual std::string OnDTMBOGetChannelId() = 0;
    virtual std::string OnDTMBOGetDtmInformationFile() = 0;
    virtual std::string OnDTMBOGetDocumentationFile() = 0;
    virtual void OnDTMBOGetVersionInformation(DtmVersionInfo& info) = 0;
    virtual std::string OnDTMBOGetDtmParameterFile() = 0;
    virtual std::string OnDTMBOGetDevParameterFile() = 0;
    // Empty for a function without a user interface.
    virtual std::string OnDTMBOGetActiveXProgId(LONG functionId) = 0;
    virtual std::string OnDTMBOGetNavigationFile() = 0;
    virtual bool OnDTMBOGetFunctions(FunctionList* list) = 0;
    // Hands out two parts of one new object.
    virtual bool OnDTMBOMakeChannel(DTMBOChannel*& channel,
                                    com::ComPtr<IFdtChannel>& fdtChannel) = 0;
    virtual bool OnDTMBOGetDeviceStatusLayout(short& rows, short& columns, short& summary,
                                              short& style) = 0;

protected:
    ~DTMBOHook() = default;
};

}  // namespace ZelFDT
