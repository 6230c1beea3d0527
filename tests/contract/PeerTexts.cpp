/*
 * Makes random XML texts that follow the schemas of the data directory, and boils texts down to
 * forms that can be compared. The constructor fills a schema cache, lists the children that each
 * element type names and gathers the usual prefixes from the templates. Make then runs a Writer,
 * which walks from the root element through the content models, drawing from the caller's random
 * generator, and starts anew when a walk fails. Values and Essence both parse through Read, which
 * uses the same cache. After construction the shared tables are only read.
 */
#include "PeerTexts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "Contract.h"
#include "Support.h"

namespace zel::contract {
namespace {

using Base = xml::DataType::Base;

// From this depth on a walk ends as soon as the content model allows it. Required children may
// still go deeper, to depth 20 (12 + 8), beyond which Element gives up.
constexpr int kDeepest = 12;
constexpr const char* kDataTypes = "x-schema:FDTDataTypesSchema.xml";

std::string Directory() {
    std::string directory = DataDirectory();
    std::ranges::replace(directory, '\\', '/');
    return directory;
}

// Binary mode keeps line ends and bytes unchanged. A file that cannot be opened gives an empty
// string and no error.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The texts that a peer may give a value of the type, at its edges; not all of them fit.
std::vector<std::string> Candidates(const xml::DataType& type) {
    switch (type.base) {
        case Base::Enumeration: return type.values;
        case Base::Uuid:
            return {"e0c4ef38-1cb7-4e15-8b6f-f4cd5e290f2d", "E0C4EF38-1CB7-4E15-8B6F-F4CD5E290F2D",
                    "12345678-ABCD-4E15-8B6F-F4CD5E290F2D", "e0c4ef381cb74e158b6ff4cd5e290f2d"};
        case Base::Boolean: return {"0", "1"};
        case Base::Char: return {"a", "\xE2\x82\xAC"};
        case Base::I1: return {"-128", "127", "0"};
        case Base::I2: return {"-32768", "32767", "-1"};
        case Base::I4: return {"-2147483648", "2147483647", "0"};
        case Base::I8: return {"-9223372036854775808", "9223372036854775807", "4294967296"};
        case Base::UI1: return {"0", "255", "1"};
        // The third value here and in the next two cases is the first that the next smaller
        // unsigned type cannot hold: 256, 65536 and 4294967296.
        case Base::UI2: return {"0", "65535", "256"};
        case Base::UI4: return {"0", "4294967295", "65536"};
        case Base::UI8: return {"0", "18446744073709551615", "4294967296"};
        case Base::Number: return {"0", "-1.5E3", "12345678901234567890.5"};
        case Base::R4: return {"0", "-1.5", "3.4028235E38", "1.4E-45"};
        case Base::R8: return {"0", "-1.5", "1.7976931348623157E308", "4.9E-324"};
        case Base::Fixed: return {"0", "99999999999999.9999", "-0.0001"};
        case Base::Date: return {"2004-01-01", "0001-01-01", "9999-12-31"};
        case Base::DateTime: return {"2004-01-01T10:00:00", "9999-12-31T23:59:59"};
        case Base::DateTimeZone: return {"2004-01-01T10:00:00Z", "2004-01-01T10:00:00+01:00"};
        case Base::Time: return {"00:00:00", "23:59:59"};
        case Base::TimeZone: return {"10:00:00Z", "10:00:00-05:00"};
        case Base::BinHex: return {"", "0a1B", "00ff"};
        case Base::BinBase64: return {"", "AQID"};
        case Base::NmToken: return {"a", "a-b.c"};
        case Base::NmTokens: return {"a", "a b"};
        default:
            // Covers empty and padded text, characters that need escaping and characters of
            // several bytes. The last candidate is as long as maxLength, but 300 at most: a
            // maxLength of 64 gives 64 letters, one of 5000 gives 300.
            return {"",         "x",
                    "TT-101",   "a\"b'&<c>\t\xC3\xA4\xE2\x82\xAC",
                    " padded ", std::string(type.maxLength < 300 ? type.maxLength : 300, 'x')};
    }
}

// Tells where Value may try blanks around a candidate. A yes only permits the attempt, since Value
// still asks Accepts about the padded text.
bool TakesBlanks(Base base) {
    return base != Base::String && base != Base::Uri && base != Base::Enumeration &&
           base != Base::Id && base != Base::IdRef && base != Base::IdRefs;
}

// The text as it stands between the quotes of an attribute, as the DOM writes it.
std::string Escaped(const std::string& text) {
    const xml::Node attribute = xml::Node::NewAttribute("a");
    if (!attribute.SetText(text)) return text;
    const std::string written = attribute.Xml();
    // The DOM writes the attribute as a="...", so three characters go at the front and the closing
    // quote at the end, four in total. Element uses the result for text content as well.
    return written.substr(3, written.size() - 4);
}

}  // namespace

// One text, made by one walk.
class PeerTexts::Writer {
public:
    // Holds references, so it must not outlive its arguments. The prefixes and identifiers belong
    // to one text, which is why Make creates a new Writer for each attempt.
    Writer(const PeerTexts& texts, std::mt19937_64& random, std::string& described, bool careless)
        : texts_(texts), random_(random), described_(described), careless_(careless) {}

