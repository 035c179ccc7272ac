#include "platform/testkit/FloorWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// How it shares the work:
// - Each thread walks depth first with a stack of open folders; each frame
//   keeps the names of the folder's subfolders still to visit.
// - An idle thread takes the upper half of the remaining subfolders of the
//   shallowest frame of a busy thread, opens their parent by path in its own
//   descriptor table and walks them as its own stack's bottom frame.
// - A folder with many files is listed once into one buffer; its stats are
//   then claimed in chunks by its own thread and by idle ones.
// - Each thread unshares its descriptor table, so that the opens and closes
//   of many threads do not contend on one table's lock.

namespace platform {

namespace {

constexpr std::size_t kListBuffer = 64 * 1024;
constexpr std::size_t kShareFilesFrom = 2048;  // files in one folder before idle threads help
constexpr std::size_t kStatChunk = 256;
constexpr unsigned kStatMask = STATX_TYPE | STATX_SIZE | STATX_BLOCKS;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Opens a folder by path, also one longer than the kernel takes in one go:
// then one stretch of whole components after the other.
int openFolderPath(const std::string& path) {
    if (path.size() < PATH_MAX - 1)
        return open(path.c_str(), kFolderFlags);
    int at = open(path[0] == '/' ? "/" : ".", kFolderFlags);
    std::size_t from = path[0] == '/' ? 1 : 0;
    while (at >= 0 && from < path.size()) {
        std::size_t to = from + PATH_MAX / 2;
        if (to >= path.size())
            to = path.size();
        else
            to = path.rfind('/', to);
        if (to == std::string::npos || to <= from) {
            close(at);
            errno = ENAMETOOLONG;
            return -1;
        }
        const std::string stretch = path.substr(from, to - from);
        const int next = openat(at, stretch.c_str(), kFolderFlags);
        close(at);
        at = next;
        from = to + 1;
    }
    return at;
}

// One folder of the stack: its descriptor and the names of its subfolders;
// [next, end) are those still to visit, and a helper may lower `end`.
struct Frame {
    int fd = -1;
    std::string names;                  // each name followed by a '\0'
    std::vector<std::uint32_t> starts;  // where each name begins in `names`
    std::size_t next = 0, end = 0;
    std::size_t nameInParent = 0;  // index into the frame below; unused at the bottom
    std::string path;              // only at the bottom of the stack

    void clearNames() {
        names.clear();
        starts.clear();
        next = end = 0;
    }
    void addName(const char* name) {
        starts.push_back(static_cast<std::uint32_t>(names.size()));
        names.append(name);
        names.push_back('\0');
    }
    const char* name(std::size_t index) const { return names.c_str() + starts[index]; }
};

// The stats of one big folder, shared: chunks of `entries` claimed in turn.
struct StatJob {
    std::string path;
    const char* listing = nullptr;       // the folder's entries, as getdents64 gave them
    std::vector<std::uint32_t> entries;  // where each file's record begins in `listing`
    std::atomic<std::size_t> nextChunk{0};
    std::atomic<int> helpers{0};
    std::size_t chunks() const { return (entries.size() + kStatChunk - 1) / kStatChunk; }
};

class Walk;

class Worker {
public:
    Worker(Walk& walk, int index) : walk_(walk), index_(index), buffer_(new char[kListBuffer]) {}

    void run(const std::string* root);
    // Under the lock: takes the upper half of the remaining subfolders of this
    // worker's shallowest frame that has some into `into`, with their parent's path.
    bool giveHalf(Frame& into);

    std::mutex lock;
    FloorTotals totals;

private:
    void walkStack();
    bool findWork();
    bool takeFromOthers();
    void visit(int fd, std::size_t depth);
    void listFolder(int fd, Frame& frame, std::size_t depth);
    void listRestShared(int fd, Frame& frame, std::size_t depth);
    void countEntry(int dirFd, const char* name, unsigned char type, Frame& frame);
    void countFile(const struct statx& st);
    void statChunks(StatJob& job, int fd);
    std::string pathOf(std::size_t depth, const Frame& listed) const;
    Frame& frameAt(std::size_t depth);

