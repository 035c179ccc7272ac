#pragma once

#include <string>
#include <vector>

// The treemap of one walk of each folder (a path, or a tree the bench
// makes), with no window: the tree made from the rows, laid out and painted
// into a 1280 x 800 image, then laid out and painted again at 1000 x 700 (a
// resize). Medians of `rounds`; one line a folder.
int treemapBenchCommand(int rounds, const std::vector<std::string>& folders);
