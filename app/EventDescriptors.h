#pragma once
// How many open descriptors the window needs beside a walk's.
//
// While a walk holds every descriptor it can, the window's events still run
// and may open some of their own: each thread the toolkit starts (its pool of
// painting threads, the file dialog's gatherer) makes an event context that
// needs a wake-up descriptor, and a handler may open files (fonts, icon
// caches, the pipes of a file manager it starts). If none is free then, the
// toolkit ends the program. The walk's host holds that many back.

// What the events may open at once while a walk runs: grows with the
// processors, as the painting threads do.
int descriptorsForEvents();

// The fewest the window can start with: its own (the display's connection,
// its first threads), the events' and a few for a walk, which can go on with
// one.
int descriptorsForWindow();
