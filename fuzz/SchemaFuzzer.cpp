// Any schema, and any text against it. An input is the schema, a form feed, and the text; the
// schema serves the namespace of the text's root.
#include <cstdlib>

#include "ComError.h"
#include "Schema.h"

namespace zel::xml {
namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Whatever is valid has a typed value.
void RewriteValues(const Document& document) {
    for (const Node& element : document.ElementsByTagName("*")) {
        for (const Node& attribute : element.Attributes()) {
            const com::Variant value = attribute.TypedValue();
            Require(value.vt != VT_EMPTY);
            (void)attribute.SetTypedValue(value);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\f');
    const std::string text = input.substr(split + 1);

    const Document plain = Document::New();
    if (!plain.Load(text)) return 0;
    const std::string rendered = plain.Xml();
    Require(plain.Load(rendered) && plain.Xml() == rendered);

    const auto cache = std::make_shared<SchemaCache>();
    const Document schema = Document::New();
    try {
        if (schema.Load(input.substr(0, split))) {
            cache->Add(std::string(plain.Root().NamespaceUri()), schema);
        }
    } catch (const com::Error&) {
        return 0;
    }
    const Document document = Document::New(cache);
    const bool valid = document.Load(text);
    if (valid) RewriteValues(document);
    Require(document.Load(rendered) == valid);
    return 0;
}

}  // namespace zel::xml
