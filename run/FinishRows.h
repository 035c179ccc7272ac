#pragma once

class ResultTable;

// Turns every row's whole kilobytes into its display texts once a run is
// complete: its share of `totalBytes` in per cent (0 when the tree is empty).
void finishRows(ResultTable& table, double totalBytes);
