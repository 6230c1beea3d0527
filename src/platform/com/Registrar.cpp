/*
 * Reads a registry script into a flat list of keys, then applies the list to the registry.
 * ScriptReader descends recursively through the braces and keeps the unread text, trimmed, in
 * rest_. The whole script is read before the first registry call, so a syntax error or an unknown
 * replacement leaves the registry as it was.
 */
#include "Registrar.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ComError.h"
#include "Registry.h"
#include "Text.h"

namespace zel::com {
namespace {

struct Key {
    std::string path;
    bool noRemove = false;
    bool forceRemove = false;
    std::vector<std::pair<std::string, std::string>> values;
};

class ScriptReader {
public:
    ScriptReader(std::string_view script, const Replacements& replacements)
        : rest_(Trim(script)), replacements_(replacements) {}

    // Every key of the script, each before those below it.
    std::vector<Key> Read() {
        while (!rest_.empty()) ReadKey("");
        return std::move(keys_);
    }

private:
    void ReadKey(const std::string& parent) {
        Key key;
        // Take stands first so that the keyword is consumed even at the top level, where a key
        // stays in any case.
        key.noRemove = Take("NoRemove") || parent.empty();
        key.forceRemove = Take("ForceRemove");
        const std::string path = key.path = parent + Word();
        if (Take("=")) key.values.emplace_back("", Value());
        // An index, not a reference: the nested ReadKey calls append to keys_ and may reallocate
        // it.
        const std::size_t index = keys_.size();
        keys_.push_back(std::move(key));

        if (!Take("{")) return;
        // A missing closing brace ends in an error, not an endless loop: at the end of the text
        // Take matches nothing and Word throws.
        while (!Take("}")) {
            if (Take("val")) {
                const std::string name = Word();
                Expect("=");
                keys_[index].values.emplace_back(name, Value());
            } else {
                ReadKey(path + '\\');
            }
        }
    }

    std::string Value() {
        Expect("s");
        return Word();
    }

    // A run of characters without blanks, or anything between single quotes. Replacements are
    // made afterwards, so whatever they hold stays a part of the word.
    std::string Word() {
        const bool quoted = rest_.starts_with('\'');
        const std::size_t end = quoted ? rest_.find('\'', 1) : rest_.find_first_of(kWhiteSpace);
        if (rest_.empty() || (quoted && end == std::string_view::npos)) Fail("unexpected end");
        const std::string_view word = quoted ? rest_.substr(1, end - 1) : rest_.substr(0, end);
        rest_ = Trim(rest_.substr(word.size() + (quoted ? 2 : 0)));
        return Replace(word);
    }

    std::string Replace(std::string_view word) const {
        const std::size_t open = word.find('%');
        if (open == std::string_view::npos) return std::string(word);
        const std::size_t close = word.find('%', open + 1);
        const auto found = replacements_.find(word.substr(open + 1, close - open - 1));
        if (close == std::string_view::npos || found == replacements_.end()) {
            Fail("no replacement for " + std::string(word));
        }
        // Only the part after the closing sign is searched again, so a percent sign inside a
        // replacement stays. With X standing for 1, a%X%b gives a1b.
        return std::string(word.substr(0, open)) + found->second + Replace(word.substr(close + 1));
    }

    bool Take(std::string_view keyword) {
        // Compares the whole next word, so braces and equals signs need blanks around them, and a
        // key named like a keyword can be written in quotes.
        if (rest_.substr(0, rest_.find_first_of(kWhiteSpace)) != keyword) return false;
        rest_ = Trim(rest_.substr(keyword.size()));
        return true;
    }

    void Expect(const std::string& keyword) {
        if (!Take(keyword)) Fail("expected " + keyword);
    }

    [[noreturn]] static void Fail(const std::string& reason) {
        throw Error(E_INVALIDARG, "registry script: " + reason);
    }

    std::string_view rest_;
    const Replacements& replacements_;
    std::vector<Key> keys_;
};

}  // namespace

void RegisterScript(std::string_view script, const Replacements& replacements) {
    for (const Key& key : ScriptReader(script, replacements).Read()) {
        // Parents precede their children in the list, so this clears old contents before the
        // children are written.
        if (key.forceRemove) registry::DeleteKey(key.path);
        registry::CreateKey(key.path);
        for (const auto& [name, value] : key.values) registry::SetValue(key.path, name, value);
    }
}

void UnregisterScript(std::string_view script, const Replacements& replacements) {
    for (const Key& key : ScriptReader(script, replacements).Read()) {
        // The whole subtree goes, even a NoRemove key below this one. Children listed later are
        // then already gone, which DeleteKey accepts.
        if (!key.noRemove) registry::DeleteKey(key.path);
    }
}

}  // namespace zel::com
