// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "dos/cp850.h"
#include "dos/error.h"

namespace dos {

namespace {

Drives* installed_drives = nullptr;

std::vector<std::string> split(std::string_view s, std::string_view separators) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find_first_of(separators, start);
        if (end == std::string_view::npos) end = s.size();
        if (end > start) parts.emplace_back(s.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string_view trim_blanks(std::string_view s) {
    std::size_t start = s.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    return s.substr(start, s.find_last_not_of(" \t") - start + 1);
}

// An absolute host path with "." and ".." taken out and no trailing slash.
std::string normal_host_path(std::string_view path) {
    std::vector<std::string> parts;
    for (auto& part : split(path, "/")) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (auto& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string host_join(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

bool root_holds(const std::string& root, const std::string& path) {
    if (root == "/") return true;
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

// A host directory opened for reading, closed when it goes.
class HostDir {
  public:
    explicit HostDir(const std::string& path) : dir_(opendir(path.c_str())) {}
    ~HostDir() {
        if (dir_) closedir(dir_);
    }
    HostDir(const HostDir&) = delete;
    HostDir& operator=(const HostDir&) = delete;

    bool is_open() const { return dir_ != nullptr; }
    int fd() const { return dirfd(dir_); }
    // The next entry other than "." and "..", nullptr at the end.
    const dirent* next() {
        while (const dirent* e = readdir(dir_)) {
            const std::string_view name = e->d_name;
            if (name != "." && name != "..") return e;
        }
        return nullptr;
    }

  private:
    DIR* dir_;
};

enum class Kind { directory, file };

// Whether an entry of directory `dir_fd` is of the kind wanted. The entry's
// own type answers without a stat; only a link (which counts as what it
// points at) or a type the file system does not give needs one. A dangling
// link is neither kind.
bool entry_is(int dir_fd, const char* name, unsigned char type, Kind kind) {
    switch (type) {
        case DT_DIR:
            return kind == Kind::directory;
        case DT_REG:
            return kind == Kind::file;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:  // devices, pipes, sockets
            return false;
    }
    struct stat st {};
    if (fstatat(dir_fd, name, &st, 0) != 0) return false;
    return kind == Kind::directory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// A known type of the other kind, passed over before the name is even looked
// at.
bool other_kind(unsigned char type, Kind kind) {
    return kind == Kind::file ? type == DT_DIR : type == DT_REG;
}

// The entries of the directory last read while a ListingScope lives, with
// what its fstat said before they were read: a directory that has changed
// since gives another fstat. The names sit in one buffer, so that keeping a
// big directory costs little more than its names.
struct Listing {
    struct Entry {
        std::uint32_t dos, host;  // offsets into text, each name ended by a NUL
        unsigned char type;
    };
    std::string dir;
    struct stat st {};
    std::string text;
    std::vector<Entry> entries;

    const char* at(std::uint32_t offset) const { return text.c_str() + offset; }
    void add(const std::string& dos, const char* host, unsigned char type) {
        const auto dos_at = static_cast<std::uint32_t>(text.size());
        text.append(dos.c_str(), dos.size() + 1);
        auto host_at = dos_at;
        if (dos != host) {
            host_at = static_cast<std::uint32_t>(text.size());
            text.append(host, std::strlen(host) + 1);
        }
        entries.push_back({dos_at, host_at, type});
    }
    bool still(const std::string& path, const struct stat& now) const {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return dir == path && st.st_dev == now.st_dev && st.st_ino == now.st_ino &&
               st.st_size == now.st_size && same(st.st_mtim, now.st_mtim) &&
               same(st.st_ctim, now.st_ctim);
    }
};

struct Kept {
    int scopes = 0;
    std::optional<Listing> last;
};
Kept kept;

// Code page 850's upper case as a table at hand, for the loops that run over
// every name of a directory.
using Upper = std::array<unsigned char, 256>;
const Upper& upper() {
    static const Upper table = [] {
        Upper t{};
        for (std::size_t c = 0; c < t.size(); ++c) {
            t[c] = cp850_upper(static_cast<unsigned char>(c));
        }
        return t;
    }();
    return table;
}

[[noreturn]] void raise(ErrorCode code) {
    throw RuntimeError(code);
}

char drive_letter(char c) {
    return static_cast<char>(cp850_upper(static_cast<unsigned char>(c)));
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

Drives::Drives(std::string_view vorun_drives, const std::string& host_cwd) {
    drives_['C'] = Drive{"/", "\\"};
    for (auto& entry : split(vorun_drives, ";")) {
        // Blanks around an entry and around its letter are allowed ("d=/x; E =/y").
        std::string_view item = trim_blanks(entry);
        std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view letter = trim_blanks(item.substr(0, equals));
        std::string root(item.substr(equals + 1));
        if (letter.size() != 1 || !is_letter(letter[0]) || root.empty()) continue;
        if (root[0] != '/') root = host_join(host_cwd.empty() ? "/" : host_cwd, root);
        root = normal_host_path(root);
        // Matching the working directory (which the host gives with links
        // resolved) needs the root in the same form.
        std::error_code ec;
        auto real = std::filesystem::canonical(root, ec);
        if (!ec) root = real.string();
        drives_[drive_letter(letter[0])] = Drive{root, "\\"};
    }

    current_ = drives_.begin()->first;
    if (!host_cwd.empty() && host_cwd[0] == '/') {
        if (auto here = dos_path(host_cwd)) {
            current_ = (*here)[0];
            drives_[current_].current = here->substr(2);
            holds_cwd_ = true;
        } else {
            // A folder on the way that DOS could not name ("My Games"): the
            // working directory becomes the root of a drive of its own, the
            // first letter from D: up that no drive holds.
            for (char letter = 'D'; letter <= 'Z'; ++letter) {
                if (drives_.count(letter) != 0) continue;
                drives_[letter] = Drive{normal_host_path(host_cwd), "\\"};
                current_ = letter;
                holds_cwd_ = true;
                break;
            }
        }
    }
}

Drives& Drives::system() {
    if (installed_drives) return *installed_drives;
    static Drives drives = [] {
        const char* env = std::getenv("VORUN_DRIVES");
        std::error_code ec;
        std::string cwd = std::filesystem::current_path(ec).string();
        return Drives(env ? env : "", ec ? std::string() : cwd);
    }();
    return drives;
}

void Drives::install(Drives* drives) {
    installed_drives = drives;
}

std::vector<char> Drives::letters() const {
    std::vector<char> out;
    for (auto& [letter, drive] : drives_) out.push_back(letter);
    return out;
}

bool Drives::mapped(char letter) const {
    return drives_.count(drive_letter(letter)) != 0;
}

std::string Drives::host_root(char letter) const {
    auto it = drives_.find(drive_letter(letter));
    return it == drives_.end() ? std::string() : it->second.root;
}

bool Drives::ready(char letter) const {
    auto it = drives_.find(drive_letter(letter));
    if (it == drives_.end()) return false;
    DIR* d = opendir(it->second.root.c_str());
    if (!d) return false;
    closedir(d);
    return true;
}

std::string Drives::current_dir(char letter) const {
    auto it = drives_.find(drive_letter(letter));
    if (it == drives_.end()) raise(ErrorCode::DiskNotReady);
    return std::string(1, it->first) + ":" + it->second.current;
}

std::string Drives::full_path(std::string_view path) const {
    char letter = current_;
    std::string_view rest = path;
    if (auto drive = drive_of(path)) {
        letter = *drive;
        rest = path.substr(2);
    }
    auto it = drives_.find(letter);
    if (it == drives_.end()) raise(ErrorCode::DiskNotReady);

    std::vector<std::string> parts;
    if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
        parts = split(it->second.current, "\\");
    }
    for (auto& part : split(rest, "\\/")) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();  // the root's parent is the root
            continue;
        }
        parts.push_back(part);
    }
    std::string out(1, letter);
    out += ":\\";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '\\';
        out += parts[i];
    }
    return out;
}

std::string Drives::host_path(std::string_view dos_path) const {
    std::string full = full_path(dos_path);
    std::string host = drives_.at(full[0]).root;
    for (auto& part : split(std::string_view(full).substr(3), "\\")) {
        // No host entry answers to a name DOS could not hold, and keeping it
        // as written would reach names the DOS view hides (".ssh").
        if (!valid_dos_name(part)) raise(ErrorCode::PathNotFound);
        host = host_join(host, host_name_in(host, part));
    }
    return host;
}

std::optional<std::string> Drives::dos_path(const std::string& host_path) const {
    if (host_path.empty() || host_path[0] != '/') return std::nullopt;
    std::string path = normal_host_path(host_path);
    const std::pair<const char, Drive>* best = nullptr;
    for (auto& entry : drives_) {
        if (root_holds(entry.second.root, path) &&
            (!best || entry.second.root.size() > best->second.root.size())) {
            best = &entry;
        }
    }
    if (!best) return std::nullopt;
    std::string out(1, best->first);
    out += ":\\";
    const std::string& root = best->second.root;
    std::string_view rest = std::string_view(path).substr(root == "/" ? 0 : root.size());
    bool first = true;
    for (auto& part : split(rest, "/")) {
        auto name = dos_name(part);
        if (!name) return std::nullopt;
        if (!first) out += '\\';
        out += *name;
        first = false;
    }
    return out;
}

namespace {

// The host names of a directory's entries of one kind, as DOS names, in name
// order. Each entry is read once, and its name is matched before anything
// else is asked of it: a big directory costs one pass and no stat of the
// names it does not show. Within a ListingScope the entries are kept for
// the next list of the same directory.
std::vector<std::string> list(const Drives& drives, std::string_view dos_path, Kind kind,
                              std::string_view pattern) {
    std::string full = drives.full_path(dos_path);
    if (!drives.ready(full[0])) raise(ErrorCode::DiskNotReady);
    const std::string host = drives.host_path(full);
    HostDir dir(host);
    if (!dir.is_open()) raise(ErrorCode::PathNotFound);
    std::vector<std::string> out;
    const auto take = [&](std::string&& name, const char* host_name, unsigned char type) {
        if (kind == Kind::file && !matches(pattern, name)) return;
        if (!entry_is(dir.fd(), host_name, type, kind)) return;
        out.push_back(std::move(name));
    };
    struct stat now {};
    if (kept.scopes == 0 || fstat(dir.fd(), &now) != 0) {
        while (const dirent* e = dir.next()) {
            if (other_kind(e->d_type, kind)) continue;
            if (auto name = dos_name(e->d_name)) take(std::move(*name), e->d_name, e->d_type);
        }
    } else {
        if (!kept.last || !kept.last->still(host, now)) {
            Listing listing{host, now, {}, {}};
            while (const dirent* e = dir.next()) {
                if (auto name = dos_name(e->d_name)) listing.add(*name, e->d_name, e->d_type);
            }
            kept.last = std::move(listing);
        }
        const Listing& l = *kept.last;
        for (const Listing::Entry& e : l.entries) {
            if (!other_kind(e.type, kind)) take(std::string(l.at(e.dos)), l.at(e.host), e.type);
        }
    }
    std::sort(out.begin(), out.end(), name_order);
    return out;
}

}  // namespace

ListingScope::ListingScope() {
    ++kept.scopes;
}

ListingScope::~ListingScope() {
    if (--kept.scopes == 0) kept.last.reset();
}

std::vector<std::string> Drives::subdirectories(std::string_view dos_path) const {
    return list(*this, dos_path, Kind::directory, {});
}

std::vector<std::string> Drives::files(std::string_view dos_path, std::string_view pattern) const {
    return list(*this, dos_path, Kind::file, pattern);
}

std::optional<char> drive_of(std::string_view name) {
    if (name.size() < 2 || name[1] != ':' || !is_letter(name[0])) return std::nullopt;
    return drive_letter(name[0]);
}

// One pass over both names, as a sort of a big directory calls it often.
bool name_order(std::string_view a, std::string_view b) {
    const Upper& up = upper();
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = up[static_cast<unsigned char>(a[i])];
        const unsigned char y = up[static_cast<unsigned char>(b[i])];
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string host_name_in(const std::string& dir, std::string_view dos) {
    // The name as written is the usual case, and one lstat finds it without
    // reading what may be a very big directory.
    std::string as_written = cp850_to_utf8(dos);
    struct stat st {};
    if (lstat(host_join(dir, as_written).c_str(), &st) == 0) return as_written;
    std::optional<std::string> best_host;
    std::string best_dos;
    HostDir d(dir);
    if (d.is_open()) {
        while (const dirent* e = d.next()) {
            auto name = dos_name(e->d_name);
            if (!name || !equal_nocase(*name, dos)) continue;
            if (*name == dos) return e->d_name;
            if (!best_host || name_order(*name, best_dos)) {
                best_host = e->d_name;
                best_dos = *name;
            }
        }
    }
    return best_host ? *best_host : as_written;
}

bool valid_dos_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name[0] == '.') return false;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c == 127) return false;
        if (std::string_view("\"*+,/:;<=>?[\\]|").find(ch) != std::string_view::npos) return false;
    }
    return true;
}

std::optional<std::string> dos_name(std::string_view host_name) {
    // Plain ASCII, the usual case, is spelt the same in code page 850: the
    // many names of a big directory cost no conversion.
    const bool ascii = std::all_of(host_name.begin(), host_name.end(),
                                   [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (ascii) {
        if (!valid_dos_name(host_name)) return std::nullopt;
        return std::string(host_name);
    }
    auto name = utf8_to_cp850(host_name);
    if (!name || !valid_dos_name(*name)) return std::nullopt;
    return name;
}

bool matches(std::string_view pattern, std::string_view name) {
    // Row i of the table says, for each j, whether the pattern from i matches
    // the name from j; row i needs only row i + 1, so two rows do. '*' takes
    // any run of characters; '?' takes one character other than the dot, or
    // none at the end of a name or before its dot ("DOOM?.EXE" matches
    // "DOOM.EXE"); a dot in the pattern matches the end of a name that has no
    // dot when only wildcards follow it ("*.*" and "DOOM.*" match "DOOM").
    const std::size_t p = pattern.size();
    const std::size_t n = name.size();
    const bool dotless = name.find('.') == std::string_view::npos;
    // Every name DOS could hold fits the rows on the stack. Each row is
    // written before it is read, so none is cleared first: this runs for
    // every name of a directory.
    constexpr std::size_t room = 256;
    std::array<bool, 2 * room> stack_rows;
    std::array<unsigned char, room> stack_upper;
    std::unique_ptr<bool[]> heap_rows;
    std::unique_ptr<unsigned char[]> heap_upper;
    bool* next = stack_rows.data();  // row i + 1
    unsigned char* name_upper = stack_upper.data();
    if (n + 1 > room) {
        heap_rows = std::make_unique<bool[]>(2 * (n + 1));
        heap_upper = std::make_unique<unsigned char[]>(n);
        next = heap_rows.get();
        name_upper = heap_upper.get();
    }
    bool* row = next + n + 1;  // row i
    const Upper& up = upper();
    for (std::size_t j = 0; j < n; ++j) name_upper[j] = up[static_cast<unsigned char>(name[j])];
    for (std::size_t j = 0; j <= n; ++j) next[j] = j == n;
    bool wild_tail = true;  // only wildcards after position i
    for (std::size_t i = p; i-- > 0;) {
        const char pc = pattern[i];
        const unsigned char pc_upper = up[static_cast<unsigned char>(pc)];
        for (std::size_t j = n + 1; j-- > 0;) {
            const bool more = j < n;
            if (pc == '*') {
                row[j] = next[j] || (more && row[j + 1]);
            } else if (pc == '?') {
                row[j] = (more && name[j] != '.' && next[j + 1]) ||
                         ((!more || name[j] == '.') && next[j]);
            } else if (pc == '.') {
                row[j] = (more && name[j] == '.' && next[j + 1]) || (!more && dotless && wild_tail);
            } else {
                row[j] = more && pc_upper == name_upper[j] && next[j + 1];
            }
        }
        wild_tail = wild_tail && (pc == '*' || pc == '?');
        std::swap(row, next);
    }
    return next[0];
}

}  // namespace dos
