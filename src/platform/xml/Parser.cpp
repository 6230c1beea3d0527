// libxml2 reads the text, and its events build our tree. No handler for external subsets or
// entities is installed, so no text can make it open a file or a URL.
#include "Parser.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "Text.h"
#include "ThreadCache.h"

namespace zel::xml {
namespace {

constexpr const char* kTooManyAttributes = "The element has too many attributes.";

std::string_view View(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string_view View(const xmlChar* text, std::ptrdiff_t length) {
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)};
}

// The name is kept in `buffer` when it has a prefix.
std::string_view QualifiedName(const xmlChar* prefix, const xmlChar* baseName,
                               std::string& buffer) {
    if (!prefix) return View(baseName);
    buffer.assign(View(prefix)).append(":").append(View(baseName));
    return buffer;
}

// Takes the text from one '<' to the next.
bool IsCrowdedTag(std::string_view text) {
    if (text.size() <= kMaxAttributes || text.starts_with("<!--") || text.starts_with("<![") ||
        text.starts_with("<?")) {
        return false;
    }
    int count = 0;
    char quote = 0;
    for (const char c : text) {
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=' || c == '|') {
            ++count;
        } else if (c == '>') {
            break;
        }
    }
    return count > kMaxAttributes;
}

// The place of each attribute in a start tag that libxml2 has found well-formed.
std::unordered_map<std::string_view, std::size_t> AttributeOrder(std::string_view tag) {
    std::unordered_map<std::string_view, std::size_t> order;
    std::size_t at = tag.find_first_of(kWhiteSpace);
    while (at < tag.size()) {
        at = tag.find_first_not_of(kWhiteSpace, at);
        if (at == tag.npos || tag[at] == '/' || tag[at] == '>') break;
        const std::size_t end = tag.find_first_of("=" + std::string(kWhiteSpace), at);
        const std::size_t open = tag.find_first_of("\"'", end);
        if (open == tag.npos) break;
        order.emplace(tag.substr(at, end - at), order.size());
        at = tag.find(tag[open], open + 1);
        if (at != tag.npos) ++at;
    }
    return order;
}

class TreeBuilder {
public:
    TreeBuilder(const std::string& text, NodeData& document, std::vector<std::uint32_t>& offsets)
        : text_(text), context_(&ContextOf()), current_(&document), offsets_(offsets) {
        context_->_private = this;
    }

