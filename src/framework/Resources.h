#pragma once

#include <span>
#include <string>
#include <vector>

#include "Framework.h"
#include "NameTable.h"

namespace ZelFDT {

// The texts of one module, by the numbers that its description files use.
class ZELFDT_API ResourceManager {
public:
    explicit constexpr ResourceManager(std::span<const Named<LONG>> texts) : texts_(texts) {}

    bool LoadStringA(LONG id, std::string& text) const;

private:
    std::span<const Named<LONG>> texts_;
};

// The modules in which a DTM looks for a text, in the order of their attachment.
class ZELFDT_API DTMResourceDLLList {
public:
    void Attach(const ResourceManager& manager);
    bool Find(LONG id, std::string& text) const;

private:
    std::vector<const ResourceManager*> managers_;
};

}  // namespace ZelFDT
