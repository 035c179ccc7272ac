#pragma once
// Cold runs: `pelnaro --report`, `du -s` and a whole run in the window, each
// after the page cache was dropped.

#include <string>
#include <vector>

// For each folder: `rounds` rounds of the three, in an order that turns each
// round, the cache dropped before every run. Prints a Markdown section and
// returns 0; 1 with the reason on standard error when the cache cannot be
// dropped (not root, or the write refused).
int coldRunCommand(int rounds, const std::vector<std::string>& folders);
