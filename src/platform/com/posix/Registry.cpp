// The registry is one text file: the one that ZELFDT_REGISTRY names, or registry.txt beside this
// library. A line "[key]" opens a key, and the lines "name=value" after it are its values. Blanks
// around a key, a name or a value are no part of it, and a line may end in CR LF. Characters that
// would break a line, and blanks at either end, are written as % and two hexadecimal digits.
// Any other line, such as a comment that starts with ; or #, stays before the line after it.
#include "Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include "ComError.h"
#include "File.h"
#include "Text.h"

namespace zel::registry {
namespace {

struct IgnoreCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return ToLower(a) < ToLower(b);
    }
};

// The lines of the file that say nothing to a reader, and go with what follows them.
using Notes = std::vector<std::string>;

struct Value {
    std::string text;
    Notes notes;
};

struct Key {
    std::map<std::string, Value, IgnoreCase> values;
    Notes notes;
};

struct Contents {
    std::map<std::string, Key, IgnoreCase> keys;
    Notes end;
};

std::string FilePath() {
    const char* named = std::getenv("ZELFDT_REGISTRY");
    return named && *named ? named : os::DirectoryOf(os::ModulePath()) + "/registry.txt";
}

constexpr std::string_view kBlanks = " \t";

std::string Escape(std::string_view text, std::string_view special = "%\r\n") {
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool atEnd = i == 0 || i + 1 == text.size();
        if (special.find(c) == std::string_view::npos &&
            !(atEnd && kBlanks.find(c) != std::string_view::npos)) {
            escaped += c;
        } else {
            escaped += '%' + ToHex(Bytes{static_cast<std::uint8_t>(c)});
        }
    }
    return escaped;
}

std::string Unescape(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        const bool escaped = text.front() == '%' && text.size() >= 3;
        const auto byte = escaped ? FromHex(text.substr(1, 2)) : std::nullopt;
        plain += byte ? static_cast<char>(byte->front()) : text.front();
        text.remove_prefix(byte ? 3 : 1);
    }
    return plain;
}

bool IsComment(std::string_view line) {
    return line.empty() || line.starts_with(';') || line.starts_with('#');
}

Contents Read() {
    Contents file;
    Key* key = nullptr;
    Notes notes;
    std::ifstream stream(FilePath());
    for (std::string text; std::getline(stream, text);) {
        const std::string_view line = Trim(text);
        const auto equals = line.find('=');
        if (line.starts_with('[') && line.ends_with(']')) {
            key = &file.keys[Unescape(Trim(line.substr(1, line.size() - 2)))];
            std::ranges::move(notes, std::back_inserter(key->notes));
        } else if (key && !IsComment(line) && equals != std::string_view::npos) {
            Value& value = key->values[Unescape(Trim(line.substr(0, equals)))];
            value.text = Unescape(Trim(line.substr(equals + 1)));
            std::ranges::move(notes, std::back_inserter(value.notes));
        } else {
            notes.push_back(std::move(text));
            if (notes.back().ends_with('\r')) notes.back().pop_back();
            continue;
        }
        notes.clear();
    }
    file.end = std::move(notes);
    return file;
}

// Readers see the old file or the new one, never a part.
void Write(const Contents& file) {
    const std::string path = FilePath();
    const std::string draft = path + ".new";
    std::ofstream stream(draft);
    const auto note = [&](const Notes& notes) {
        for (const std::string& line : notes) stream << line << '\n';
    };
    for (const auto& [name, key] : file.keys) {
        note(key.notes);
        stream << '[' << Escape(name) << "]\n";
        for (const auto& [valueName, value] : key.values) {
            note(value.notes);
            stream << Escape(valueName, "%\r\n[=;#") << '=' << Escape(value.text) << '\n';
        }
    }
    note(file.end);
    stream.close();
    if (!stream || std::rename(draft.c_str(), path.c_str()) != 0) {
        std::remove(draft.c_str());
        throw com::Error(E_ACCESSDENIED, "cannot write " + path);
    }
}

// Keeps other writers out. The file gets replaced, so the lock is on its directory.
class WriteLock {
public:
    WriteLock() {
        const auto directory = std::filesystem::absolute(FilePath()).parent_path();
        descriptor_ = open(directory.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor_ < 0) throw com::Error(E_ACCESSDENIED, "cannot open " + directory.string());
        flock(descriptor_, LOCK_EX);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock() { close(descriptor_); }

private:
    int descriptor_;
};

template <class Change>
void Update(Change change) {
    const WriteLock lock;
    Contents contents = Read();
    change(contents);
    Write(contents);
}

using Keys = decltype(Contents::keys);

Key& Create(Keys& keys, const std::string& key) {
    if (const auto last = key.rfind('\\'); last != std::string::npos) {
        Create(keys, key.substr(0, last));
    }
    return keys[key];
}

bool IsBelow(std::string_view key, const std::string& parent) {
    return EqualsIgnoreCase(key.substr(0, parent.size() + 1), parent + '\\');
}

}  // namespace

std::string Location() {
    return FilePath();
}

std::optional<std::string> GetValue(const std::string& key, const std::string& name) {
    const Keys keys = Read().keys;
    const auto found = keys.find(key);
    if (found == keys.end()) return std::nullopt;
    const auto value = found->second.values.find(name);
    if (value == found->second.values.end()) return std::nullopt;
    return value->second.text;
}

std::optional<std::vector<std::string>> SubKeys(const std::string& key) {
    const Keys keys = Read().keys;
    if (!keys.contains(key)) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& [other, values] : keys) {
        if (IsBelow(other, key) && other.rfind('\\') == key.size()) {
            names.push_back(other.substr(key.size() + 1));
        }
    }
    return names;
}

void CreateKey(const std::string& key) {
    Update([&](Contents& contents) { Create(contents.keys, key); });
}

void SetValue(const std::string& key, const std::string& name, const std::string& value) {
    Update([&](Contents& contents) { Create(contents.keys, key).values[name].text = value; });
}

// What the file's users noted outlives the keys: it moves to the key that follows.
void DeleteKey(const std::string& key) {
    Update([&](Contents& contents) {
        Notes kept;
        std::erase_if(contents.keys, [&](auto& entry) {
            if (!EqualsIgnoreCase(entry.first, key) && !IsBelow(entry.first, key)) return false;
            std::ranges::move(entry.second.notes, std::back_inserter(kept));
            for (auto& [name, value] : entry.second.values) {
                std::ranges::move(value.notes, std::back_inserter(kept));
            }
            return true;
        });
        const auto next = contents.keys.lower_bound(key);
        Notes& notes = next == contents.keys.end() ? contents.end : next->second.notes;
        notes.insert(notes.begin(), kept.begin(), kept.end());
    });
}

}  // namespace zel::registry
