#pragma once

#include <map>
#include <string>
#include <string_view>

#include "Dom.h"
#include "Kept.h"

namespace zel {

// Rendering replaces a template's patterns by entries and removes the parts without data, so a
// text that has been rendered, here or elsewhere, lacks them. This keeps them for the next time.
class Patterns {
public:
    // To be called with every text that has loaded. The first one is the template; true for any
    // later one.
    bool Loaded(const xml::Document& dom);

    // A copy of the first element on the path: the document's, else the one that it had at an
    // earlier call since it was loaded, else the template's. Null if there never was one.
    xml::Node Copy(const xml::Document& dom, std::string_view path);
    // A copy of the template's, whatever the document holds.
    xml::Node CopyFromTemplate(std::string_view path) const;

    // The first element on a path of at least two steps. If only that last step is missing, the
    // template's element is put back in its place. Null if that is not possible.
    xml::Node Restore(const xml::Document& dom, std::string_view path) const;

private:
    xml::Node InTemplate(std::string_view path) const;

    // A call that fails forgets what it kept.
    Kept<xml::Node> template_;
    using ByPath = std::map<std::string, xml::Node, std::less<>>;
    Kept<ByPath> kept_;
};

}  // namespace zel
