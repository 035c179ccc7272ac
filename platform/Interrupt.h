#pragma once
// Stop requests for a run without a window: Ctrl+C, a hang-up (the terminal or
// the SSH session closed), termination and quit only raise a flag, which the
// walk reads as "stop" at its next folder and a write between its pieces.

namespace platform {

// Installs the handler for SIGINT, SIGHUP, SIGTERM and SIGQUIT; a signal the
// process was started with ignored (nohup, a background job) stays ignored.
// Safe to call more than once.
void catchInterrupt();
// True once one of those signals arrived after catchInterrupt.
bool interrupted();
// The first of those signals that arrived, 0 if none.
int interruptSignal();
// The exit status a shell gives a program ended by that signal: 128 + its
// number (130 for Ctrl+C, 129 hang-up, 131 quit, 143 termination); 0 if none came.
int interruptedStatus();

// Waits until `descriptor` has something to read, its end or an error; false
// once one of those signals came, before the wait or during it. The signals
// are let in only while waiting, so one that comes just before the wait
// cannot be missed and leave it waiting for good.
bool waitForInput(int descriptor);

// A write to a closed pipe fails with EPIPE instead of ending the process
// (standard output's writeAll then ends it all the same, quietly).
void ignoreBrokenPipe();

}  // namespace platform
