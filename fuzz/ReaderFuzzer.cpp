// The quick reader may only take what libxml2 takes, and must build the same tree of it: any text
// is read both ways, and the results must not differ.
#include <cstdlib>

#include "Parser.h"

namespace zel::xml {
namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

struct Read {
    explicit Read(bool quickly, const std::string& text) : document(new DocumentData(nullptr)) {
        fault =
            quickly ? Parse(text, *document, offsets) : ParseThoroughly(text, *document, offsets);
        Render(*document, rendered);
        Delete(document);
    }

    DocumentData* document;
    std::optional<Fault> fault;
    std::vector<std::uint32_t> offsets;
    std::string rendered;
};

}  // namespace
}  // namespace zel::xml

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zel::xml;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Read quick(true, text);
    const Read thorough(false, text);
    Require(quick.fault.has_value() == thorough.fault.has_value());
    if (quick.fault) {
        Require(quick.fault->reason == thorough.fault->reason);
        Require(quick.fault->offset == thorough.fault->offset);
    }
    Require(quick.rendered == thorough.rendered);
    Require(quick.offsets == thorough.offsets);
    return 0;
}
