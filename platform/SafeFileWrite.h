#pragma once
// Writing a whole file so that a failure never leaves it half written: the
// text goes to a new file in the same folder, which replaces the target only
// once it is complete and on disk. Where the file system allows it the new
// file has no name until then (O_TMPFILE), so not even a kill or a power cut
// leaves it behind; elsewhere it is a hidden `.pelnaro-XXXXXXXXXX` file that a
// hang-up, termination, Ctrl+C, quit or abort signal removes on its way, and
// an exception (memory ran out while the text was made) on its way out.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class WriteOutcome {
    Written,
    CannotCreate,  // not a regular file, no rights, no such folder, bad name, ...
    WriteFailed,   // the new file could not be written in full; it is gone again
    Stopped,       // the stop request came before the file was in place; it is gone again
};

// How a write ended, and why: the errno of the call that failed, or for a
// refusal that no call gave (a FIFO, a device, a refused link) a fixed text,
// or both where the system's own errno would mislead.
struct SafeWriteResult {
    WriteOutcome outcome = WriteOutcome::Written;
    int error = 0;                      // errno of the failed call; 0 if none
    const char* fixedReason = nullptr;  // a static text, or nothing

    bool written() const { return outcome == WriteOutcome::Written; }
    // The reason for messages: the system's text for `error` in the user's
    // language, or the fixed text ("not a regular file"), or both ("the
    // folder takes no new files (Operation not supported)"); empty when written.
    std::string reason() const;
};

// The fixed reasons, for messages and tests.
inline constexpr char kNotRegularFile[] = "not a regular file";
inline constexpr char kLinkNotFollowed[] = "a symbolic link, not followed here";
// With EACCES: a link or file that another user put in a shared folder (see
// SharedFolderRule), neither followed nor replaced.
inline constexpr char kOtherUsersName[] = "another user's name in a shared folder";
inline constexpr char kChangedMeanwhile[] = "changed while it was being written";
inline constexpr char kGivenUp[] = "the text was not made in full";
inline constexpr char kNotTheSameFolder[] = "no longer the folder it was";
// With EOPNOTSUPP: a file system that makes no regular files (/proc), whose
// own answer to a new name is ENOENT, "No such file or directory".
inline constexpr char kNoNewFiles[] = "the folder takes no new files";

// What a symbolic link at the target's name means.
enum class TargetLinks {
    Follow,  // a name the user chose: the link's final target is replaced, the link stays
             // (in a shared folder only a link of ours or of the folder's owner)
    Refuse,  // a name in a folder others may control: a link there is refused
};

// Asked between pieces of the text; true stops the write, leaving the old file.
using StopRequest = std::function<bool()>;

// Replaces (or creates) the regular file `path` (raw bytes) with `text`. The
// target is only looked at without blocking (a FIFO or device is refused, not
// opened for writing); an existing one must be writable for us and keeps its
// permission bits (and owner, where we may set it). In a shared folder (sticky
// and writable by all, as /tmp) a link or an existing file of another user
// than us or the folder's owner is refused, as the kernel refuses it there. On failure the old file
// stays whole and no new file remains.
SafeWriteResult replaceFile(const std::string& path, std::string_view text, TargetLinks links);

// Writes one piece of a file's text; false when it could not be written.
using PieceWriter = std::function<bool(std::string_view piece)>;
// As replaceFile, with the text made piece by piece by `produce`, which hands
// each piece to the writer it is given and returns false to give up (the old
// file then stays as it was). A long text need never be held whole. `stop`,
// when given, is asked before each piece and once more before the new file
// takes the target's place; when it says stop, the result is Stopped.
SafeWriteResult replaceFileWith(const std::string& path, const std::function<bool(const PieceWriter&)>& produce,
                                TargetLinks links, const StopRequest& stop = {});

// Which folder an open descriptor was (see ScanRoot), so that a file meant for
// that folder later goes there or nowhere, whatever its path leads to by then.
struct NotedFolder {
    bool found = false;
    int error = 0;  // errno when no folder could be opened
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// Which file the new one is while its text is made. A named new file is an
// entry of the target's folder until it takes the target's place, so a text
// made by walking that folder would meet it; an unnamed one is in no folder.
struct NewFileIdentity {
    bool named = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// As replaceFileWith, with `produce` also told which file the new one is.
using ProduceKnowingNewFile = std::function<bool(const PieceWriter&, const NewFileIdentity&)>;
SafeWriteResult replaceFileKnowingNewFile(const std::string& path, const ProduceKnowingNewFile& produce,
                                          TargetLinks links, const StopRequest& stop = {});

// As replaceFileWith, for the file `name` (a name, no folder part) in the
// folder at `folderPath`, only while that path still leads to the folder
// `folder`: a folder gone, moved away or replaced (by another folder or a
// link to one) is refused as CannotCreate, and nothing is written anywhere.
// The path is opened once; that descriptor is both checked and written
// through, so the path cannot be turned elsewhere in between.
SafeWriteResult replaceFileInFolder(std::string_view folderPath, const NotedFolder& folder, const std::string& name,
                                    const std::function<bool(const PieceWriter&)>& produce, TargetLinks links,
                                    const StopRequest& stop = {});

// A write beyond the file size limit then fails with an error (EFBIG) instead
// of killing the process.
void ignoreFileSizeSignal();

// For the tests: true makes every write use the named new file, as on a file
// system that refuses unnamed ones. The environment variable
// PELNARO_NAMED_NEW_FILE=1 does the same for a whole process.
void useNamedNewFiles(bool named);

}  // namespace platform
