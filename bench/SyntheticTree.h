#pragma once
// Deterministic folder trees for the benchmark, built once in a cache folder
// and reused while their marker file says they are complete.

#include <cstdint>
#include <string>

struct TreeFigures {
    std::int64_t folders = 0;
    std::int64_t files = 0;
    double bytes = 0;
    double alloc = 0;  // with the allocation unit of the folder the tree is in
};

struct SyntheticTree {
    std::string name;  // "mixed", "flat", "deep", "million", "chain", "wide", "flatmillion" or "flat500k"
    std::string root;  // absolute path
    TreeFigures figures;
};

// Builds (or finds) the tree `name` below `baseFolder`.
SyntheticTree syntheticTree(const std::string& name, const std::string& baseFolder);

// The folder the trees are kept in: $PELNARO_BENCH_DIR, else /tmp/pelnaro-bench.
std::string benchFolder();