    Walk& walk_;
    int index_;
    std::unique_ptr<char[]> buffer_;
    std::vector<char> bigListing_;
    std::vector<std::unique_ptr<Frame>> frames_;  // owned here, the first `depth_ + 1` in use
    std::atomic<long> depth_{-1};
};

class Walk {
public:
    explicit Walk(const FloorRequest& request) : request(request) {}

    FloorRequest request;
    std::vector<std::unique_ptr<Worker>> workers;
    std::atomic<int> busy{0};  // workers with frames; a taker is counted before its giver lets go
    std::mutex jobsLock;
    std::vector<StatJob*> jobs;
};

Frame& Worker::frameAt(std::size_t depth) {
    if (depth >= frames_.size()) {
        // Growing the stack moves no frame, but a giver reads the vector.
        const std::lock_guard<std::mutex> held(lock);
        frames_.push_back(std::make_unique<Frame>());
    }
    return *frames_[depth];
}

std::string Worker::pathOf(std::size_t depth, const Frame& listed) const {
    std::string path = frames_[0]->path;
    for (std::size_t level = 1; level <= depth; ++level) {
        path += '/';
        path += frames_[level - 1]->name(frames_[level]->nameInParent);
    }
    if (&listed != frames_[0].get()) {
        path += '/';
        path += frames_[depth]->name(listed.nameInParent);
    }
    return path;
}

bool Worker::giveHalf(Frame& into) {
    const long top = depth_.load(std::memory_order_relaxed);
    for (long level = 0; level <= top; ++level) {
        Frame& frame = *frames_[static_cast<std::size_t>(level)];
        // The frame being worked keeps at least one: a chain of single
        // subfolders would otherwise go from thread to thread, each opening
        // a longer path.
        const std::size_t left = frame.end - frame.next;
        const std::size_t given = level < top ? (left + 1) / 2 : left / 2;
        if (given == 0)
            continue;
        const std::size_t from = frame.end - given;
        into.clearNames();
        for (std::size_t i = from; i < frame.end; ++i)
            into.addName(frame.name(i));
        into.end = into.starts.size();
        frame.end = from;
        into.path = frames_[0]->path;
        for (long up = 1; up <= level; ++up) {
            into.path += '/';
            into.path +=
                frames_[static_cast<std::size_t>(up - 1)]->name(frames_[static_cast<std::size_t>(up)]->nameInParent);
        }
        return true;
    }
    return false;
}

void Worker::countFile(const struct statx& st) {
    ++totals.files;
    totals.bytes += st.stx_size;
    totals.blocks += st.stx_blocks * 512;
    const std::uint64_t cluster = walk_.request.cluster;
    totals.alloc += (st.stx_size + cluster - 1) / cluster * cluster;
}

void Worker::countEntry(int dirFd, const char* name, unsigned char type, Frame& frame) {
    if (type == DT_DIR) {
        frame.addName(name);
        return;
    }
    struct statx st;
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatMask, &st) != 0) {
        ++totals.failures;
        return;
    }
    if (type == DT_UNKNOWN && S_ISDIR(st.stx_mode))
        frame.addName(name);
    else
        countFile(st);
}

void Worker::statChunks(StatJob& job, int fd) {
    for (;;) {
        const std::size_t chunk = job.nextChunk.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= job.chunks())
            return;
        const std::size_t to = std::min(job.entries.size(), (chunk + 1) * kStatChunk);
        for (std::size_t i = chunk * kStatChunk; i < to; ++i) {
            const auto* record = reinterpret_cast<const struct dirent64*>(job.listing + job.entries[i]);
            struct statx st;
            if (statx(fd, record->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatMask, &st) == 0)
                countFile(st);
            else
                ++totals.failures;
        }
    }
}

