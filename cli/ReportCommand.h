#pragma once
// The commands that need no window: --report, --help, --version and the
// message for a bad command line. Each returns the program's exit status.

#include <string>

#include "scan/WalkRequest.h"

struct CommandLine;
struct NcduImport;

// Exit statuses of the commands without a window.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int runWithoutWindow(const CommandLine& command);

// Said on standard error when memory ran out (std::bad_alloc), whatever the
// program was doing; status 1. It needs no memory of its own.
int outOfMemory();

// The request of every walk the report makes, from the command line: its
// walk options whole, with the level and the depth limit.
WalkRequest walkRequest(const CommandLine& command);

// Said on standard error when there is no display for the window, with why
// ("DISPLAY and WAYLAND_DISPLAY are unset"); status 1.
int noDisplayForWindow(const std::string& reason);

// Said on standard error when the open-file limit (`limit`) is below the
// `needed` descriptors the window cannot do without; status 1.
int tooFewDescriptorsForWindow(long limit, int needed);

// Said on standard error when FOLDER given to the window is not a folder, so
// no window opens; status 1.
int refuseNotAFolder(const std::string& folder);

// Why an export given with --import could not be shown: "cannot read FILE:
// REASON" or "FILE: not a valid ncdu export: line L, column C (byte B): WHAT".
std::string importFailureMessage(const std::string& file, const NcduImport& read);

// Said on standard error when the export given to the window cannot be
// shown, so no window opens; status 1.
int refuseImport(const std::string& file, const NcduImport& read);
