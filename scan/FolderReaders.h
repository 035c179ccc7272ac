#pragma once
// The threads that read a folder tree ahead of its walk: each lists folders
// and asks every file's status on a descriptor table of its own, depth
// first through its share of the tree, and an idle thread takes the upper
// half of the subfolders another has yet to read. What they read is held in
// readouts (scan/FolderReadout.h) for the walk to tell in its own order.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/FolderListing.h"
#include "scan/FolderReadout.h"
#include "scan/WalkOptions.h"
#include "scan/WalkRequest.h"

class FolderReaders {
public:
    // Starts `threads` readers on the tree at `root` (open, and kept open by
    // the caller until the readers are stopped), read into `first`.
    // `request` says what is left out and how files count; `cluster` is the
    // volume's allocation unit.
    FolderReaders(int threads, platform::FolderHandle root, FolderReadout& first, const WalkRequest& request,
                  std::uint64_t cluster);
    // Stops them.
    ~FolderReaders();
    FolderReaders(const FolderReaders&) = delete;
    FolderReaders& operator=(const FolderReaders&) = delete;

    // Returns once `folder` is read.
    void waitUntilRead(const FolderReadout& folder);
    // The walk has told and freed `folder`, read with `entries` entries.
    void told(std::size_t entries) { readAhead_.fetch_sub(entries + 1); }
    // No folder is read any more; returns once every reader has finished the
    // folder it was reading and let go of every readout.
    void stop();

private:
    // A folder whose subfolders a reader goes through: [next, end) are yet
    // to be read. Another reader may take the upper part by lowering `end`.
    struct Level {
        FolderReadout* folder = nullptr;
        platform::FolderHandle handle;  // closed when descriptors run short; opened again by path
        std::vector<FolderReadout*> subfolders;
        std::size_t next = 0;
        std::size_t end = 0;
        bool nearTheWalk = false;  // taken from the reader the walk follows: held back later
    };
    // One entry of a listing, before and after its status is asked.
    struct Listed {
        std::uint32_t nameStart = 0;  // in the listing's names
        std::uint16_t nameLength = 0;
        platform::ListedKind kind = platform::ListedKind::Other;
        platform::FolderEntry entry;
    };
    // A long listing whose statuses several readers ask, part by part.
    struct StatusShare {
        FolderReadout& folder;  // being read: not freed meanwhile
        const std::string& names;
        std::vector<Listed>& listed;
        std::size_t parts = 0;
        std::atomic<std::size_t> nextPart{0};
        std::atomic<std::size_t> partsDone{0};
        std::atomic<int> helpers{0};  // readers that may still touch it
    };
    struct Reader {
        int index = 0;
        std::mutex lock;  // over `levels`' ranges, taken by its thread and by one that takes work
        std::vector<Level> levels;
        std::size_t openHandles = 0;
        std::size_t handleBudget = 0;  // open handles it keeps at most
        platform::ListingBuffer buffer;
        std::vector<Listed> listed;  // of the folder it lists
        std::thread thread;
    };

    void run(Reader& self, FolderReadout* first);
    bool readNext(Reader& self);
    bool takeWork(Reader& self);
    bool waitForWork();
    void readFolder(Reader& self, FolderReadout& folder, platform::FolderHandle handle, bool nearTheWalk);
    void listEntries(Reader& self, FolderReadout& folder, platform::FolderHandle handle,
                     std::vector<FolderReadout*>& subfolders);
    void askStatuses(StatusShare& share, platform::FolderHandle handle, std::size_t from, std::size_t to);
    void askStatusesShared(StatusShare& share, platform::FolderHandle handle);
    void askStatusParts(StatusShare& share, platform::FolderHandle handle);
    bool helpWithStatuses(Reader& self);
    void addEntry(FolderReadout& folder, const Listed& listed, std::vector<FolderReadout*>& subfolders);
    platform::FolderHandle openChild(Reader& self, Level& level, FolderReadout& child);
    platform::FolderHandle openByPath(Reader& self, const FolderReadout& folder);
    void makeRoom(Reader& self);
    int holderOf(const FolderReadout& folder);
    enum class Ahead { Free, FarWhileTheWalkWaits, HeldBack };
    Ahead aheadOf(const Reader& self, bool nearTheWalk) const;
    bool helpTheFollowedReader(Reader& self);
    bool takeFrom(Reader& self, Reader& victim, bool nearTheWalk);
    void markRead(FolderReadout& folder);
    void closeLevels(Reader& self);

    platform::FolderHandle root_;
    WalkRequest request_;
    std::uint64_t cluster_ = 1;
    std::uint64_t scannedDevice_ = 0;
    std::size_t handlesPerReader_ = 0;  // with a table of its own
    std::vector<std::unique_ptr<Reader>> readers_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint32_t> readCount_{0};  // moves on at every folder read; the walk waits on it
    static constexpr int kNoReader = -2;
    std::atomic<bool> walkWaits_{false};
    std::atomic<int> favoured_{kNoReader};   // whose folder the walk waited for last
    std::atomic<std::size_t> readAhead_{0};  // folders and entries read and not yet told
    std::mutex sharesLock_;
    std::vector<StatusShare*> shares_;  // listings with statuses left to ask
    std::mutex idleLock_;
    std::condition_variable idleWake_;
    std::size_t idleReaders_ = 0;
    std::atomic<std::size_t> idleHint_{0};
    std::atomic<bool> outOfMemory_{false};
    bool go_ = false;        // every reader that could be started is
    bool finished_ = false;  // every reader idle with nothing left to take
    bool stopped_ = false;
};
