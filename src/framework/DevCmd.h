// The commands and the status records of field devices. They are here for InlineMembers.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "Framework.h"

namespace ZelFDT {

class ZELFDT_API DevCmd {
public:
    void setreplylength(LONG length);
    void setdelay(LONG milliseconds);
    void setrwdelay(LONG milliseconds);

    LONG replylength = 0;
    LONG delay = 0;
    LONG rwdelay = 0;
};

class ZELFDT_API DevCmdZelcom : public DevCmd {
public:
    void setreplylength(LONG length);
    // Sets the read and write delay as well.
    void setdelay(int milliseconds);
};

struct ZELFDT_API DTMErrorDescription {
    DTMErrorDescription();

    LONG number;
    std::string name;
    LONG category;
    LONG previousCategory;
    std::string description;
    std::string cause;
    std::string remedy;
};

struct ZELFDT_API DeviceStatusInfo {
    DeviceStatusInfo();

    std::uint8_t visible;
    std::uint16_t row;
    std::string name;
    std::string label;
    std::uint16_t column;
    std::string setText;
    std::string clearText;
    std::uint16_t mask;
    std::string help;
};

}  // namespace ZelFDT
