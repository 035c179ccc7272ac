#include "platform/SafeFileWrite.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>
#include <system_error>

#include "platform/SharedFolderRule.h"

namespace platform {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit for a path

std::atomic<bool> namedOnly{false};

// Named new files only: asked for by the tests, or for the whole process by
// PELNARO_NAMED_NEW_FILE=1 in the environment.
bool useNamedOnly() {
    static const bool fromEnvironment = [] {
        const char* value = std::getenv("PELNARO_NAMED_NEW_FILE");
        return value && std::strcmp(value, "1") == 0;
    }();
    return namedOnly || fromEnvironment;
}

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

// Why a step failed: the errno of its call, or a fixed text.
struct Failure {
    int error = 0;
    const char* fixed = nullptr;
};

Failure lastError() {
    return Failure{errno != 0 ? errno : EIO, nullptr};
}

SafeWriteResult resultOf(WriteOutcome outcome, const Failure& why) {
    return SafeWriteResult{outcome, why.error, why.fixed};
}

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

// Moves `target` to where its link points (relative to the link's folder).
bool followLink(Target& target, Failure& why) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(target.folder.get(), target.name.c_str(), text.data(), text.size());
        if (length < 0) {
            why = lastError();
            return false;
        }
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            break;
        }
        text.resize(text.size() * 2);
    }
    if (text.empty()) {
        why = Failure{ENOENT};
        return false;
    }
    auto [folder, name] = splitPath(text);
    Descriptor next = openFolder(text.front() == '/' ? AT_FDCWD : target.folder.get(), folder);
    if (!next.valid()) {
        why = lastError();
        return false;
    }
    if (name.empty() || name == "." || name == "..") {  // the link points to a folder
        why = Failure{EISDIR};
        return false;
    }
    target.folder = std::move(next);
    target.name = std::move(name);
    return true;
}

// Whether the entry `found` at the target's name may be followed or replaced
// by us: in a shared folder (as /tmp) only our own or the folder owner's.
bool trustedAtName(const Target& target, const struct stat& found, Failure& why) {
    struct stat folder {};
    if (::fstat(target.folder.get(), &folder) != 0) {
        why = lastError();
        return false;
    }
    if (sharedFolderTrusts(folder.st_mode, folder.st_uid, found.st_uid, ::geteuid()))
        return true;
    why = Failure{EACCES, kOtherUsersName};
    return false;
}

// What is at the target's name now, a link there followed or refused: only a
// regular file or nothing is accepted. The name is looked at without following
// a link and without opening it for reading or writing.
bool lookAtName(Target& target, TargetLinks links, Failure& why) {
    if (target.name.empty() || target.name == "." || target.name == "..") {
        why = Failure{EISDIR};
        return false;
    }
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        Descriptor at(::openat(target.folder.get(), target.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!at.valid()) {
            if (errno == ENOENT)
                return true;  // a free name
            why = lastError();
            return false;
        }
        struct stat found {};
        if (::fstat(at.get(), &found) != 0) {
            why = lastError();
            return false;
        }
        if (S_ISREG(found.st_mode)) {
            target.existing = found;
            return trustedAtName(target, found, why);
        }
        if (S_ISDIR(found.st_mode)) {
            why = Failure{EISDIR};
            return false;
        }
        if (!S_ISLNK(found.st_mode)) {  // FIFO, device, socket
            why = Failure{0, kNotRegularFile};
            return false;
        }
        if (links == TargetLinks::Refuse) {
            why = Failure{0, kLinkNotFollowed};
            return false;
        }
        if (!trustedAtName(target, found, why) || !followLink(target, why))
            return false;
    }
    why = Failure{ELOOP};
    return false;
}

// The target's folder and name from a whole path.
bool findTarget(const std::string& path, TargetLinks links, Target& target, Failure& why) {
    if (path.empty()) {
        why = Failure{ENOENT};
        return false;
    }
    if (path.find('\0') != std::string::npos) {
        why = Failure{EINVAL};
        return false;
    }
    auto [folder, name] = splitPath(path);
    target.folder = openFolder(AT_FDCWD, folder);
    if (!target.folder.valid()) {
        why = lastError();
        return false;
    }
    target.name = std::move(name);
    return lookAtName(target, links, why);
}

