#pragma once
// One walk told to several listeners at once, in the order they were added.
// A walk with a single listener tells it directly: this costs one call more
// per entry, so it is used only where there are more.

#include <cstdint>
#include <string_view>
#include <vector>

#include "scan/WalkListener.h"

class WalkFanOut : public WalkListener {
public:
    void add(WalkListener& listener) { listeners_.push_back(&listener); }
    // The one listener to tell: the only one added, or this fan-out.
    WalkListener& target() { return listeners_.size() == 1 ? *listeners_.front() : *this; }

    void folderBegins(std::string_view name, FolderReading reading, std::uint64_t ownAlloc,
                      const EntryIdentity& identity) override;
    void file(std::string_view name, std::uint64_t bytes, std::uint64_t alloc, const EntryIdentity& identity) override;
    void laterLink(std::string_view name) override;
    void folderEnds() override;

private:
    std::vector<WalkListener*> listeners_;
};
