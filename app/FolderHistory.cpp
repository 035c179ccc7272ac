/*
 * Visits cut and extend one list of folders, while steps only move an index within it.
 */
#include "app/FolderHistory.h"

void FolderHistory::visit(const std::string& folder) {
    away_ = false;
    if (!folders_.empty() && folders_[place_] == folder)
        return;
    // With A, B, C and the place at 1, visiting D leaves A, B, D and the place at 2.
    if (!folders_.empty())
        folders_.resize(place_ + 1);
    folders_.push_back(folder);
    place_ = folders_.size() - 1;
}

const std::string* FolderHistory::folderAt(Step step) const {
    if (step == Step::Back && away_)
        return &folders_[place_];
    if (step == Step::Back)
        return place_ > 0 ? &folders_[place_ - 1] : nullptr;
    return place_ + 1 < folders_.size() ? &folders_[place_ + 1] : nullptr;
}

void FolderHistory::move(Step step) {
    if (!folderAt(step))
        return;
    // This step only clears the flag, as the place never moved.
    const bool backToThePlace = away_ && step == Step::Back;
    away_ = false;
    if (!backToThePlace)
        place_ = step == Step::Back ? place_ - 1 : place_ + 1;
}