// The rest of a big folder's listing into one buffer, then its stats shared.
void Worker::listRestShared(int fd, Frame& frame, std::size_t depth) {
    bigListing_.clear();
    for (;;) {
        const std::size_t at = bigListing_.size();
        bigListing_.resize(at + kListBuffer);
        const ssize_t got = getdents64(fd, bigListing_.data() + at, kListBuffer);
        if (got <= 0) {
            bigListing_.resize(at);
            if (got < 0)
                ++totals.failures;
            break;
        }
        bigListing_.resize(at + static_cast<std::size_t>(got));
    }
    StatJob job;
    job.listing = bigListing_.data();
    for (std::size_t at = 0; at < bigListing_.size();) {
        const auto* record = reinterpret_cast<const struct dirent64*>(bigListing_.data() + at);
        const std::size_t here = at;
        at += record->d_reclen;
        if (isDotOrDotDot(record->d_name))
            continue;
        if (record->d_type == DT_DIR || record->d_type == DT_UNKNOWN)
            countEntry(fd, record->d_name, record->d_type, frame);
        else
            job.entries.push_back(static_cast<std::uint32_t>(here));
    }
    if (job.chunks() > 1) {
        job.path = pathOf(depth, frame);
        const std::lock_guard<std::mutex> held(walk_.jobsLock);
        walk_.jobs.push_back(&job);
    }
    statChunks(job, fd);
    if (job.path.empty())
        return;
    {
        const std::lock_guard<std::mutex> held(walk_.jobsLock);
        std::erase(walk_.jobs, &job);
    }
    while (job.helpers.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();
}

void Worker::listFolder(int fd, Frame& frame, std::size_t depth) {
    frame.clearNames();
    std::size_t files = 0;
    for (;;) {
        const ssize_t got = getdents64(fd, buffer_.get(), kListBuffer);
        if (got <= 0) {
            if (got < 0)
                ++totals.failures;
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* record = reinterpret_cast<const struct dirent64*>(buffer_.get() + at);
            at += record->d_reclen;
            if (isDotOrDotDot(record->d_name))
                continue;
            files += record->d_type != DT_DIR;
            countEntry(fd, record->d_name, record->d_type, frame);
        }
        if (files >= kShareFilesFrom && walk_.workers.size() > 1) {
            listRestShared(fd, frame, depth);
            break;
        }
    }
    frame.end = frame.starts.size();
}

// Counts the folder open on `fd` and lists it as the frame at `above`; the
// frame joins the stack when it has subfolders, else the folder is closed.
void Worker::visit(int fd, std::size_t above) {
    ++totals.folders;
    if (walk_.request.folderSizes) {
        struct statx st;
        if (statx(fd, "", AT_EMPTY_PATH, STATX_SIZE | STATX_BLOCKS, &st) == 0) {
            totals.folderBytes += st.stx_size;
            totals.folderBlocks += st.stx_blocks * 512;
        } else {
            ++totals.failures;
        }
    }
    Frame& frame = frameAt(above);
    listFolder(fd, frame, above == 0 ? 0 : above - 1);
    if (frame.end == 0) {
        close(fd);
        return;
    }
    frame.fd = fd;
    const std::lock_guard<std::mutex> held(lock);
    depth_.store(static_cast<long>(above), std::memory_order_relaxed);
}

void Worker::walkStack() {
    for (;;) {
        const long depth = depth_.load(std::memory_order_relaxed);
        if (depth < 0)
            return;
        Frame& top = *frames_[static_cast<std::size_t>(depth)];
        std::size_t child = 0;
        {
            const std::lock_guard<std::mutex> held(lock);
            if (top.next < top.end) {
                child = top.next++;
            } else {
                depth_.store(depth - 1, std::memory_order_relaxed);
                child = SIZE_MAX;
            }
        }
        if (child == SIZE_MAX) {
            close(top.fd);
            top.fd = -1;
            continue;
        }
        const int fd = openat(top.fd, top.name(child), kFolderFlags);
        if (fd < 0) {
            ++totals.folders;
            ++totals.failures;
            continue;
        }
        const auto above = static_cast<std::size_t>(depth) + 1;
        frameAt(above).nameInParent = child;
        visit(fd, above);
    }
}

bool Worker::takeFromOthers() {
    const std::size_t count = walk_.workers.size();
    for (std::size_t step = 1; step < count; ++step) {
        Worker& giver = *walk_.workers[(static_cast<std::size_t>(index_) + step) % count];
        if (giver.depth_.load(std::memory_order_relaxed) < 0)
            continue;
        Frame& bottom = frameAt(0);
        // A giver busy with its lock is passed over: waiting on it would
        // slow the giver down, and there are others to ask.
        {
            const std::unique_lock<std::mutex> held(giver.lock, std::try_to_lock);
            if (!held.owns_lock() || !giver.giveHalf(bottom))
                continue;
            walk_.busy.fetch_add(1, std::memory_order_acq_rel);
        }
        bottom.fd = openFolderPath(bottom.path);
        if (bottom.fd < 0) {
            totals.folders += static_cast<std::int64_t>(bottom.end);
            totals.failures += static_cast<std::int64_t>(bottom.end);
            walk_.busy.fetch_sub(1, std::memory_order_acq_rel);
            continue;
        }
        const std::lock_guard<std::mutex> held(lock);
        depth_.store(0, std::memory_order_relaxed);
        return true;
    }
    return false;
}

// Idle: helps with a big folder's stats or takes subfolders from a busy
// worker; false once every worker is idle.
bool Worker::findWork() {
    for (int tries = 0;; ++tries) {
        StatJob* job = nullptr;
        {
            const std::lock_guard<std::mutex> held(walk_.jobsLock);
            for (StatJob* open : walk_.jobs) {
                if (open->nextChunk.load(std::memory_order_relaxed) < open->chunks()) {
                    job = open;
                    job->helpers.fetch_add(1, std::memory_order_acq_rel);
                    break;
                }
            }
        }
        if (job) {
            const int fd = openFolderPath(job->path);
            if (fd >= 0) {
                statChunks(*job, fd);
                close(fd);
            }
            job->helpers.fetch_sub(1, std::memory_order_acq_rel);
            continue;
        }
        if (takeFromOthers())
            return true;
        if (walk_.busy.load(std::memory_order_acquire) == 0)
            return false;
        // Soon after work runs out there is often more to take; later, the
        // pauses grow, so that waiting threads leave the processors to the rest.
        if (tries < 64)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(tries < 512 ? 20 : 100));
    }
}

