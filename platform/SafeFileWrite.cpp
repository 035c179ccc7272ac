#include "platform/SafeFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <random>

namespace platform {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit for a path

// Owns one descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The folder part of `path` ("." when there is none) and its last name.
std::pair<std::string, std::string> splitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

Descriptor openFolder(int at, const std::string& folder) {
    return Descriptor(::openat(at, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Where the file will be: a folder and a name in it.
struct Target {
    Descriptor folder;
    std::string name;
    std::optional<struct stat> existing;  // nothing when the name is free
};

// Looks at `name` in `target.folder` without following a link and without
// opening it for reading or writing. False when it cannot be looked at.
bool lookAt(Target& target, struct stat& found, bool& isFree) {
    isFree = false;
    Descriptor path(::openat(target.folder.get(), target.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!path.valid()) {
        isFree = errno == ENOENT;
        return isFree;
    }
    return ::fstat(path.get(), &found) == 0;
}

// The link's text, read relative to its folder.
std::optional<std::string> linkText(const Target& target) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(target.folder.get(), target.name.c_str(), text.data(), text.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// Moves `target` to where its link points (relative to the link's folder).
bool followLink(Target& target) {
    const std::optional<std::string> text = linkText(target);
    if (!text || text->empty())
        return false;
    auto [folder, name] = splitPath(*text);
    Descriptor next = openFolder(text->front() == '/' ? AT_FDCWD : target.folder.get(), folder);
    if (!next.valid() || name.empty())
        return false;
    target.folder = std::move(next);
    target.name = std::move(name);
    return true;
}

// The target's folder and name, links at the name followed or refused, and
// what is there now: only a regular file or nothing is accepted.
std::optional<Target> findTarget(const std::string& path, TargetLinks links) {
    auto [folder, name] = splitPath(path);
    Target target{openFolder(AT_FDCWD, folder), std::move(name), std::nullopt};
    if (!target.folder.valid() || target.name.empty() || target.name == "." || target.name == "..")
        return std::nullopt;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat found {};
        bool isFree = false;
        if (!lookAt(target, found, isFree))
            return std::nullopt;
        if (isFree)
            return target;
        if (S_ISREG(found.st_mode)) {
            target.existing = found;
            return target;
        }
        if (!S_ISLNK(found.st_mode) || links == TargetLinks::Refuse || !followLink(target))
            return std::nullopt;
    }
    return std::nullopt;
}

// An existing file is replaced only where we could have written into it: it is
// opened for writing (without blocking, not truncated) and must still be the
// regular file looked at.
bool mayReplace(const Target& target) {
    if (!target.existing)
        return true;
    Descriptor file(
        ::openat(target.folder.get(), target.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    return file.valid() && ::fstat(file.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
           opened.st_dev == target.existing->st_dev && opened.st_ino == target.existing->st_ino;
}

// A new file with a free name in the target's folder, readable by us alone
// until it is complete. The name is short, so a target name of the longest
// length still leaves room for it.
std::optional<std::string> createNewFile(const Target& target, Descriptor& file) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".pelnaro-";
        for (std::uint64_t value = random(), i = 0; i < 10; ++i, value /= 36)
            name += kDigits[value % 36];
        file.reset(::openat(target.folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR));
        if (file.valid())
            return name;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The mode a new file gets from the process's file mode mask, as any file
// created by opening it would.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// The old file's owner (where we may set it) and permission bits, else the
// mode of a newly created file.
bool takeOverMode(int fd, const Target& target) {
    if (!target.existing)
        return ::fchmod(fd, newFileMode()) == 0;
    if (::fchown(fd, target.existing->st_uid, target.existing->st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), target.existing->st_gid);  // keep at least the group if we may
    return ::fchmod(fd, target.existing->st_mode & 0777) == 0;
}

}  // namespace

SafeWriteResult replaceFile(const std::string& path, std::string_view text, TargetLinks links) {
    return replaceFileWith(path, [text](const PieceWriter& write) { return write(text); }, links);
}

SafeWriteResult replaceFileWith(const std::string& path, const std::function<bool(const PieceWriter&)>& produce,
                                TargetLinks links) {
    ignoreFileSizeSignal();
    if (path.empty() || path.find('\0') != std::string::npos)
        return SafeWriteResult::CannotCreate;
    std::optional<Target> target = findTarget(path, links);
    if (!target || !mayReplace(*target))
        return SafeWriteResult::CannotCreate;
    Descriptor file;
    const std::optional<std::string> newName = createNewFile(*target, file);
    if (!newName)
        return SafeWriteResult::CannotCreate;
    const int folder = target->folder.get();
    const int fd = file.get();
    const bool complete = produce([fd](std::string_view piece) { return writeAll(fd, piece); }) &&
                          takeOverMode(file.get(), *target) &&
                          ::fsync(file.get()) == 0 && ::close(file.release()) == 0;
    if (!complete || ::renameat(folder, newName->c_str(), folder, target->name.c_str()) != 0) {
        ::unlinkat(folder, newName->c_str(), 0);
        return complete ? SafeWriteResult::CannotCreate : SafeWriteResult::WriteFailed;
    }
    // The new name in the folder reaches the disk too; the file is in place
    // already, so a failure here changes nothing for the caller.
    Descriptor synced(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (synced.valid())
        (void)::fsync(synced.get());
    return SafeWriteResult::Written;
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