    std::optional<Fault> Run() {
        // The text is UTF-8 whatever its declaration says. NOENT only concerns the five
        // predefined entities, as no others can be declared.
        // The parser reads the text where it lies, up to its closing zero; with no buffer behind
        // the input, it has nothing to grow or shrink.
        xmlCtxtReset(context_);
        xmlCtxtUseOptions(context_, XML_PARSE_IGNORE_ENC | XML_PARSE_NOENT | XML_PARSE_NONET);
        xmlParserInput* input = xmlNewInputStream(context_);
        if (!input) throw std::bad_alloc();
        input->base = input->cur = reinterpret_cast<const xmlChar*>(text_.c_str());
        input->end = input->base + text_.size();
        inputPush(context_, input);
        xmlParseDocument(context_);
        xmlFreeDoc(std::exchange(context_->myDoc, nullptr));
        if (!complete_) Note("The text is not a complete document.");
        // The context would keep its copy of the text until the next parse.
        xmlCtxtReset(context_);
        if (exception_) std::rethrow_exception(exception_);
        return fault_;
    }

private:
    using Context = std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)>;

    static Context NewContext() {
        static std::once_flag initialised;
        std::call_once(initialised, xmlInitParser);
        Context context(xmlNewParserCtxt(), xmlFreeParserCtxt);
        if (!context) throw std::bad_alloc();
        xmlSAXHandler& sax = *context->sax = {};
        sax.initialized = XML_SAX2_MAGIC;
        sax.startDocument = Event<&TreeBuilder::StartDocument>;
        sax.startElementNs = Event<&TreeBuilder::StartElement>;
        sax.endElementNs = Event<&TreeBuilder::EndElement>;
        sax.characters = sax.ignorableWhitespace = Event<&TreeBuilder::Characters>;
        sax.cdataBlock = Event<&TreeBuilder::CData>;
        sax.comment = Event<&TreeBuilder::Comment>;
        sax.processingInstruction = Event<&TreeBuilder::Instruction>;
        sax.entityDecl = Event<&TreeBuilder::EntityDeclaration>;
        sax.attributeDecl = Event<&TreeBuilder::AttributeDeclaration>;
        sax.serror = Event<&TreeBuilder::Error>;
        return context;
    }

    // Making a context costs about as much as parsing a short message, so a thread keeps one where
    // it may, which every parse resets. Its dictionary of names is renewed once it has grown large.
    xmlParserCtxt& ContextOf() {
        if constexpr (kThreadCaches) {
            constexpr int kMaxNames = 10000;
            thread_local Context context(nullptr, xmlFreeParserCtxt);
            if (!context || xmlDictSize(context->dict) > kMaxNames) context = NewContext();
            return *context;
        }
        own_ = NewContext();
        return *own_;
    }

    // No exception may pass through libxml2.
    template <auto Handler, class... Arguments>
    static void Event(void* context, Arguments... arguments) {
        auto& self = *static_cast<TreeBuilder*>(static_cast<xmlParserCtxt*>(context)->_private);
        try {
            (self.*Handler)(arguments...);
        } catch (...) {
            self.exception_ = std::current_exception();
            self.Halt();
        }
    }

    // The encoding is left out: the text that is rendered later has none.
    void StartDocument() {
        if (context_->standalone == -1) return;
        Add(Kind::Instruction, "xml", "version=\"" + std::string(View(context_->version)) + '"');
    }

    void StartElement(const xmlChar* baseName, const xmlChar* prefix, const xmlChar* /*uri*/,
                      int declarationCount, const xmlChar** declarations, int attributeCount,
                      int /*defaulted*/, const xmlChar** attributes) {
        attributesInScope_.push_back(attributesInScope_.back() + declarationCount + attributeCount);
        if (Depth() > kMaxDepth) return Stop("The elements are nested too deeply.");
        if (attributesInScope_.back() > kMaxAttributes) return Stop(kTooManyAttributes);
        current_ = &Add(Kind::Element, QualifiedName(prefix, baseName, name_));
        const std::size_t start = text_.rfind('<', Offset());
        offsets_.push_back(static_cast<std::uint32_t>(start));
        if (declarationCount > 0 && attributeCount > 0) {
            return AppendInWrittenOrder(declarationCount, declarations, attributeCount, attributes,
                                        std::string_view(text_).substr(start, Offset() - start));
        }
        for (; declarationCount-- > 0; declarations += 2) {
            const std::string_view declared = View(declarations[0]);
            AppendBuilt(*current_, Kind::Attribute,
                        declared.empty()
                            ? std::string_view("xmlns")
                            : std::string_view(name_.assign("xmlns:").append(declared)),
                        View(declarations[1]));
        }
        // Five pointers each: base name, prefix, namespace, start and end of the value.
        for (; attributeCount-- > 0; attributes += 5) {
            AppendBuilt(*current_, Kind::Attribute,
                        QualifiedName(attributes[1], attributes[0], name_),
                        View(attributes[3], attributes[4] - attributes[3]));
        }
    }

    // libxml2 gives the declarations first, but a reader may depend on the order written.
    void AppendInWrittenOrder(int declarationCount, const xmlChar** declarations,
                              int attributeCount, const xmlChar** attributes,
                              std::string_view tag) {
        std::vector<std::pair<std::string, std::string_view>> written;
        for (; declarationCount-- > 0; declarations += 2) {
            written.emplace_back(DeclarationName(View(declarations[0])), View(declarations[1]));
        }
        for (; attributeCount-- > 0; attributes += 5) {
            written.emplace_back(QualifiedName(attributes[1], attributes[0], name_),
                                 View(attributes[3], attributes[4] - attributes[3]));
        }
        const auto order = AttributeOrder(tag);
        std::ranges::stable_sort(written, {}, [&](const auto& attribute) {
            const auto found = order.find(attribute.first);
            return found == order.end() ? order.size() : found->second;
        });
        for (const auto& [name, value] : written) {
            AppendBuilt(*current_, Kind::Attribute, name, value);
        }
    }

    void EndElement(const xmlChar* /*baseName*/, const xmlChar* /*prefix*/,
                    const xmlChar* /*uri*/) {
        FlushText();
        current_ = current_->parent;
        attributesInScope_.pop_back();
        complete_ = Depth() == 0;
    }

    void Characters(const xmlChar* text, int length) { pendingText_ += View(text, length); }

    void CData(const xmlChar* text, int length) {
        Add(Kind::CData, "#cdata-section", View(text, length));
    }

    void Comment(const xmlChar* text) {
        if (!context_->inSubset) Add(Kind::Comment, "#comment", View(text));
    }

    void Instruction(const xmlChar* target, const xmlChar* text) {
        if (context_->inSubset) return;
        Add(Kind::Instruction, View(target), View(text));
    }

    // Entities and defaults are the two ways in which a small text can become a huge document.
    void EntityDeclaration(const xmlChar* name, int /*type*/, const xmlChar* /*publicId*/,
                           const xmlChar* /*systemId*/, xmlChar* /*content*/) {
        Stop("The entity '" + std::string(View(name)) + "' cannot be declared.");
    }

    void AttributeDeclaration(const xmlChar* /*element*/, const xmlChar* name, int /*type*/,
                              int /*use*/, const xmlChar* defaultValue, xmlEnumeration* choices) {
        xmlFreeEnumeration(choices);
        if (!defaultValue) return;
        Stop("A document type cannot give '" + std::string(View(name)) + "' a default.");
    }

    // A namespace is only a name, so "x-schema:my file.xml" need not be a proper URI.
    void Error(const xmlError* error) {
        if (error->level == XML_ERR_WARNING && error->code != XML_WAR_UNDECLARED_ENTITY) return;
        if (error->code == XML_WAR_NS_URI) return;
        // Going on from error to error can take quadratic time.
        Stop(std::string(Trim(error->message ? error->message : "")));
    }

    NodeData& Add(Kind kind, std::string_view name, std::string_view value = {}) {
        FlushText();
        return AppendBuilt(*current_, kind, name, value);
    }

    void FlushText() {
        if (!Trim(pendingText_).empty()) AppendBuilt(*current_, Kind::Text, "#text", pendingText_);
        pendingText_.clear();
    }

    std::size_t Depth() const { return attributesInScope_.size() - 1; }

    std::size_t Offset() const {
        const xmlParserInput* input = context_->input;
        if (!input || input->base != reinterpret_cast<const xmlChar*>(text_.c_str())) return 0;
        return std::min<std::size_t>(input->cur - input->base, text_.size());
    }

    void Note(std::string reason) {
        if (!fault_) fault_ = {std::move(reason), Offset()};
    }

    void Stop(std::string reason) {
        Note(std::move(reason));
        Halt();
    }

    // xmlStopParser would free the input, which a routine that reports an error may still read.
    void Halt() {
        context_->disableSAX = 1;
        context_->instate = XML_PARSER_EOF;
        // Without a document, libxml2 would record an entity in hand itself and complain on stderr.
        if (!context_->myDoc) context_->myDoc = xmlNewDoc(nullptr);
    }

    const std::string& text_;
    Context own_{nullptr, xmlFreeParserCtxt};
    xmlParserCtxt* context_;
    NodeData* current_;
    std::vector<std::uint32_t>& offsets_;
    // Room for a name with its prefix.
    std::string name_;
    // For the document and each open element.
    std::vector<int> attributesInScope_ = {0};
    bool complete_ = false;
    std::string pendingText_;
    std::optional<Fault> fault_;
    std::exception_ptr exception_;
};

