// The registry is one text file: the one that ZELFDT_REGISTRY names, or registry.txt beside this
// library. A line "[key]" opens a key, and the lines "name=value" after it are its values. Blanks
// around a key, a name or a value are no part of it, a comment may follow the "]", a line may end
// in CR LF, and the file may start with a UTF-8 byte order mark. Characters that would break a
// line, and blanks at either end, are written as % and two hexadecimal digits. Any other line,
// such as a comment that starts with ; or #, stays before the line after it.
#include "Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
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
    // What follows the "]" of its line, such as a comment.
    std::string remark;
};

struct Contents {
    std::map<std::string, Key, IgnoreCase> keys;
    Notes end;
    bool byteOrderMark = false;
    // Why the file may lack what it should hold; empty when it reads well.
    std::string fault;
    // Whether the file is there but not read, so that writing it would lose what it holds.
    bool unread = false;
};

namespace fs = std::filesystem;

std::string FilePath() {
    const char* named = std::getenv("ZELFDT_REGISTRY");
    return named && *named ? named : os::DirectoryOf(os::ModulePath()) + "/registry.txt";
}

// The file itself, where the path is a link to it, so that a link stays a link. The file that a
// link names may not exist yet.
fs::path Target() {
    fs::path path = FilePath();
    std::error_code error;
    for (int links = 0; links < 40 && fs::is_symlink(path, error); ++links) {
        const fs::path next = fs::read_symlink(path, error);
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

// A line "[name]", which a comment may follow. A "]" before other text is part of the name.
struct KeyLine {
    std::string_view name;
    std::string_view remark;
};

std::optional<KeyLine> ReadKeyLine(std::string_view line) {
    if (!line.starts_with('[')) return std::nullopt;
    for (auto close = line.find(']'); close != std::string_view::npos;
         close = line.find(']', close + 1)) {
        const std::string_view remark = line.substr(close + 1);
        if (IsComment(Trim(remark))) return KeyLine{Trim(line.substr(1, close - 1)), remark};
    }
    return std::nullopt;
}

Contents Read() {
    Contents file;
    Key* key = nullptr;
    Notes notes;
    std::error_code error;
    const fs::file_status status = fs::status(FilePath(), error);
    errno = 0;
    std::ifstream stream(FilePath(), std::ios::binary);
    if (status.type() == fs::file_type::not_found) {
        file.fault = "it does not exist";
        return file;
    }
    if (error || fs::is_directory(status) || !stream.is_open()) {
        file.unread = true;
        file.fault = fs::is_directory(status)
                         ? "it is a folder"
                         : "it can't be read: " + (error ? error.message() : std::strerror(errno));
        return file;
    }
    std::size_t number = 0;
    for (std::string text; std::getline(stream, text);) {
        if (text.ends_with('\r')) text.pop_back();
        if (++number == 1 && text.starts_with(kByteOrderMark)) {
            file.byteOrderMark = true;
            text.erase(0, kByteOrderMark.size());
        }
        const std::string_view line = Trim(text);
        const auto equals = line.find('=');
        if (const auto keyLine = ReadKeyLine(line)) {
            key = &file.keys[Unescape(keyLine->name)];
            key->remark = keyLine->remark;
            std::ranges::move(notes, std::back_inserter(key->notes));
        } else if (key && !IsComment(line) && equals != std::string_view::npos) {
            Value& value = key->values[Unescape(Trim(line.substr(0, equals)))];
            value.text = Unescape(Trim(line.substr(equals + 1)));
            std::ranges::move(notes, std::back_inserter(value.notes));
        } else {
            if (!IsComment(line) && file.fault.empty()) {
                file.fault = "its line " + std::to_string(number) +
                             " is neither a key, a value nor a comment: " + std::string(line);
            }
            notes.push_back(std::move(text));
            continue;
        }
        notes.clear();
    }
    if (stream.bad()) {
        file.fault = std::string("it can't be read: ") + std::strerror(errno);
        file.unread = true;
    }
    file.end = std::move(notes);
    return file;
}

std::string Text(const Contents& file) {
    std::ostringstream stream;
    if (file.byteOrderMark) stream << kByteOrderMark;
    const auto note = [&](const Notes& notes) {
        for (const std::string& line : notes) stream << line << '\n';
    };
    for (const auto& [name, key] : file.keys) {
        note(key.notes);
        stream << '[' << Escape(name, "%\r\n]") << ']' << key.remark << '\n';
        for (const auto& [valueName, value] : key.values) {
            note(value.notes);
            stream << Escape(valueName, "%\r\n[=;#") << '=' << Escape(value.text) << '\n';
        }
    }
    note(file.end);
    return stream.str();
}

[[noreturn]] void FailToWrite(const std::string& reason) {
    throw com::Error(E_ACCESSDENIED, "can't write " + FilePath() + ": " + reason);
}

// Readers see the old file or the new one, never a part. The new one keeps the old one's mode.
void Write(const Contents& file) {
    const fs::path path = Target();
    const std::string draft = path.string() + ".new";
    struct stat old {};
    const bool replaces = stat(path.c_str(), &old) == 0;
    const int descriptor = open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                                replaces ? S_IRUSR | S_IWUSR : 0666);
    if (descriptor < 0) FailToWrite(std::strerror(errno));
    const std::string text = Text(file);
    bool written = !replaces || fchmod(descriptor, old.st_mode & 07777) == 0;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t step = write(descriptor, text.data() + done, text.size() - done);
        written = step > 0;
        done += written ? static_cast<std::size_t>(step) : 0;
    }
    const int error = written ? 0 : errno;
    written = close(descriptor) == 0 && written && std::rename(draft.c_str(), path.c_str()) == 0;
    if (!written) {
        const int reason = error ? error : errno;
        std::remove(draft.c_str());
        FailToWrite(std::strerror(reason));
    }
}

// Keeps other writers out. The file gets replaced, so the lock is on its directory.
class WriteLock {
public:
    WriteLock() {
        const fs::path directory = fs::absolute(Target()).parent_path();
        descriptor_ = open(directory.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor_ >= 0) {
            flock(descriptor_, LOCK_EX);
        } else if (errno == ENOENT) {
            throw com::Error(STG_E_PATHNOTFOUND, "the folder " + directory.string() + " of " +
                                                     FilePath() + " does not exist");
        } else {
            FailToWrite(std::strerror(errno));
        }
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock() { close(descriptor_); }

private:
    int descriptor_;
};

// A file that is there but cannot be read is not replaced: what it holds would be lost.
template <class Change>
void Update(Change change) {
    const WriteLock lock;
    Contents contents = Read();
    if (contents.unread) FailToWrite(contents.fault);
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

std::string Fault() {
    return Read().fault;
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
