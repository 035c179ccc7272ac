#pragma once

// `pelnaro --report FOLDER` against `du -sb FOLDER`, as processes, on the
// synthetic mixed tree and /usr: median wall time of `rounds` alternating
// runs each, their ratio, and the report's peak memory per folder.
void duComparisonCommand(int rounds);
