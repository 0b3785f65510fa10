// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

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

// The names from a root: those of `parts`, then those of `path` split at
// `separators`, where "." stays, ".." goes up, and the root's parent is the
// root.
std::vector<std::string> walk(std::vector<std::string> parts, std::string_view path,
                              std::string_view separators) {
    for (auto& part : split(path, separators)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

// An absolute host path with "." and ".." taken out and no trailing slash.
std::string normal_host_path(std::string_view path) {
    std::string out;
    for (auto& part : walk({}, path, "/")) out += "/" + part;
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

// Whether a directory is still as a fstat of it said: the same one, and
// neither its size nor its times have moved (an entry added, removed or
// renamed moves them).
bool same_directory(const struct stat& a, const struct stat& b) {
    const auto same = [](const timespec& x, const timespec& y) {
        return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
    };
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           same(a.st_mtim, b.st_mtim) && same(a.st_ctim, b.st_ctim);
}

// A host directory held open while it is read, with what a fstat of it said
// when it was opened. Not open when the directory does not exist or cannot be
// opened.
class OpenDirectory {
  public:
    explicit OpenDirectory(const std::string& path)
        : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0 && fstat(fd_, &st_) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~OpenDirectory() {
        if (fd_ >= 0) close(fd_);
    }
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const struct stat& st() const { return st_; }

  private:
    int fd_;
    struct stat st_ {};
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

// Whether an entry's type leaves it possibly of the kind: a type the entry
// gives is either kind or neither; a link, or a type the file system does not
// give, may be either.
bool may_be(unsigned char type, Kind kind) {
    if (type == DT_LNK || type == DT_UNKNOWN) return true;
    return type == (kind == Kind::directory ? DT_DIR : DT_REG);
}

// Calls `visit(name, type)` for each entry of host directory `fd` as one read
// gives them, but for those whose names begin with a dot: ".", "..", and
// names DOS could not hold. The stream takes a descriptor of its own, so that
// the caller's stays open. False when the directory cannot be read.
template <typename Visit>
bool for_each_entry(int fd, Visit visit) {
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = own >= 0 ? fdopendir(own) : nullptr;
    if (!dir) {
        if (own >= 0) close(own);
        return false;
    }
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] != '.') visit(std::string_view(e->d_name), e->d_type);
    }
    closedir(dir);
    return true;
}

bool is_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The DOS name of a host name, if DOS could hold it. Plain ASCII, the usual
// case, is spelt the same in code page 850 and comes back as it is, so the
// many names of a big directory cost no copy; only a name that is converted
// is put in `converted`.
std::optional<std::string_view> dos_view(std::string_view host, std::string& converted) {
    if (is_ascii(host)) {
        if (!valid_dos_name(host)) return std::nullopt;
        return host;
    }
    auto name = dos_name(host);
    if (!name) return std::nullopt;
    converted = std::move(*name);
    return converted;
}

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

// A pattern made ready once for the names of a whole directory. The usual
// shapes are settled by a comparison: "*" and "*.*" take every name, "*.WAD"
// is a name that ends so, "DOOM.EXE" one name; the rest go to matches(). A
// pattern of plain ASCII also tells, from the host's bytes alone, the many
// names that cannot match (another length, another ending), so that those are
// never converted to DOS names at all.
class Matcher {
  public:
    explicit Matcher(std::string_view pattern) : pattern_(pattern) {
        const bool wild = pattern.find_first_of("*?") != std::string_view::npos;
        const std::string_view rest = pattern.empty() ? pattern : pattern.substr(1);
        if (pattern == "*" || pattern == "*.*") {
            shape_ = Shape::every;
        } else if (!wild && !pattern.empty() && pattern.back() != '.') {
            shape_ = Shape::exact;
            literal_ = pattern;
        } else if (pattern.size() > 1 && pattern[0] == '*' &&
                   rest.find_first_of("*?") == std::string_view::npos && rest.back() != '.') {
            shape_ = Shape::suffix;
            literal_ = rest;
        }
        ascii_ = is_ascii(literal_);
    }

    // False only for a host name that cannot match, whatever its DOS name.
    // Case mapping keeps ASCII and the upper half apart, so a name that
    // matches a literal of ASCII ends with the same bytes in UTF-8 as in code
    // page 850.
    bool may_match_host(std::string_view host) const {
        if (!ascii_) return true;
        switch (shape_) {
            case Shape::exact:
                return host.size() == literal_.size() && ends_nocase(host);
            case Shape::suffix:
                return host.size() > literal_.size() && ends_nocase(host);
            default:
                return true;
        }
    }

    bool operator()(std::string_view name) const {
        switch (shape_) {
            case Shape::every:
                return true;
            case Shape::exact:
                return name.size() == literal_.size() && ends_nocase(name);
            case Shape::suffix:
                return name.size() >= literal_.size() && ends_nocase(name);
            case Shape::general:
                break;
        }
        return matches(pattern_, name);
    }

  private:
    bool ends_nocase(std::string_view name) const {
        const std::size_t from = name.size() - literal_.size();
        for (std::size_t i = 0; i < literal_.size(); ++i) {
            if (up_[static_cast<unsigned char>(name[from + i])] !=
                up_[static_cast<unsigned char>(literal_[i])]) {
                return false;
            }
        }
        return true;
    }

    enum class Shape { every, exact, suffix, general };
    Shape shape_ = Shape::general;
    std::string pattern_;
    std::string literal_;  // the name (exact), or what a name ends with (suffix)
    bool ascii_ = false;
    const Upper& up_ = upper();
};

// The entries of one read of a directory that the lists may show: its
// subdirectories, and its files (every one, or those that match one pattern),
// each name converted to its DOS name once. The names sit in one buffer, each
// after a byte of its entry type, so that a big directory costs little more
// than its names; each entry keeps the first eight bytes of its name in upper
// case, which orders nearly every pair without looking at the names. While a
// ListingScope lives the last one is kept, with what the directory's fstat
// said before it was read: a directory that has changed since gives another
// fstat.
struct Listing {
    struct Entry {
        std::uint64_t key;        // the name's first bytes in upper case, for name order
        std::uint32_t dos, host;  // offsets into text, each name ended by a NUL
    };
    std::string dir;
    struct stat st {};
    // The files kept: those that match `pattern`, every one, or none.
    enum class Files { matching, every, none } files = Files::none;
    std::string pattern;
    std::string text;
    std::vector<Entry> entries;

    const char* at(std::uint32_t offset) const { return text.c_str() + offset; }
    unsigned char type(const Entry& e) const { return static_cast<unsigned char>(text[e.dos - 1]); }

    // `dos` is `host` itself when the host's spelling is the DOS name (as
    // dos_view gives it), and only then is the host name not stored twice.
    void add(std::string_view dos, std::string_view host, unsigned char type) {
        text += static_cast<char>(type);
        const auto dos_at = static_cast<std::uint32_t>(text.size());
        text.append(dos.data(), dos.size());
        text += '\0';
        auto host_at = dos_at;
        if (dos.data() != host.data()) {
            host_at = static_cast<std::uint32_t>(text.size());
            text.append(host.data(), host.size());
            text += '\0';
        }
        entries.push_back({key_of(dos), dos_at, host_at});
    }

    bool still(const std::string& path, const struct stat& now) const {
        return dir == path && same_directory(st, now);
    }
    // Whether it holds what a list of `kind` with `files_pattern` shows.
    bool covers(Kind kind, std::string_view files_pattern) const {
        return kind == Kind::directory || files == Files::every ||
               (files == Files::matching && pattern == files_pattern);
    }

    // Name order, by the keys where they differ. No name holds a NUL and
    // upper case maps no byte to one, so the zeros that pad a short name's key
    // put a name before the longer ones it begins.
    bool before(const Entry& a, const Entry& b) const {
        if (a.key != b.key) return a.key < b.key;
        return name_order(at(a.dos), at(b.dos));
    }

    static std::uint64_t key_of(std::string_view name);
};

// The last read of a directory, kept while a scope of its kind lives.
template <typename Read>
struct Kept {
    int scopes = 0;
    std::optional<Read> last;
};
Kept<Listing> kept;

// Drops a listing that may be big, and gives its memory back to the host:
// the allocator would otherwise keep the pages of a million names for the
// rest of the run (its threshold for mapping big blocks apart rises with the
// first such block freed).
template <typename T>
void drop(std::optional<T>& listing) {
    const bool big = listing && listing->text.size() + listing->entries.size() * 16 > (1u << 20);
    listing.reset();
#ifdef __GLIBC__
    if (big) malloc_trim(0);
#else
    (void)big;
#endif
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

// The names from the root of DOS path `rest` (without its drive), which
// starts from `current` ("\home\ann") unless it starts at the root.
std::vector<std::string> dos_names(std::string_view current, std::string_view rest) {
    const bool from_root = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    return walk(from_root ? std::vector<std::string>{} : split(current, "\\"), rest, "\\/");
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
    if (!host_cwd.empty() && host_cwd[0] == '/') hold_cwd(host_cwd);
}

void Drives::hold_cwd(const std::string& host_cwd) {
    std::optional<std::string> here = dos_path(host_cwd);
    if (!here) {
        // A folder on the way that DOS could not name ("My Games"): the
        // working directory becomes the root of a drive of its own, the first
        // letter from D: up that no drive holds.
        char letter = 'D';
        while (letter <= 'Z' && drives_.count(letter) != 0) ++letter;
        if (letter > 'Z') return;
        drives_[letter] = Drive{normal_host_path(host_cwd), "\\"};
        here = std::string(1, letter) + ":\\";
    }
    current_ = (*here)[0];
    drives_[current_].current = here->substr(2);
    holds_cwd_ = true;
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

    const std::vector<std::string> parts = dos_names(it->second.current, rest);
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

std::uint64_t Listing::key_of(std::string_view name) {
    const Upper& up = upper();
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const unsigned char c = i < name.size() ? up[static_cast<unsigned char>(name[i])] : 0;
        key = key << 8 | c;
    }
    return key;
}

// Entries by their keys alone, sixteen bits at a time from the lowest; a
// pass whose bits all entries share is left out. There is at least one.
void sort_by_keys(std::vector<Listing::Entry>& entries) {
    using Entry = Listing::Entry;
    const std::size_t n = entries.size();
    std::vector<Entry> other(n);
    std::vector<std::uint32_t> count(1 << 16);
    for (int shift = 0; shift < 64; shift += 16) {
        const auto digit = [shift](const Entry& e) { return (e.key >> shift) & 0xFFFF; };
        std::fill(count.begin(), count.end(), 0);
        for (const Entry& e : entries) ++count[digit(e)];
        if (count[digit(entries[0])] == n) continue;
        std::uint32_t at = 0;
        for (std::uint32_t& c : count) at += std::exchange(c, at);
        for (const Entry& e : entries) other[count[digit(e)]++] = e;
        entries.swap(other);
    }
}

// Entries in name order: by their keys in a radix sort, then each run of
// equal keys by the names. A directory of a million names is sorted in a few
// passes over it, where comparing names would take tens of millions of calls.
void sort_entries(const Listing& l, std::vector<Listing::Entry>& entries) {
    using Entry = Listing::Entry;
    const auto before = [&l](const Entry& a, const Entry& b) { return l.before(a, b); };
    if (entries.size() < 64) {
        std::sort(entries.begin(), entries.end(), before);
        return;
    }
    sort_by_keys(entries);
    for (auto run = entries.begin(); run != entries.end();) {
        const std::uint64_t key = run->key;
        const auto end =
            std::find_if(run + 1, entries.end(), [key](const Entry& e) { return e.key != key; });
        if (end - run > 1) std::sort(run, end, before);
        run = end;
    }
}

// One read of a directory: every subdirectory, and the files that `files`
// asks for. Only the names that can matter are converted to DOS names, and
// no entry is asked anything more (a link's target waits until it is shown or
// not).
Listing read_listing(int fd, const std::string& host, const struct stat& st, Listing::Files files,
                     std::string_view pattern) {
    Listing listing;
    listing.dir = host;
    listing.st = st;
    listing.files = files;
    if (files == Listing::Files::matching) listing.pattern = pattern;
    const bool any_file = files != Listing::Files::none;
    const Matcher match(files == Listing::Files::matching ? pattern : "*");
    std::string converted;
    const bool read = for_each_entry(fd, [&](std::string_view name, unsigned char type) {
        const bool may_be_dir = may_be(type, Kind::directory);
        const bool file_wanted = any_file && may_be(type, Kind::file) && match.may_match_host(name);
        if (!may_be_dir && !file_wanted) return;
        const std::optional<std::string_view> dos = dos_view(name, converted);
        if (dos && (may_be_dir || match(*dos))) listing.add(*dos, name, type);
    });
    if (!read) raise(ErrorCode::PathNotFound);
    // In name order once, for every list that it serves.
    sort_entries(listing, listing.entries);
    return listing;
}

// The names of a listing that a list of `kind` with `pattern` shows, in its
// order. `dir_fd` answers for the links and the entries of no known type.
std::vector<std::string> shown(const Listing& l, int dir_fd, Kind kind, std::string_view pattern) {
    const Matcher match(pattern);
    const auto wanted = [&](const Listing::Entry& e) {
        const unsigned char type = l.type(e);
        if (other_kind(type, kind)) return false;
        // A link kept as a possible directory may be a file of another name.
        if (kind == Kind::file && !match(l.at(e.dos))) return false;
        return entry_is(dir_fd, l.at(e.host), type, kind);
    };
    // Counted first, so that the names are stored once, without a vector's
    // spare room; a link is asked once.
    std::vector<bool> take(l.entries.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < l.entries.size(); ++i) count += take[i] = wanted(l.entries[i]);
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t i = 0; i < l.entries.size(); ++i) {
        if (take[i]) out.emplace_back(l.at(l.entries[i].dos));
    }
    return out;
}

// The host names of a directory's entries of one kind, as DOS names, in name
// order. The directory is read once, and each name is matched before
// anything else is asked of it: a big directory costs one pass and no stat of
// the names it does not show. Within a ListingScope what was read is kept for
// the next list of the same directory: a read for the file list keeps the
// subdirectories too, a read for the directory list every file.
std::vector<std::string> list(const Drives& drives, std::string_view dos_path, Kind kind,
                              std::string_view pattern) {
    std::string full = drives.full_path(dos_path);
    if (!drives.ready(full[0])) raise(ErrorCode::DiskNotReady);
    const std::string host = drives.host_path(full);
    const OpenDirectory dir(host);
    if (!dir.is_open()) raise(ErrorCode::PathNotFound);
    using Files = Listing::Files;
    if (kept.scopes == 0) {
        const Files files = kind == Kind::file ? Files::matching : Files::none;
        std::optional<Listing> once = read_listing(dir.fd(), host, dir.st(), files, pattern);
        std::vector<std::string> out = shown(*once, dir.fd(), kind, pattern);
        drop(once);
        return out;
    }
    if (!kept.last || !kept.last->still(host, dir.st()) || !kept.last->covers(kind, pattern)) {
        drop(kept.last);
        // The file list that follows a directory list may have any pattern.
        const Files files = kind == Kind::file ? Files::matching : Files::every;
        kept.last = read_listing(dir.fd(), host, dir.st(), files, pattern);
    }
    return shown(*kept.last, dir.fd(), kind, pattern);
}

}  // namespace