// The folder at `folderPath`, opened once, when it is still the folder
// `expected`; the target is `name` in it.
bool findTargetIn(std::string_view folderPath, const NotedFolder& expected, const std::string& name, TargetLinks links,
                  Target& target, Failure& why) {
    if (!expected.found) {
        why = Failure{expected.error != 0 ? expected.error : ENOENT};
        return false;
    }
    if (folderPath.empty() || folderPath.find('\0') != std::string_view::npos || name.find('\0') != std::string::npos ||
        name.find('/') != std::string::npos) {
        why = Failure{EINVAL};
        return false;
    }
    target.folder = openFolder(AT_FDCWD, std::string(folderPath));
    struct stat now {};
    if (!target.folder.valid() || ::fstat(target.folder.get(), &now) != 0) {
        why = lastError();  // gone, or moved away with nothing in its place
        return false;
    }
    if (now.st_dev != expected.device || now.st_ino != expected.inode) {
        why = Failure{0, kNotTheSameFolder};
        return false;
    }
    target.name = name;
    return lookAtName(target, links, why);
}

// An existing file is replaced only where we could have written into it: it is
// opened for writing (without blocking, not truncated) and must still be the
// regular file looked at.
bool mayReplace(const Target& target, Failure& why) {
    if (!target.existing)
        return true;
    Descriptor file(
        ::openat(target.folder.get(), target.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file.valid() || ::fstat(file.get(), &opened) != 0) {
        why = lastError();
        return false;
    }
    if (!S_ISREG(opened.st_mode)) {
        why = Failure{0, kNotRegularFile};
        return false;
    }
    if (opened.st_dev != target.existing->st_dev || opened.st_ino != target.existing->st_ino) {
        why = Failure{0, kChangedMeanwhile};
        return false;
    }
    return true;
}

// ---- A named new file and the signals that would leave it behind ----------

// Hang-up, Ctrl+C, quit and termination: a named new file must not outlive
// them; nor an abort (a failed check in a library, std::terminate).
constexpr int kGuardedSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT};
constexpr int kGuardedCount = static_cast<int>(std::size(kGuardedSignals));

// What the handler needs, in plain static storage it may read: the folder's
// descriptor (-1 when no named file exists) and the name. One write at a time
// is guarded.
volatile std::sig_atomic_t guardedFolder = -1;
char guardedName[32];
struct sigaction previousActions[kGuardedCount];
bool guardInstalled[kGuardedCount];

// The named file goes first; then the signal takes its course: the default
// action ends the process, a handler someone installed runs (the command
// line's notes a stop request, which the write then meets and reports), an
// ignored signal changes nothing more.
extern "C" void guardNamedFile(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const int folder = guardedFolder;
    guardedFolder = -1;
    if (folder >= 0)
        ::unlinkat(folder, guardedName, 0);
    int index = 0;
    while (index < kGuardedCount - 1 && kGuardedSignals[index] != signal)
        ++index;
    const struct sigaction& previous = previousActions[index];
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler == SIG_DFL) {
        ::sigaction(signal, &previous, nullptr);
        ::raise(signal);  // pending until this handler returns, then the default action
    } else if (previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    }
    errno = savedErrno;
}

// Holds the guarded signals back in this thread while a named file comes or
// goes, so that the handler never sees it half recorded.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kGuardedSignals)
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &saved_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t saved_;
};

// Called with the signals held, right after the named file was made.
void guard(int folder, const std::string& name) {
    std::snprintf(guardedName, sizeof guardedName, "%s", name.c_str());
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guardedFolder = folder;
    struct sigaction action {};
    action.sa_sigaction = guardNamedFile;
    action.sa_flags = SA_SIGINFO;  // no SA_RESTART, as the command line's own handler
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kGuardedCount; ++i) {
        guardInstalled[i] = false;
        if (::sigaction(kGuardedSignals[i], nullptr, &previousActions[i]) != 0)
            continue;
        // An ignored signal (nohup) stays ignored: it cannot end the write.
        if ((previousActions[i].sa_flags & SA_SIGINFO) == 0 && previousActions[i].sa_handler == SIG_IGN)
            continue;
        guardInstalled[i] = ::sigaction(kGuardedSignals[i], &action, nullptr) == 0;
    }
}

// Called with the signals held, once the named file is renamed or removed.
void unguard() {
    guardedFolder = -1;
    for (int i = 0; i < kGuardedCount; ++i)
        if (guardInstalled[i])
            ::sigaction(kGuardedSignals[i], &previousActions[i], nullptr);
}

std::string randomName() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".pelnaro-";
    for (std::uint64_t value = random(), i = 0; i < 10; ++i, value /= 36)
        name += kDigits[value % 36];
    return name;
}

// ---- The new file -----------------------------------------------------------

