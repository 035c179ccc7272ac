#pragma once
// Ctrl+C for a run without a window: the signal only raises a flag, which the
// walk reads as "stop" at its next folder.

namespace platform {

// Installs the handler for SIGINT (and SIGTERM). Safe to call more than once.
void catchInterrupt();
// True once SIGINT or SIGTERM arrived after catchInterrupt.
bool interrupted();
// The exit status a shell gives a program ended by SIGINT (128 + 2).
constexpr int kInterruptedStatus = 130;

// A write to a closed pipe fails with EPIPE instead of ending the process.
void ignoreBrokenPipe();

}  // namespace platform
