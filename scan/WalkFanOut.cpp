/*
 * Each event reaches every listener before the call returns, so listeners differ by no more than
 * the event in hand; with none added, nothing happens.
 */
#include "scan/WalkFanOut.h"

void WalkFanOut::folderBegins(std::string_view name, FolderReading reading, std::uint64_t ownAlloc,
                              const EntryIdentity& identity) {
    for (WalkListener* listener : listeners_)
        listener->folderBegins(name, reading, ownAlloc, identity);
}

void WalkFanOut::file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity& identity) {
    for (WalkListener* listener : listeners_)
        listener->file(name, bytes, alloc, identity);
}

// Passed on as a link, not as an empty file, so a listener's own override still runs.
void WalkFanOut::laterLink(std::string_view name) {
    for (WalkListener* listener : listeners_)
        listener->laterLink(name);
}

void WalkFanOut::folderEnds() {
    for (WalkListener* listener : listeners_)
        listener->folderEnds();
}