    std::optional<std::string> Root(const std::string& schemaFile) {
        const std::string own = "x-schema:" + schemaFile;
        // Each draw moves the shared generator on. Adding, dropping or reordering draws changes
        // what a given seed yields from that point.
        renamed_ = Chance(3);
        ownPrefixed_ = Chance(4);
        if (careless_) {
            bare_ = Chance(3);
            foreign_ = !bare_ && Chance(2);
            described_ += "parts left out and values outside their types, ";
            if (bare_) described_ += "no namespaces, ";
            if (foreign_) described_ += "fdt bound to a namespace of the peer's own, ";
        }
        described_ += renamed_ ? "prefixes of its own, " : "the usual prefixes, ";
        if (ownPrefixed_) described_ += "the root's namespace under a prefix, ";
        // Must be set before the walk starts, because Prefix compares each new namespace with it.
        own_ = own;
        std::string body;
        if (!Element({own, "FDT"}, 0, body)) return std::nullopt;
        // The declarations go onto the root, after its name.
        std::string declarations;
        for (const auto& [uri, prefix] : prefixes_) {
            if (bare_) break;
            // The data types, and now and then another namespace, bound elsewhere.
            const bool elsewhere = foreign_ && (uri == kDataTypes || (uri != own_ && Chance(4)));
            // Keeps what follows the first colon: x-schema:FDTDataTypesSchema.xml becomes
            // urn:FDTDataTypesSchema.xml.
            const std::string bound = elsewhere ? "urn:" + uri.substr(uri.find(':') + 1) : uri;
            declarations += prefix.empty() ? " xmlns=\"" + bound + '"'
                                           : " xmlns:" + prefix + "=\"" + bound + '"';
        }
        // The namespaces in use are known only after the walk, so the declarations are put in
        // last. The first blank, slash or closing bracket ends the root's name, whether
        // attributes, nothing or content follow it.
        const std::size_t end = body.find_first_of(" />");
        return body.insert(end, declarations);
    }

private:
    bool Chance(int oneIn) { return std::uniform_int_distribution(1, oneIn)(random_) == 1; }
    // The count must be at least 1, as 0 - 1 would wrap round to the largest size_t. The callers
    // rule out empty choices first.
    std::size_t Pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    // The prefix of a namespace; the empty one stands for the default.
    const std::string& Prefix(const std::string& uri) {
        // A namespace keeps its first prefix for the whole text. The returned reference stays
        // valid while others are added, since a map does not move its entries.
        const auto known = prefixes_.find(uri);
        if (known != prefixes_.end()) return known->second;
        std::string prefix;
        if (uri == own_ && !ownPrefixed_) {
            prefix = "";
        } else if (const auto usual = texts_.usualPrefixes_.find(uri);
                   !renamed_ && usual != texts_.usualPrefixes_.end()) {
            prefix = usual->second;
        } else {
            // Another document's usual name, or one of the peer's own.
            prefix = "p" + std::to_string(prefixes_.size());
            // The loop runs to the end, so the last free usual name in map order wins. Names
            // already in use are passed over, as binding one prefix twice on the root would break
            // the text.
            if (renamed_ && Chance(2)) {
                for (const auto& [other, name] : texts_.usualPrefixes_) {
                    bool taken = false;
                    for (const auto& [uri2, used] : prefixes_) taken = taken || used == name;
                    if (other != uri && !taken) prefix = name;
                }
            }
        }
        return prefixes_.emplace(uri, prefix).first->second;
    }

