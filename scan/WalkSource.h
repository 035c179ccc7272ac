#pragma once
// What a walk goes through: a folder on disk, an export in memory, or any
// other tree. Each tells its listeners of every folder and file in its own
// order, with the refresh points every walk shares (scan/RefreshPoints.h),
// and answers a stop request the same way; what is made of the walk (the
// rows, an export, a TSV) is the listeners'.

#include <string>

class ScanHost;
class WalkListener;
struct RunFigures;
struct WalkRequest;

class WalkSource {
public:
    virtual ~WalkSource() = default;

    // The path the walk's first folder begins under.
    virtual const std::string& path() const = 0;
    // Tells `sink` of the whole tree as `request` asks, asking and telling
    // `host` at the refresh points; `figures` hold the counts the host is
    // shown and the run's Running flag. False when the run was already
    // stopped, or the walk could not begin (nothing told).
    virtual bool walk(ScanHost& host, RunFigures& figures, const WalkRequest& request, WalkListener& sink) = 0;
    // The last walk could not go on for want of open descriptors.
    virtual bool ranOutOfDescriptors() const { return false; }
};
