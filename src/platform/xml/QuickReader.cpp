// Most texts that documents exchange are plain: ASCII names, the predefined entities and character
// references, no document type. Such a text is read here at a fraction of libxml2's cost. Anything
// else, and any fault, is left to libxml2, which knows every rule and says what is wrong; so this
// reader may only accept what libxml2 accepts, and must build the same tree from it.
#include <algorithm>
#include <cstdint>

#include "Parser.h"
#include "Text.h"

namespace zel::xml {
namespace {

// Longer names and values are rare, and libxml2 has limits of its own for them.
constexpr std::size_t kLongestName = 1000;
constexpr std::size_t kLongestValue = 1'000'000;
// Beyond these, duplicates are looked for by libxml2.
constexpr std::size_t kMostAttributes = 32;

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool StartsWithXml(std::string_view name) {
    return name.size() >= 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' &&
           (name[2] | 0x20) == 'l';
}

class QuickReader {
public:
    QuickReader(const std::string& text, NodeData& document, std::vector<std::uint32_t>& offsets)
        : text_(text), document_(document), offsets_(offsets) {}

    // The text has only characters that XML allows, so no zero but the one that ends it, which
    // stops every scan.
    bool Run() {
        if (text_.starts_with("<?xml") && text_.size() > 5 && IsBlank(text_[5])) {
            if (!Declaration()) return false;
        }
        bool rootSeen = false;
        for (;;) {
            SkipBlanks();
            if (at_ == text_.size()) return rootSeen;
            if (Take("<!--")) {
                if (!Comment(document_)) return false;
            } else if (Take("<?")) {
                if (!Instruction(document_)) return false;
            } else if (!rootSeen && Peek() == '<') {
                if (!Root()) return false;
                rootSeen = true;
            } else {
                return false;
            }
        }
    }

private:
    struct Open {
        NodeData* element;
        std::string_view name;
        // How many namespace declarations of the stack were in scope before it.
        std::size_t declarations;
        std::size_t attributesInScope;
    };
    struct Declared {
        std::string_view prefix;
        std::string_view uri;
    };

    char Peek(std::size_t ahead = 0) const {
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
    }
    char Here() const { return text_.data()[at_]; }

    bool Take(std::string_view expected) {
        if (text_.compare(at_, expected.size(), expected) != 0) return false;
        at_ += expected.size();
        return true;
    }

    bool SkipBlanks() {
        const std::size_t from = at_;
        while (IsBlank(Here())) ++at_;
        return at_ > from;
    }

    // A name with at most one colon, inside it.
    std::string_view QualifiedName() {
        const std::size_t from = at_;
        if (!IsNameStart(Here())) return {};
        while (IsNameChar(Here())) ++at_;
        if (Here() == ':') {
            ++at_;
            if (!IsNameStart(Here())) return {};
            while (IsNameChar(Here())) ++at_;
        }
        if (Here() == ':' || static_cast<unsigned char>(Here()) >= 0x80 ||
            at_ - from > kLongestName) {
            return {};
        }
        return text_.substr(from, at_ - from);
    }

    // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the last two optional.
    bool Declaration() {
        at_ = 5;
        const auto quoted = [&](std::string_view name) -> std::optional<std::string_view> {
            const std::size_t from = at_;
            if (!SkipBlanks() || !Take(name)) {
                at_ = from;
                return std::nullopt;
            }
            SkipBlanks();
            if (!Take("=")) return std::string_view();
            SkipBlanks();
            const char quote = Peek();
            if (quote != '"' && quote != '\'') return std::string_view();
            const std::size_t end = text_.find(quote, at_ + 1);
            if (end == text_.npos) return std::string_view();
            const std::string_view value = text_.substr(at_ + 1, end - at_ - 1);
            at_ = end + 1;
            return value;
        };
        if (quoted("version") != "1.0") return false;
        if (const auto encoding = quoted("encoding")) {
            if (encoding->size() != 5 || ((*encoding)[0] | 0x20) != 'u' ||
                ((*encoding)[1] | 0x20) != 't' || ((*encoding)[2] | 0x20) != 'f' ||
                encoding->substr(3) != "-8") {
                return false;
            }
        }
        if (const auto standalone = quoted("standalone")) {
            if (*standalone != "yes" && *standalone != "no") return false;
        }
        SkipBlanks();
        if (!Take("?>")) return false;
        AppendBuilt(document_, Kind::Instruction, "xml", "version=\"1.0\"");
        return true;
    }

    // After "<!--".
    bool Comment(NodeData& parent) {
        const std::size_t end = text_.find("--", at_);
        if (end == text_.npos || Peek(end - at_ + 2) != '>') return false;
        return Append(parent, Kind::Comment, "#comment", end, 3);
    }