    std::string Qualified(const std::string& uri, const std::string& name) {
        // Leaves before Prefix is asked, so prefixes_ stays empty and Root has nothing to declare.
        if (bare_) return name;
        const std::string& prefix = Prefix(uri);
        return prefix.empty() ? name : prefix + ':' + name;
    }

    std::optional<std::string> Value(const xml::DataType& type) {
        // Values that a careless peer writes for numbers, flags and dates.
        static const char* const kOutside[] = {"4294967296", "-2147483649", "12abc", "true", " 7 ",
                                               "",           "1.5",         "x"};
        // Comes before the look at the type, so even an identifier or a reference can get such a
        // value.
        if (careless_ && Chance(5)) return kOutside[Pick(std::size(kOutside))];
        std::vector<std::string> fitting;
        if (type.base == Base::Id) return "i" + std::to_string(ids_++);
        if (type.base == Base::IdRef || type.base == Base::IdRefs) {
            // A reference points back to a number already given out: with ids_ at 3 it is one of
            // i0, i1 and i2. Before the first identifier there is nothing to name, and the attempt
            // fails.
            if (ids_ == 0) return std::nullopt;
            return "i" + std::to_string(Pick(ids_));
        }
        for (std::string& candidate : Candidates(type)) {
            if (TakesBlanks(type.base) && Chance(4))
                candidate = (Chance(2) ? " " : "\t\n") + candidate + " ";
            // Candidates and padding are only proposals; the type itself filters them here. If
            // none is left, the whole attempt fails.
            if (type.Accepts(candidate)) fitting.push_back(std::move(candidate));
        }
        if (fitting.empty()) return std::nullopt;
        return fitting[Pick(fitting.size())];
    }

    std::string Between() {
        // Three of the eight draws give a comment or an instruction, the other five give nothing.
        switch (Pick(8)) {
            case 0: return "<!--note-->";
            case 1: return "<?peer data?>";
            case 2: return "<!-- a - b --><?x?>";
            default: return "";
        }
    }

    // Appends to out as it goes and does not undo this on failure. After a false the text is of no
    // use, so the failure passes up to Root, which returns nothing.
    bool Element(const Name& name, int depth, std::string& out) {
        const xml::Schema* schema = texts_.cache_->Find(name.first);
        if (!schema || depth > kDeepest + 8) return false;
        const auto found = schema->elementTypes.find(name.second);
        if (found == schema->elementTypes.end()) return false;
        const xml::ElementType& type = found->second;
        const std::string tag = Qualified(name.first, name.second);
        out += '<' + tag;
        std::set<std::string> written;
        for (const xml::AttributeUse& use : type.attributes) {
            const auto rule = type.RuleOf(use);
            // Attributes without a rule are left out, optional ones half of the time. Required
            // ones are dropped only by the careless draw below.
            if (!rule || (!rule->required && Chance(2))) continue;
            if (careless_ && Chance(5)) continue;
            std::optional<std::string> value;
            // A required attribute with a default gets exactly that value, without a draw, in
            // careless texts too.
            if (rule->required && rule->defaultValue) {
                value = *rule->defaultValue;
            } else {
                value = Value(*rule->dataType);
            }
            if (!value) return false;
            const std::string attribute =
                use.namespaceUri.empty() ? use.name : Qualified(use.namespaceUri, use.name);
            // Without namespaces, two attributes may come to the same name.
            if (!written.insert(attribute).second) continue;
            out += ' ' + attribute + "=\"" + Escaped(*value) + '"';
        }
        std::string content;
        if (type.content == xml::ElementType::Content::TextOnly) {
            const auto value = Value(type.dataType);
            if (!value) return false;
            content = Escaped(*value);
        } else if (type.content != xml::ElementType::Content::Empty &&
                   !Children(name, type, depth, content)) {
            return false;
        }
        out += content.empty() ? "/>" : '>' + content + "</" + tag + '>';
        return true;
    }

