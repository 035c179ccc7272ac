#pragma once

#include <string>
#include <vector>

// The part of `pelnaro --report` that runs after the walk, on one thread:
// finishing the rows, their orders (path, size, name) and the text and TSV
// reports, each timed alone on the rows of one walk of each folder (a path,
// or a tree the bench makes). Medians of `rounds`.
int serialPartCommand(int rounds, const std::vector<std::string>& folders);