// The new file in the target's folder, readable by us alone until complete:
// unnamed where the file system allows it, else under a free hidden name
// (short, so a target name of the longest length still leaves room for it).
class NewFile {
public:
    explicit NewFile(const Target& target) : folder_(target.folder.get()) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() { discard(); }

    bool create(Failure& why) {
        if (!useNamedOnly() && createUnnamed())
            return true;
        const SignalsHeld held;  // until the name is guarded
        const bool created = underFreeName(why, [&](const std::string& name) {
            file_.reset(::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 S_IRUSR | S_IWUSR));
            return file_.valid();
        });
        if (!created && why.error == ENOENT && folderStillThere())
            why = Failure{EOPNOTSUPP, kNoNewFiles};  // the folder is there; its file system refuses the name
        return created;
    }

    // Gives a new `.pelnaro-` name with `make`, which makes the file there and
    // fails with EEXIST when the name is taken; the name is then guarded.
    template <class Make>
    bool underFreeName(Failure& why, Make make) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = randomName();
            if (make(name)) {
                name_ = std::move(name);
                guard(folder_, name_);
                return true;
            }
            if (errno != EEXIST) {
                why = lastError();
                return false;
            }
        }
        why = Failure{EEXIST};
        return false;
    }

    int fd() const { return file_.get(); }

    // Which file it is; false with the reason when that cannot be told.
    bool identify(NewFileIdentity& identity, Failure& why) const {
        struct stat made {};
        if (::fstat(file_.get(), &made) != 0) {
            why = lastError();
            return false;
        }
        identity = NewFileIdentity{!unnamed_, static_cast<std::uint64_t>(made.st_dev),
                                   static_cast<std::uint64_t>(made.st_ino)};
        return true;
    }

    // Gives the complete file (on disk already) the target's name, unless a
    // stop is asked for first. A named file is closed before, an unnamed one
    // after it has a name.
    WriteOutcome putInPlace(const Target& target, const StopRequest& stop, Failure& why) {
        if (!unnamed_ && ::close(file_.release()) != 0) {
            why = lastError();
            return WriteOutcome::WriteFailed;
        }
        const SignalsHeld held;  // a stop from here on is one the file came too late for
        if (stop && stop())
            return WriteOutcome::Stopped;
        if (unnamed_) {
            // Nothing at the name: the file takes it at once. Something that
            // appeared meanwhile is replaced by rename, as an existing file is.
            if (!target.existing) {
                if (linkUnnamed(target.name) == 0)
                    return closeLinked(target.name, why);
                if (errno != EEXIST) {
                    why = lastError();
                    return WriteOutcome::CannotCreate;
                }
            }
            if (!linkUnderFreeName(why))
                return WriteOutcome::CannotCreate;
        }
        if (::renameat(folder_, name_.c_str(), folder_, target.name.c_str()) != 0) {
            why = lastError();
            return WriteOutcome::CannotCreate;
        }
        name_.clear();
        unguard();
        if (unnamed_ && ::close(file_.release()) != 0) {
            why = lastError();
            (void)::unlinkat(folder_, target.name.c_str(), 0);
            return WriteOutcome::WriteFailed;
        }
        return WriteOutcome::Written;
    }

    // Removes the new file: an unnamed one by closing it, a named one by its name.
    void discard() {
        file_.reset();
        if (!name_.empty()) {
            const SignalsHeld held;
            (void)::unlinkat(folder_, name_.c_str(), 0);
            name_.clear();
            unguard();
        }
    }

private:
    // A folder removed meanwhile has no links left; ENOENT is its true answer.
    bool folderStillThere() const {
        struct stat folder {};
        return ::fstat(folder_, &folder) == 0 && folder.st_nlink > 0;
    }

    bool createUnnamed() {
        file_.reset(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
        if (!file_.valid())
            return false;  // EOPNOTSUPP, EISDIR (an older kernel), EINVAL, ...: a named file then
        // Linking it needs either a privilege or /proc; without /proc the
        // file could never get its name.
        struct stat reachable {};
        if (::stat(procPath().c_str(), &reachable) != 0) {
            file_.reset();
            return false;
        }
        unnamed_ = true;
        return true;
    }

    std::string procPath() const { return "/proc/self/fd/" + std::to_string(file_.get()); }

    // 0, or -1 with errno set.
    int linkUnnamed(const std::string& name) const {
        if (::linkat(file_.get(), "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno == EEXIST)
            return -1;
        // AT_EMPTY_PATH needs CAP_DAC_READ_SEARCH; the descriptor's /proc link does not.
        return ::linkat(AT_FDCWD, procPath().c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW);
    }

    // Called with the signals held.
    bool linkUnderFreeName(Failure& why) {
        return underFreeName(why, [&](const std::string& name) { return linkUnnamed(name) == 0; });
    }

    WriteOutcome closeLinked(const std::string& name, Failure& why) {
        if (::close(file_.release()) != 0) {
            why = lastError();
            (void)::unlinkat(folder_, name.c_str(), 0);
            return WriteOutcome::WriteFailed;
        }
        return WriteOutcome::Written;
    }

    int folder_;
    Descriptor file_;
    bool unnamed_ = false;
    std::string name_;  // the named file's name while it exists
};

// 0, or the errno of the write that failed. `stop` is asked when a write was interrupted.
int writeAll(int fd, std::string_view text, const StopRequest& stop, bool& stopped) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                if (stop && stop()) {
                    stopped = true;
                    return EINTR;
                }
                continue;
            }
            return errno;
        }
        if (written == 0)
            return EIO;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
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