    // After "<?": a target that is neither reserved nor qualified.
    bool Instruction(NodeData& parent) {
        const std::size_t from = at_;
        if (!IsNameStart(Peek())) return false;
        while (IsNameChar(Peek())) ++at_;
        const std::string_view target = text_.substr(from, at_ - from);
        if (StartsWithXml(target) || target.size() > kLongestName) return false;
        if (Take("?>")) return Append(parent, Kind::Instruction, target, at_, 0);
        if (!SkipBlanks()) return false;
        const std::size_t end = text_.find("?>", at_);
        return end != text_.npos && Append(parent, Kind::Instruction, target, end, 2);
    }

    // After "<![CDATA[".
    bool CData(NodeData& parent) {
        const std::size_t end = text_.find("]]>", at_);
        if (end == text_.npos || end == at_) return false;
        return Append(parent, Kind::CData, "#cdata-section", end, 3);
    }

    // A node of the text from here to `end`, after which the markup takes `closing` bytes. A line
    // end in it is left to libxml2, which would turn it into another.
    bool Append(NodeData& parent, Kind kind, std::string_view name, std::size_t end,
                std::size_t closing) {
        const std::string_view content = text_.substr(at_, end - at_);
        if (content.size() > kLongestValue || content.find('\r') != content.npos) return false;
        FlushText(parent);
        AppendBuilt(parent, kind, name, content);
        at_ = end + closing;
        return true;
    }

