#pragma once
// Walks at 1, 2, 4, 8 and all threads: the parallel floor walk, `pelnaro
// --report --threads N` and gdu limited to N cores, warm and cold.

#include <string>
#include <vector>

// Arguments: [--no-threads-option] [--warm-only] [ROUNDS] [PATH...] (a PATH
// that does not exist names a synthetic tree). None given: /usr, the
// 1000 × 1000 folders and the folder of 500,000 files warm, /usr cold.
// `--no-threads-option` runs pelnaro without `--threads` (each thread count
// then measures the program's own choice). The program run is
// $PELNARO_BENCH_BINARY when set. Prints Markdown tables of the medians of
// ROUNDS (default 5) runs in an order that turns each round; cold runs need
// root and are left out, with a note, without it. Returns 0.
int threadRunsCommand(const std::vector<std::string>& arguments);
