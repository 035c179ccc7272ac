#pragma once
// The folders scanned in one window, in the order they were reached, and a
// place among them that moves back and forth as a browser's history does.
// A folder reached anew (not by a step back or forward) drops every folder
// after the place and becomes the last one; reaching the folder at the
// place again (再実行) changes nothing, so the folders ahead stay.
// Plain bytes, no widget: the window decides what counts as reached.

#include <cstddef>
#include <string>
#include <vector>

class FolderHistory {
public:
    enum class Step { Back, Forward };

    void visit(const std::string& folder);
    // The folder one step away, or null where there is none.
    const std::string* folderAt(Step step) const;
    // Moves the place one step; nothing where there is no folder that way.
    void move(Step step);

    const std::vector<std::string>& folders() const { return folders_; }
    std::size_t place() const { return place_; }

private:
    std::vector<std::string> folders_;
    std::size_t place_ = 0;  // the index of the folder shown; 0 while empty
};