// What neither reader is to see.
std::optional<Fault> Screen(const std::string& text) {
    if (text.empty()) return Fault{"The text is empty."};
    if (text.size() > INT32_MAX) return Fault{"The text is too long."};
    // libxml2 would take a zero for the end of the text, or for a sign of another encoding.
    if (const std::size_t good = XmlTextLength(text); good < text.size()) {
        return Fault{"The text holds a character that XML does not allow.", good};
    }
    // libxml2 compares each attribute of a tag, and each choice that a document type gives one,
    // with all before it, before any handler could stop it.
    for (std::size_t open = text.find('<'), next = 0; open != text.npos; open = next) {
        next = text.find('<', open + 1);
        if (IsCrowdedTag(std::string_view(text).substr(open, next - open))) {
            return Fault{kTooManyAttributes, open};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fault> Parse(const std::string& text, NodeData& document,
                           std::vector<std::uint32_t>& offsets) {
    if (auto refused = Screen(text)) return refused;
    if (ReadQuickly(text, document, offsets)) return std::nullopt;
    return TreeBuilder(text, document, offsets).Run();
}

std::optional<Fault> ParseThoroughly(const std::string& text, NodeData& document,
                                     std::vector<std::uint32_t>& offsets) {
    if (auto refused = Screen(text)) return refused;
    return TreeBuilder(text, document, offsets).Run();
}

bool IsName(const std::string& name) {
    return XmlTextLength(name) == name.size() &&
           xmlValidateQName(reinterpret_cast<const xmlChar*>(name.c_str()), 0) == 0;
}

}  // namespace zel::xml