    // After '&': appends what the reference stands for.
    bool Reference(std::string& into) {
        static constexpr std::pair<std::string_view, char> kEntities[] = {
            {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
        for (const auto& [name, character] : kEntities) {
            if (Take(name)) {
                into += character;
                return true;
            }
        }
        if (!Take("#")) return false;
        const bool hex = Take("x");
        char32_t code = 0;
        std::size_t digits = 0;
        for (;; ++at_, ++digits) {
            const char c = Peek();
            const int value = hex ? HexDigitValue(c) : c >= '0' && c <= '9' ? c - '0' : -1;
            if (value < 0) break;
            if (digits == 8) return false;
            code = code * (hex ? 16 : 10) + static_cast<char32_t>(value);
        }
        if (digits == 0 || !Take(";") || !IsXmlCharacter(code)) return false;
        AppendUtf8(into, code);
        return true;
    }

    // After the opening quote. Line ends and white space become spaces, as a reader turns them.
    std::optional<std::string_view> AttributeValue(char quote) {
        const std::size_t from = at_;
        for (char c = Here();
             c != quote && c != '&' && c != '<' && c != '\t' && c != '\n' && c != '\r' && c != '\0';
             c = Here()) {
            ++at_;
        }
        if (Peek() == quote) {
            ++at_;
            return text_.substr(from, at_ - from - 1);
        }
        value_.assign(text_.substr(from, at_ - from));
        for (;;) {
            const char c = Peek();
            if (c == quote) break;
            if (c == '\0' || c == '<' || value_.size() > kLongestValue) return std::nullopt;
            ++at_;
            if (c == '&') {
                if (!Reference(value_)) return std::nullopt;
            } else if (c == '\r') {
                if (Peek() == '\n') ++at_;
                value_ += ' ';
            } else {
                value_ += IsBlank(c) ? ' ' : c;
            }
        }
        ++at_;
        return value_;
    }

    // The start tag after '<', with its attributes. False at a fault.
    bool StartTag(NodeData& parent, std::size_t start) {
        const std::string_view name = QualifiedName();
        if (name.empty() || opened_.size() >= kMaxDepth) return false;
        FlushText(parent);
        NodeData& element = AppendBuilt(parent, Kind::Element, name);
        offsets_.push_back(static_cast<std::uint32_t>(start));
        const std::size_t declarations = declared_.size();
        std::size_t attributes = opened_.empty() ? 0 : opened_.back().attributesInScope;
        for (;;) {
            const bool spaced = SkipBlanks();
            if (Peek() == '>' || Peek() == '/') break;
            const std::string_view attribute = QualifiedName();
            if (!spaced || attribute.empty() || ++attributes > kMaxAttributes) return false;
            SkipBlanks();
            if (!Take("=")) return false;
            SkipBlanks();
            const char quote = Peek();
            if (quote != '"' && quote != '\'') return false;
            ++at_;
            const auto value = AttributeValue(quote);
            if (!value || value->size() > kLongestValue) return false;
            NodeData& added = AppendBuilt(element, Kind::Attribute, attribute, *value);
            if (const auto prefix = DeclaredPrefix(attribute)) {
                const std::string_view uri = added.value;
                if (*prefix == "xml" || *prefix == "xmlns" || (!prefix->empty() && uri.empty()) ||
                    uri == kXmlNamespace || uri == kXmlnsNamespace) {
                    return false;
                }
                declared_.push_back({*prefix, uri});
            }
        }
        opened_.push_back({&element, name, declarations, attributes});
        if (!Resolved(element)) return false;
        if (Take("/>")) return EndElement();
        return Take(">");
    }

    // Whether every prefix is bound and no two attributes have the same name in any form.
    bool Resolved(const NodeData& element) {
        if (!IsBound(PrefixOf(element.name), false)) return false;
        std::size_t count = 0;
        for (const NodeData* each = element.attributes.first; each; each = each->next) {
            if (++count > kMostAttributes) return false;
            const std::string_view prefix = PrefixOf(each->name);
            if (!DeclaredPrefix(each->name) && !prefix.empty() && !IsBound(prefix, true)) {
                return false;
            }
            for (const NodeData* other = element.attributes.first; other != each;
                 other = other->next) {
                if (other->name == each->name) return false;
                const std::string_view otherPrefix = PrefixOf(other->name);
                if (!prefix.empty() && !otherPrefix.empty() && !DeclaredPrefix(each->name) &&
                    !DeclaredPrefix(other->name) &&
                    BaseNameOf(other->name) == BaseNameOf(each->name) &&
                    UriOf(otherPrefix) == UriOf(prefix)) {
                    return false;
                }
            }
        }
        return true;
    }

    // "xml" is bound everywhere, but an element in it is left to libxml2.
    bool IsBound(std::string_view prefix, bool attribute) const {
        if (prefix.empty()) return true;
        if (prefix == "xml") return attribute;
        return prefix != "xmlns" && UriOf(prefix).data() != nullptr;
    }

    std::string_view UriOf(std::string_view prefix) const {
        if (prefix == "xml") return kXmlNamespace;
        // The innermost declaration counts.
        for (std::size_t i = declared_.size(); i-- > 0;) {
            if (declared_[i].prefix == prefix) return declared_[i].uri;
        }
        return {};
    }

    bool EndElement() {
        FlushText(*opened_.back().element);
        declared_.resize(opened_.back().declarations);
        opened_.pop_back();
        return true;
    }

    // The root element and all within it.
    bool Root() {
        if (!Take("<") || !StartTag(document_, at_ - 1)) return false;
        while (!opened_.empty()) {
            NodeData& current = *opened_.back().element;
            const std::size_t start = at_;
            if (Take("</")) {
                if (!Take(opened_.back().name) || (SkipBlanks(), !Take(">"))) return false;
                EndElement();
            } else if (Take("<!--")) {
                if (!Comment(current)) return false;
            } else if (Take("<![CDATA[")) {
                if (!CData(current)) return false;
            } else if (Take("<?")) {
                if (!Instruction(current)) return false;
            } else if (Take("<")) {
                if (!StartTag(current, start)) return false;
            } else if (!Text()) {
                return false;
            }
        }
        return true;
    }

    // Character data up to the next markup, with references resolved and line ends as a reader
    // turns them. A "]]>" is refused only where it is written, so it lies within one run.
    bool Text() {
        const std::size_t from = at_;
        for (char c = Here(); c != '<' && c != '&' && c != '\r' && c != '\0'; c = Here()) ++at_;
        if (at_ == text_.size()) return false;
        const std::string_view run = text_.substr(from, at_ - from);
        if (run.find("]]>") != run.npos) return false;
        pending_ += run;
        if (Take("&")) return Reference(pending_);
        if (Take("\r")) {
            Take("\n");
            pending_ += '\n';
        }
        return true;
    }

    void FlushText(NodeData& parent) {
        if (std::ranges::any_of(pending_, [](char c) { return !IsBlank(c); })) {
            AppendBuilt(parent, Kind::Text, "#text", pending_);
        }
        pending_.clear();
    }

    // A string's, so that its closing zero may be read.
    std::string_view text_;
    NodeData& document_;
    std::vector<std::uint32_t>& offsets_;
    std::size_t at_ = 0;
    std::vector<Open> opened_;
    std::vector<Declared> declared_;
    std::string pending_;
    std::string value_;
};

}  // namespace

bool ReadQuickly(const std::string& text, NodeData& document, std::vector<std::uint32_t>& offsets) {
    if (QuickReader(text, document, offsets).Run()) return true;
    while (NodeData* child = document.children.first) {
        document.children.first = child->next;
        Delete(child);
    }
    offsets.clear();
    return false;
}

}  // namespace zel::xml
