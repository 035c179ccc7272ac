#pragma once
// `pelnaro-bench floor`: one parallel floor walk of each path, its sums and
// its time; with `--du`, the sums beside what `du` says of the same path.

#include <string>
#include <vector>

// Arguments: [--threads N] [--du] PATH... Returns 0; 1 when a `du` sum
// differs from the floor's; 2 on a usage error.
int floorCommand(const std::vector<std::string>& arguments);