    // A walk through the element's model, which ends where it may once it has a few children.
    bool Children(const Name& name, const xml::ElementType& type, int depth, std::string& out) {
        const auto listed = texts_.listed_.find(name);
        if (listed == texts_.listed_.end()) return true;
        // The states are the places in the content model that the children written so far can have
        // led to.
        xml::ContentModel::States states = xml::ContentModel::Start();
        xml::ContentModel::States next;
        for (int count = 0;; ++count) {
            const bool canEnd = type.children.CanEnd(states);
            // The order matters: the chance to stop is drawn only where the model may end, and
            // four rounds or the depth limit end the walk without a draw.
            if (canEnd && (depth >= kDeepest || count >= 4 || Chance(3))) return true;
            if (careless_ && (depth >= kDeepest || Chance(6))) return true;
            std::vector<std::pair<Name, xml::ContentModel::States>> options;
            for (const Name& child : listed->second) {
                type.children.Next(states, child.first, child.second, next);
                // No states left means that the child does not fit here. The options store a copy,
                // because next is overwritten for the following child.
                if (!next.empty()) options.emplace_back(child, next);
            }
            // Without a child that fits, the element is complete if the model may end here and a
            // dead end if not.
            if (options.empty()) return canEnd;
            auto& [child, after] = options[Pick(options.size())];
            out += Between();
            if (!Element(child, depth + 1, out)) return false;
            // A careless peer may write an element twice where it belongs once.
            if (careless_ && Chance(8) && !Element(child, depth + 1, out)) return false;
            out += Between();
            states = std::move(after);
        }
    }