ListingScope::ListingScope() {
    ++kept.scopes;
}

ListingScope::~ListingScope() {
    if (--kept.scopes == 0) drop(kept.last);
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

namespace {

// The entries of a host directory as a read gave them, for the look-ups of
// names in it (the host name of a file to create, the files that a pattern
// matches). A name is converted to its DOS name when a look-up first needs
// it, and only a name that can match is: a look-up of one fixed name passes
// over every other length and ending without converting anything. While a
// LookupScope lives the last one read is kept, and the changes this program
// makes there are written into it.
struct HostListing {
    static constexpr std::uint32_t unconverted = 0xFFFFFFFF, no_dos_name = 0xFFFFFFFE;
    struct Entry {
        std::uint32_t host;
        std::uint32_t dos = unconverted;  // offset into text, or one of the two above
        std::uint16_t size;               // of the host name
        unsigned char type;
        bool gone = false;  // removed by this program since the read
    };
    struct stat st {};
    std::string text;  // the names, each ended by a NUL
    std::vector<Entry> entries;

    std::string_view host(const Entry& e) const { return {text.data() + e.host, e.size}; }

    void add(std::string_view name, unsigned char type) {
        const auto at = static_cast<std::uint32_t>(text.size());
        text.append(name.data(), name.size());
        text += '\0';
        entries.push_back({at, unconverted, static_cast<std::uint16_t>(name.size()), type});
    }

    // The DOS name of an entry, converted on the first call; nullptr when DOS
    // could not hold it.
    const char* dos(Entry& e) {
        if (e.dos == unconverted) e.dos = convert(e);
        return e.dos == no_dos_name ? nullptr : text.c_str() + e.dos;
    }

    // Where the DOS name of an entry is: the host name itself, or a
    // converted name put after the names; no_dos_name when DOS could not hold
    // it.
    std::uint32_t convert(const Entry& e) {
        std::string converted;
        if (!dos_view(host(e), converted)) return no_dos_name;
        if (converted.empty()) return e.host;
        const auto at = static_cast<std::uint32_t>(text.size());
        text.append(converted);
        text += '\0';
        return at;
    }

    Entry* find(std::string_view name) {
        for (Entry& e : entries) {
            if (!e.gone && e.size == name.size() && host(e) == name) return &e;
        }
        return nullptr;
    }
};

Kept<HostListing> kept_host;

// Reads host directory `fd` whole; names DOS could not hold at all (a
// leading dot) are left out, the rest kept as they are.
std::optional<HostListing> read_host(int fd, const struct stat& st) {
    HostListing listing;
    listing.st = st;
    const bool read = for_each_entry(fd, [&listing](std::string_view name, unsigned char type) {
        if (name.size() <= 0xFFFF) listing.add(name, type);
    });
    if (!read) return std::nullopt;
    return listing;
}

// The read of a host directory that the look-ups go over: within a
// LookupScope the one kept, while the directory is as it was then, else a
// read of it, which is kept; outside a scope a read of it put in `own`.
// nullptr when the directory cannot be read.
HostListing* host_listing(const OpenDirectory& dir, std::optional<HostListing>& own) {
    const bool scoped = kept_host.scopes > 0;
    if (scoped && kept_host.last && same_directory(kept_host.last->st, dir.st())) {
        return &*kept_host.last;
    }
    std::optional<HostListing>& slot = scoped ? kept_host.last : own;
    drop(slot);
    slot = read_host(dir.fd(), dir.st());
    return slot ? &*slot : nullptr;
}

// Visits every entry of host directory `dir` that may match `match`, with
// its listing: within a LookupScope the kept read of that directory, else a
// read of its own. Returns false when the directory cannot be read.
template <typename Visit>
bool visit_host(const std::string& dir, const Matcher& match, Visit visit) {
    const OpenDirectory open_dir(dir);
    if (!open_dir.is_open()) return false;
    std::optional<HostListing> own;
    HostListing* listing = host_listing(open_dir, own);
    if (!listing) return false;
    for (HostListing::Entry& e : listing->entries) {
        if (e.gone || !match.may_match_host(listing->host(e))) continue;
        const char* dos = listing->dos(e);
        if (dos && match(dos)) visit(open_dir.fd(), *listing, e, dos);
    }
    drop(own);
    return true;
}

// The kept read of the directory that holds `host_path`, when that is the one
// kept, after this program has changed the file there: the directory's times
// have moved with the change, and the read takes them as its own. (A change by
// another program in the same instant would be missed: the start-up test
// holds the game directory for itself.) `name` is the file's name in it.
HostListing* kept_after_change(const std::string& host_path, std::string& name) {
    if (kept_host.scopes == 0 || !kept_host.last) return nullptr;
    const std::size_t slash = host_path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : host_path.substr(0, slash + 1);
    name = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
    HostListing& kept_read = *kept_host.last;
    struct stat now {};
    if (stat(dir.c_str(), &now) != 0 || now.st_dev != kept_read.st.st_dev ||
        now.st_ino != kept_read.st.st_ino) {
        return nullptr;
    }
    kept_read.st = now;
    return &kept_read;
}

}  // namespace

LookupScope::LookupScope() {
    ++kept_host.scopes;
}

LookupScope::~LookupScope() {
    if (--kept_host.scopes == 0) drop(kept_host.last);
}

void note_created(const std::string& host_path) {
    std::string name;
    HostListing* l = kept_after_change(host_path, name);
    if (l && !l->find(name)) l->add(name, DT_REG);
}

void note_removed(const std::string& host_path) {
    std::string name;
    HostListing* l = kept_after_change(host_path, name);
    if (!l) return;
    if (HostListing::Entry* e = l->find(name)) e->gone = true;
}

std::vector<HostFile> matching_host_files(const std::string& dir, std::string_view pattern) {
    std::vector<HostFile> files;
    const Matcher match(pattern);
    visit_host(dir, match,
               [&](int fd, const HostListing& l, const HostListing::Entry& e, const char* dos) {
                   const std::string host(l.host(e));
                   if (!entry_is(fd, host.c_str(), e.type, Kind::file)) return;
                   files.push_back({host, dos});
               });
    std::sort(files.begin(), files.end(), [](const HostFile& a, const HostFile& b) {
        return name_order(a.dos_name, b.dos_name);
    });
    return files;
}

std::string host_name_in(const std::string& dir, std::string_view dos) {
    // The name as written is the usual case, and one lstat finds it without
    // reading what may be a very big directory.
    std::string as_written = cp850_to_utf8(dos);
    struct stat st {};
    if (lstat(host_join(dir, as_written).c_str(), &st) == 0) return as_written;
    // The same name in another case: the one spelt exactly so, else the first
    // in name order. A name that holds a wildcard is no pattern here.
    if (dos.find_first_of("*?") != std::string_view::npos) return as_written;
    std::optional<std::string> best_host;
    std::string best_dos;
    bool exact = false;
    visit_host(dir, Matcher(dos),
               [&](int, const HostListing& l, const HostListing::Entry& e, const char* name) {
                   if (exact || !equal_nocase(name, dos)) return;
                   if (name == dos) {
                       exact = true;
                       best_host = std::string(l.host(e));
                   } else if (!best_host || name_order(name, best_dos)) {
                       best_host = std::string(l.host(e));
                       best_dos = name;
                   }
               });
    return best_host ? *best_host : as_written;
}

bool valid_dos_name(std::string_view name) {
    // A table, as every name of a big directory is looked at.
    static const std::array<bool, 256> refused = [] {
        std::array<bool, 256> t{};
        for (std::size_t c = 0; c <= ' '; ++c) t[c] = true;
        t[127] = true;
        for (char c : std::string_view("\"*+,/:;<=>?[\\]|"))
            t[static_cast<unsigned char>(c)] = true;
        return t;
    }();
    if (name.empty() || name.size() > 255 || name[0] == '.') return false;
    for (char ch : name) {
        if (refused[static_cast<unsigned char>(ch)]) return false;
    }
    return true;
}

std::optional<std::string> dos_name(std::string_view host_name) {
    // Plain ASCII, the usual case, is spelt the same in code page 850: the
    // many names of a big directory cost no conversion.
    if (is_ascii(host_name)) {
        if (!valid_dos_name(host_name)) return std::nullopt;
        return std::string(host_name);
    }
    auto name = utf8_to_cp850(host_name);
    if (!name || !valid_dos_name(*name)) return std::nullopt;
    return name;
}

namespace {

// Whether what is left of a pattern matches at the end of a name: wildcards
// only, which take nothing there, and at most one dot, which takes the end
// of a name that has none ("DOOM.*" and "*." match "DOOM").
bool matches_at_end(std::string_view rest, bool dotless) {
    if (rest.find_first_not_of("*?.") != std::string_view::npos) return false;
    const auto dots = std::count(rest.begin(), rest.end(), '.');
    return dots == 0 || (dots == 1 && dotless);
}

// Where pattern character `pc` (not '*') leaves a match that has reached
// name[j]: '?' takes one character other than the dot, or none before a dot
// ("DOOM?.EXE" matches "DOOM.EXE"); a dot takes a dot; any other character
// itself, ignoring case. npos: no match from here, or the name has ended
// (matches_at_end says what matches there).
std::size_t step(char pc, std::string_view name, std::size_t j) {
    if (j == name.size()) return std::string_view::npos;
    const char c = name[j];
    if (pc == '?') return c == '.' ? j : j + 1;
    if (pc == '.') return c == '.' ? j + 1 : std::string_view::npos;
    const Upper& up = upper();
    const bool same = up[static_cast<unsigned char>(pc)] == up[static_cast<unsigned char>(c)];
    return same ? j + 1 : std::string_view::npos;
}

}  // namespace

// Left to right: '*' takes any run of characters, first none; when the rest
// fails, the last '*' passed takes one character more and the rest is tried
// again from there. Every other character's step is settled by where it
// stands, and what lies between two stars never ends earlier for starting
// later, so its first place is as good as any: only the last '*' is ever
// worth taking back.
bool matches(std::string_view pattern, std::string_view name) {
    constexpr std::size_t none = std::string_view::npos;
    const bool dotless = name.find('.') == none;
    std::size_t i = 0, j = 0;
    std::size_t star = none, star_end = 0;  // the last '*' passed, and the end of what it takes
    for (;;) {
        if (i < pattern.size() && pattern[i] == '*') {
            star = i++;
            star_end = j;
            continue;
        }
        if (j == name.size() && matches_at_end(pattern.substr(i), dotless)) return true;
        const std::size_t next = i < pattern.size() ? step(pattern[i], name, j) : none;
        if (next != none) {
            ++i;
            j = next;
            continue;
        }
        if (star == none || star_end == name.size()) return false;
        i = star + 1;
        j = ++star_end;
    }
}

}  // namespace dos
