#pragma once

class ResultTable;

// Turns every row's whole kilobytes into its display texts once a run is
// complete: its share of `total` in per cent (0 when the tree is empty), the
// tree's sum of the figure the rows show.
void finishRows(ResultTable& table, double total);
