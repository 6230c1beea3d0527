#pragma once

#include <string>
#include <string_view>

#include "Dom.h"
#include "Patterns.h"
#include "ZELFDTXML.h"

namespace zel {

// One channel of a DTM, and the channel document that is the same for every bus.
struct FDTChannelData {
    // Fills the document and removes the parts without data; those that it lacks come from the
    // template. `length` names the attribute of the length where the text has neither that nor
    // the other. False if a value cannot be written.
    [[nodiscard]] bool Write(const xml::Document& dom, const Patterns& patterns,
                             std::string_view length) const;
    // Reads `isprotected`, and nothing else. Only a text with a channel gives VARIANT_TRUE.
    HRESULT Read(const xml::Document& dom, VARIANT_BOOL* result);
    // Whether every text and the date can be written.
    bool IsWritable() const;

    std::string name = {};
    std::string version = {};
    DATE dtmdate = 0;
    std::string tag = {};
    std::string id = {};
    VARIANT_BOOL isprotected = VARIANT_FALSE;
    DataStorageType typ = DataReal;
    // On the buses that give no length, the channel's number.
    LONG bytelength = 0;
    // The parameters that hold the unit and the limits; empty where there is none.
    std::string unitparam = {};
    std::string minparam = {};
    std::string maxparam = {};
    std::string lowalarmparam = {};
    std::string lowlowalarmparam = {};
    std::string highalarmparam = {};
    std::string highhighalarmparam = {};
    VARIANT_BOOL isinput = VARIANT_TRUE;
};

}  // namespace zel
