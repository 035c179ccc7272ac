#pragma once
// The folders scanned in one window, in the order they were reached, and a
// place among them that moves back and forth as a browser's history does.
// A folder reached anew (not by a step back or forward) drops every folder
// after the place and becomes the last one; reaching the folder at the
// place again (再実行) changes nothing, so the folders ahead stay.
// The window may also show what is no folder of the history (an export):
// it leaves the history then, just after the place, so a step back returns
// to the folder at the place, the one shown before, and a step forward goes
// to the one after it.
// Plain bytes, no widget: the window decides what counts as reached.

#include <cstddef>
#include <string>
#include <vector>

class FolderHistory {
public:
    enum class Step { Back, Forward };

    void visit(const std::string& folder);
    // The window shows something that is not in the history.
    void leave() { away_ = !folders_.empty(); }
    // The folder one step away, or null where there is none.
    const std::string* folderAt(Step step) const;
    // Moves the place one step; nothing where there is no folder that way.
    void move(Step step);

    const std::vector<std::string>& folders() const { return folders_; }
    std::size_t place() const { return place_; }

private:
    std::vector<std::string> folders_;
    std::size_t place_ = 0;  // the index of the folder shown (or shown last, when away); 0 while empty
    bool away_ = false;      // left the history just after the place
};
