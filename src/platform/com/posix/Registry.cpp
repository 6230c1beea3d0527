// The registry is one text file: the one that ZELFDT_REGISTRY names, or registry.txt beside this
// library. A line "[key]" opens a key, and the lines "name=value" after it are its values.
// Characters that would break a line are written as % and two hexadecimal digits.
#include "Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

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
using Values = std::map<std::string, std::string, IgnoreCase>;
using Keys = std::map<std::string, Values, IgnoreCase>;

std::string FilePath() {
    const char* named = std::getenv("ZELFDT_REGISTRY");
    return named && *named ? named : os::DirectoryOf(os::ModulePath()) + "/registry.txt";
}

std::string Escape(std::string_view text, std::string_view special = "%\r\n") {
    std::string escaped;
    for (const char c : text) {
        if (special.find(c) == std::string_view::npos) {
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

Keys Read() {
    Keys keys;
    Values* values = nullptr;
    std::ifstream file(FilePath());
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with('[') && line.ends_with(']')) {
            values = &keys[Unescape(line.substr(1, line.size() - 2))];
        } else if (const auto equals = line.find('='); values && equals != std::string::npos) {
            (*values)[Unescape(line.substr(0, equals))] = Unescape(line.substr(equals + 1));
        }
    }
    return keys;
}

// Readers see the old file or the new one, never a part.
void Write(const Keys& keys) {
    const std::string path = FilePath();
    const std::string draft = path + ".new";
    std::ofstream file(draft);
    for (const auto& [key, values] : keys) {
        file << '[' << Escape(key) << "]\n";
        for (const auto& [name, value] : values) {
            file << Escape(name, "%\r\n[=") << '=' << Escape(value) << '\n';
        }
    }
    file.close();
    if (!file || std::rename(draft.c_str(), path.c_str()) != 0) {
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
    Keys keys = Read();
    change(keys);
    Write(keys);
}

Values& Create(Keys& keys, const std::string& key) {
    if (const auto last = key.rfind('\\'); last != std::string::npos) {
        Create(keys, key.substr(0, last));
    }
    return keys[key];
}

bool IsBelow(std::string_view key, const std::string& parent) {
    return EqualsIgnoreCase(key.substr(0, parent.size() + 1), parent + '\\');
}

}  // namespace

std::optional<std::string> GetValue(const std::string& key, const std::string& name) {
    Keys keys = Read();
    const Values& values = keys[key];
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

std::optional<std::vector<std::string>> SubKeys(const std::string& key) {
    const Keys keys = Read();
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
    Update([&](Keys& keys) { Create(keys, key); });
}

void SetValue(const std::string& key, const std::string& name, const std::string& value) {
    Update([&](Keys& keys) { Create(keys, key)[name] = value; });
}

void DeleteKey(const std::string& key) {
    Update([&](Keys& keys) {
        keys.erase(key);
        std::erase_if(keys, [&](const auto& entry) { return IsBelow(entry.first, key); });
    });
}

}  // namespace zel::registry