void Worker::run(const std::string* root) {
    if (unshare(CLONE_FILES) != 0)
        ++totals.sharedTables;
    if (root) {
        Frame& bottom = frameAt(0);
        bottom.path = *root;
        const int fd = open(root->c_str(), kFolderFlags);
        if (fd >= 0) {
            visit(fd, 0);
        } else {
            ++totals.folders;
            ++totals.failures;
        }
        walkStack();
        walk_.busy.fetch_sub(1, std::memory_order_acq_rel);
    }
    while (findWork()) {
        walkStack();
        walk_.busy.fetch_sub(1, std::memory_order_acq_rel);
    }
}

}  // namespace

FloorTotals floorWalk(const std::string& root, const FloorRequest& request) {
    Walk walk(request);
    if (walk.request.cluster == 0)
        walk.request.cluster = 1;
    const int count = request.threads > 0 ? request.threads : 1;
    for (int i = 0; i < count; ++i)
        walk.workers.push_back(std::make_unique<Worker>(walk, i));
    walk.busy.store(1);  // the first worker, with the root
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back(
            [&walk, &root, i] { walk.workers[static_cast<std::size_t>(i)]->run(i == 0 ? &root : nullptr); });
    for (std::thread& thread : threads)
        thread.join();
    FloorTotals sum;
    for (const auto& worker : walk.workers) {
        const FloorTotals& part = worker->totals;
        sum.folders += part.folders;
        sum.files += part.files;
        sum.bytes += part.bytes;
        sum.blocks += part.blocks;
        sum.alloc += part.alloc;
        sum.folderBytes += part.folderBytes;
        sum.folderBlocks += part.folderBlocks;
        sum.failures += part.failures;
        sum.sharedTables += part.sharedTables;
    }
    sum.threads = count;
    return sum;
}

}  // namespace platform
