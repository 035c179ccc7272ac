#include "scan/ImportTree.h"

#include "platform/PathJoin.h"
#include "scan/WalkListener.h"

namespace {

// A folder begins with its reading's tag.
constexpr char kBegins = 'D';
constexpr char kBeginsUnreadable = 'U';
constexpr char kBeginsOtherFileSystem = 'O';
constexpr char kBeginsKernelFileSystem = 'K';
constexpr char kFile = 'F';
constexpr char kEnds = 'E';

char beginTag(FolderReading reading) {
    switch (reading) {
        case FolderReading::Read:
            return kBegins;
        case FolderReading::Unreadable:
            return kBeginsUnreadable;
        case FolderReading::OtherFileSystem:
            return kBeginsOtherFileSystem;
        case FolderReading::KernelFileSystem:
            return kBeginsKernelFileSystem;
    }
    return kBegins;
}

FolderReading readingOfTag(char tag) {
    switch (tag) {
        case kBeginsUnreadable:
            return FolderReading::Unreadable;
        case kBeginsOtherFileSystem:
            return FolderReading::OtherFileSystem;
        case kBeginsKernelFileSystem:
            return FolderReading::KernelFileSystem;
        default:
            return FolderReading::Read;
    }
}

// Seven bits a byte, lowest first, with the high bit set on all but the last byte. 300 becomes
// 0xAC 0x02: its low seven bits, 0x2C, with 0x80 added, then 300 >> 7 = 2. Values below 128 take
// one byte.
void appendNumber(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// Undoes appendNumber() and leaves `at` just past the number, where the next field begins.
std::uint64_t readNumber(std::string_view in, std::size_t& at) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(in[at++]);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
    }
}

std::string_view readName(std::string_view in, std::size_t& at) {
    const std::uint64_t length = readNumber(in, at);
    const std::string_view name = in.substr(at, length);
    at += length;
    return name;
}

}  // namespace

void ImportTree::appendName(std::string_view name) {
    appendNumber(stream_, name.size());
    stream_.append(name);
}

void ImportTree::beginFolder(std::string_view name, FolderReading reading, std::uint64_t ownAlloc) {
    FolderRecord record;
    record.begin = stream_.size();
    record.parent = open_.empty() ? kNoFolder : open_.back();
    open_.push_back(static_cast<Folder>(folders_.size()));
    folders_.push_back(record);
    stream_ += beginTag(reading);
    appendName(name);
    appendNumber(stream_, ownAlloc);
}

void ImportTree::addFile(std::string_view name, std::uint64_t bytes, std::uint64_t alloc) {
    stream_ += kFile;
    appendName(name);
    appendNumber(stream_, bytes);
    appendNumber(stream_, alloc);
    ++files_;
}

void ImportTree::endFolder() {
    stream_ += kEnds;
    FolderRecord& record = folders_[open_.back()];
    record.end = stream_.size();
    // The next index to be given out. If folder 1 holds folder 2 and ends before folder 3 begins,
    // its afterSubtree is 3.
    record.afterSubtree = static_cast<Folder>(folders_.size());
    open_.pop_back();
}

void ImportTree::finishBuilding() {
    stream_.shrink_to_fit();
    folders_.shrink_to_fit();
    open_.shrink_to_fit();
}

std::string_view ImportTree::name(Folder folder) const {
    // One past the begin is the name's length, as a tag is a single byte. The name returned is a
    // view into stream_, so appending to the tree may invalidate it.
    std::size_t at = folders_[folder].begin + 1;
    return readName(stream_, at);
}

std::string ImportTree::path(Folder folder) const {
    std::vector<Folder> chain;
    // Collects the folders from the innermost up to the root; the names are then joined from the
    // back of the chain.
    for (Folder at = folder; at != kNoFolder; at = folders_[at].parent)
        chain.push_back(at);
    std::string whole(name(chain.back()));
    for (auto below = chain.rbegin() + 1; below != chain.rend(); ++below)
        platform::appendPathPart(whole, name(*below));
    return whole;
}

ImportTree::Folder ImportTree::child(Folder folder, std::string_view wanted) const {
    // The first subfolder, if there is one, has the index right after its parent's, and each
    // afterSubtree leads to the next sibling, so deeper folders are passed over unread. Without
    // subfolders, afterSubtree is already folder + 1 and the loop does not run.
    for (Folder at = folder + 1; at < folders_[folder].afterSubtree; at = folders_[at].afterSubtree)
        if (name(at) == wanted)
            return at;
    return kNoFolder;
}

ImportTree::Cursor::Cursor(const ImportTree& tree, Folder folder)
    : tree_(tree), at_(tree.folders_[folder].begin), end_(tree.folders_[folder].end), nextFolder_(folder) {}

bool ImportTree::Cursor::next(Entry& entry) {
    if (at_ >= end_)
        return false;
    const std::string_view in = tree_.stream_;
    const char tag = in[at_++];
    switch (tag) {
        case kFile:
            entry.kind = Entry::File;
            entry.name = readName(in, at_);
            entry.bytes = readNumber(in, at_);
            entry.alloc = readNumber(in, at_);
            return true;
        case kEnds:
            entry.kind = Entry::FolderEnds;
            return true;
        default:
            entry.kind = Entry::FolderBegins;
            entry.reading = readingOfTag(tag);
            entry.name = readName(in, at_);
            entry.alloc = readNumber(in, at_);
            entry.folder = nextFolder_++;
            return true;
    }
}

void ImportTree::Cursor::skipFolder(Folder folder) {
    // The offset and the folder count must move together, or the folders that follow would get the
    // wrong indexes.
    at_ = tree_.folders_[folder].end;
    nextFolder_ = tree_.folders_[folder].afterSubtree;
}

void ImportTree::replay(Folder folder, WalkListener& listener) const {
    Cursor cursor(*this, folder);
    Entry entry;
    const std::string rootPath = path(folder);
    bool first = true;
    const EntryIdentity none{};  // an export's entries are no objects of this machine's disk
    while (cursor.next(entry)) {
        switch (entry.kind) {
            case Entry::FolderBegins:
                listener.folderBegins(first ? std::string_view(rootPath) : entry.name, entry.reading, entry.alloc,
                                      none);
                first = false;
                break;
            case Entry::File:
                listener.file(entry.name, entry.bytes, entry.alloc, none);
                break;
            case Entry::FolderEnds:
                listener.folderEnds();
                break;
        }
    }
}