    const PeerTexts& texts_;
    std::mt19937_64& random_;
    std::string& described_;
    std::string own_;
    const bool careless_;
    // Careless texts: without any namespace, or with the data types bound to another one.
    bool bare_ = false;
    bool foreign_ = false;
    bool renamed_ = false;
    bool ownPrefixed_ = false;
    std::map<std::string, std::string> prefixes_;
    // The number of identifiers given out, which is also the number of the next one.
    std::size_t ids_ = 0;
};

// A missing data directory, or one without Templates, ends in an exception from
// directory_iterator.
PeerTexts::PeerTexts() : cache_(std::make_shared<xml::SchemaCache>()) {
    const std::filesystem::path directory = Directory();
    std::vector<std::pair<std::string, xml::Document>> schemas;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().extension() != ".xml") continue;
        const xml::Document schema = xml::Document::New();
        if (!schema.Load(FileText(entry.path()))) continue;
        // The same form that Root builds from a schema's file name, so that the cache finds it
        // again.
        const std::string uri = "x-schema:" + entry.path().filename().string();
        cache_->Add(uri, schema);
        schemas.emplace_back(uri, schema);
    }
    // Takes itself as a parameter, since a lambda cannot name itself. Nested groups go into the
    // same flat list; their order and number are left to the content model, which Children asks at
    // each step.
    const auto walk = [&](auto& self, const std::string& uri, const xml::Node& group,
                          std::vector<Name>& names) -> void {
        for (const xml::Node& child : group.Children()) {
            if (!child.IsElement()) continue;
            if (child.baseName() == "group") self(self, uri, child, names);
            if (child.baseName() != "element") continue;
            const std::string reference = child.Attribute("type").Text();
            const std::size_t colon = reference.find(':');
            // With fdt bound to the data types, fdt:StatusInformation becomes StatusInformation in
            // that namespace; a reference without a colon belongs to the schema's own.
            const Name listed = colon == std::string::npos
                                    ? Name(uri, reference)
                                    : Name(child.NamespaceOf(reference.substr(0, colon)),
                                           reference.substr(colon + 1));
            // Listed once even if the model names it repeatedly, so Children does not offer the
            // same child twice in one choice.
            if (std::ranges::find(names, listed) == names.end()) names.push_back(listed);
        }
    };
    for (const auto& [uri, schema] : schemas) {
        for (const xml::Node& declaration : schema.Root().Children()) {
            if (!declaration.IsElement() || declaration.baseName() != "ElementType") continue;
            walk(walk, uri, declaration, listed_[{uri, declaration.Attribute("name").Text()}]);
        }
    }
    const std::regex declaration(R"re(xmlns:(\w+)="(x-schema:[^"]+)")re");
    for (const auto& entry : std::filesystem::directory_iterator(directory / "Templates")) {
        const std::string text = FileText(entry.path());
        for (std::sregex_iterator at(text.begin(), text.end(), declaration), end; at != end; ++at) {
            // Maps the URI to its prefix, and the first declaration found for a URI wins. Default
            // declarations do not match the pattern, as it asks for a colon and a name.
            usualPrefixes_.try_emplace((*at)[2], (*at)[1]);
        }
    }
}

std::optional<std::string> PeerTexts::Make(const std::string& schemaFile, std::mt19937_64& random,
                                           std::string& described, bool careless) const {
    // Cleared on each attempt, described fits the text that is returned; after 20 failures it
    // tells of the last attempt. Careless texts skip the check by the schemas.
    for (int attempt = 0; attempt < 20; ++attempt) {
        described.clear();
        Writer writer(*this, random, described, careless);
        const auto text = writer.Root(schemaFile);
        if (text && (careless || Accepts(*text))) return text;
    }
    return std::nullopt;
}

bool PeerTexts::Accepts(const std::string& text) const {
    return xml::Document::New(cache_).Load(text);
}

namespace {

// An attribute's value as the schemas read it; bytes in hexadecimal digits.
std::string ValueOf(const xml::Node& attribute) {
    // Going through the typed value makes spellings of one value equal: the bytes 0a1B and 0A1B
    // give the same digits. A value without a text form falls back to the text as written.
    const com::Variant typed = attribute.TypedValue();
    if (typed.vt == (VT_ARRAY | VT_UI1)) return Shown(&typed.parray);
    return com::ToText(typed).value_or(attribute.Text());
}

// Uses the namespace instead of the prefix, so texts that choose different prefixes get the same
// names.
std::string NameOf(const xml::Node& node) {
    return '{' + std::string(node.NamespaceUri()) + '}' + std::string(node.baseName());
}

bool IsDeclaration(const xml::Node& attribute) {
    return attribute.name() == "xmlns" || attribute.name().starts_with("xmlns:");
}

}  // namespace

xml::Document PeerTexts::Read(const std::string& text) const {
    xml::Document document = xml::Document::New(cache_);
    if (document.Load(text)) return document;
    // A text that the schemas do not take is read as it stands.
    document = xml::Document::New();
    // A text that is not well-formed gives an empty document, which Values and Essence recognise
    // by its missing root.
    if (!document.Load(text)) return xml::Document::New();
    return document;
}

std::map<std::string, std::string> PeerTexts::Values(const std::string& text) const {
    std::map<std::string, std::string> values;
    const xml::Document document = Read(text);
    if (!document.Root()) return values;
    // Only the first element of each path counts, as the documents read the first one.
    std::set<std::string> seen;
    const auto walk = [&](auto& self, const xml::Node& element, const std::string& path) -> void {
        // A later element with the same path is skipped with everything below it, even children
        // that the first one did not have.
        if (!seen.insert(path).second) return;
        for (const xml::Node& attribute : element.Attributes()) {
            if (!IsDeclaration(attribute)) {
                values.emplace(path + '@' + NameOf(attribute), ValueOf(attribute));
            }
        }
        for (const xml::Node& child : element.Children()) {
            if (child.IsElement()) self(self, child, path + '/' + NameOf(child));
        }
    };
    walk(walk, document.Root(), NameOf(document.Root()));
    return values;
}

// Writes the text in one fixed form: prefixes and declarations drop out and attributes are sorted,
// while elements, text, comments and instructions keep their order. Entries of unread use names
// without namespaces, such as FDT/DtmDeviceStatus@statusFlag.
std::string PeerTexts::Essence(const std::string& text,
                               const std::vector<std::string>& unread) const {
    const xml::Document document = Read(text);
    if (!document.Root()) return "(not well-formed)";
    std::string essence;
    // The path is taken by value, so what an element adds to it reaches its children but not its
    // siblings.
    const auto walk = [&](auto& self, const xml::Node& node, std::string path) -> void {
        switch (node.kind()) {
            case xml::Kind::Element: {
                essence += '<' + NameOf(node);
                path += (path.empty() ? "" : "/") + std::string(node.baseName());
                std::set<std::string> attributes;
                for (const xml::Node& attribute : node.Attributes()) {
                    const std::string at = path + '@' + std::string(attribute.baseName());
                    if (IsDeclaration(attribute) || std::ranges::find(unread, at) != unread.end()) {
                        continue;
                    }
                    attributes.insert(' ' + NameOf(attribute) + "=\"" + ValueOf(attribute) + '"');
                }
                for (const std::string& attribute : attributes) essence += attribute;
                essence += '>';
                for (const xml::Node& child : node.Children()) self(self, child, path);
                essence += "</>";
                break;
            }
            case xml::Kind::Instruction:
                if (node.name() != "xml")
                    essence += "<?" + std::string(node.name()) + ' ' + node.Text() + "?>";
                break;
            case xml::Kind::Comment: essence += "<!--" + node.Text() + "-->"; break;
            default: essence += node.Text();
        }
    };
    // Starts at the document and not at the root, so comments and instructions outside the root
    // count too.
    for (const xml::Node& child : document.Children()) walk(walk, child, "");
    return essence;
}

}  // namespace zel::contract
