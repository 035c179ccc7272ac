#pragma once
// A whole run in the real window (offscreen, pacing on) against
// `pelnaro --report` on the same warm tree.

#include <string>
#include <vector>

// For each folder: `rounds` alternating runs of the window's RunScan and of
// `pelnaro --report` as a process, the medians of the run's parts (walking,
// sleeps, event pumps, rows handed to the list, count line and stars, the
// run's end), the longest stretch without events, and how soon an abort by
// the abort button and by Esc ends the walk. Prints a Markdown section;
// `condition` names the machine's state in its heading ("quiet", ...).
void windowRunCommand(int rounds, const std::vector<std::string>& folders, const std::string& condition);