// Writes the found target: the new file is made, filled, put in place.
SafeWriteResult writeTarget(const Target& target, const ProduceKnowingNewFile& produce, const StopRequest& stop) {
    Failure why;
    if (!mayReplace(target, why))
        return resultOf(WriteOutcome::CannotCreate, why);
    NewFile file(target);
    NewFileIdentity identity;
    if (!file.create(why) || !file.identify(identity, why))
        return resultOf(WriteOutcome::CannotCreate, why);
    const int fd = file.fd();
    bool stopped = false;
    int writeError = 0;
    const bool produced = produce(
        [&](std::string_view piece) {
            if (stop && stop()) {
                stopped = true;
                return false;
            }
            writeError = writeAll(fd, piece, stop, stopped);
            return writeError == 0;
        },
        identity);
    if (stopped)
        return resultOf(WriteOutcome::Stopped, {});
    if (!produced)
        return resultOf(WriteOutcome::WriteFailed, writeError != 0 ? Failure{writeError} : Failure{0, kGivenUp});
    if (!takeOverMode(fd, target) || ::fsync(fd) != 0)
        return resultOf(WriteOutcome::WriteFailed, lastError());
    const WriteOutcome placed = file.putInPlace(target, stop, why);
    if (placed != WriteOutcome::Written)
        return resultOf(placed, why);
    // The new name in the folder reaches the disk too; the file is in place
    // already, so a failure here changes nothing for the caller.
    Descriptor synced(::openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (synced.valid())
        (void)::fsync(synced.get());
    return SafeWriteResult{};
}

// A producer that need not know which file the new one is.
ProduceKnowingNewFile ignoringNewFile(const std::function<bool(const PieceWriter&)>& produce) {
    return [&produce](const PieceWriter& write, const NewFileIdentity&) { return produce(write); };
}

}  // namespace

std::string SafeWriteResult::reason() const {
    if (error != 0 && fixedReason)
        return std::string(fixedReason) + " (" + std::generic_category().message(error) + ")";
    if (error != 0)
        return std::generic_category().message(error);  // strerror: in the user's language
    if (fixedReason)
        return fixedReason;
    if (outcome == WriteOutcome::Stopped)
        return std::generic_category().message(EINTR);
    return {};
}

SafeWriteResult replaceFile(const std::string& path, std::string_view text, TargetLinks links) {
    return replaceFileWith(
        path, [text](const PieceWriter& write) { return write(text); }, links);
}

SafeWriteResult replaceFileWith(const std::string& path, const std::function<bool(const PieceWriter&)>& produce,
                                TargetLinks links, const StopRequest& stop) {
    return replaceFileKnowingNewFile(path, ignoringNewFile(produce), links, stop);
}

SafeWriteResult replaceFileKnowingNewFile(const std::string& path, const ProduceKnowingNewFile& produce,
                                          TargetLinks links, const StopRequest& stop) {
    ignoreFileSizeSignal();
    Target target;
    Failure why;
    if (!findTarget(path, links, target, why))
        return resultOf(WriteOutcome::CannotCreate, why);
    return writeTarget(target, produce, stop);
}

SafeWriteResult replaceFileInFolder(std::string_view folderPath, const NotedFolder& folder, const std::string& name,
                                    const std::function<bool(const PieceWriter&)>& produce, TargetLinks links,
                                    const StopRequest& stop) {
    ignoreFileSizeSignal();
    Target target;
    Failure why;
    if (!findTargetIn(folderPath, folder, name, links, target, why))
        return resultOf(WriteOutcome::CannotCreate, why);
    return writeTarget(target, ignoringNewFile(produce), stop);
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

void useNamedNewFiles(bool named) {
    namedOnly = named;
}

}  // namespace platform
