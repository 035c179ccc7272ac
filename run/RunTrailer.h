#pragma once
// The report's closing texts for a complete run, made from the run's figures
// with the same functions that write the window's summary lines.

#include <cstdint>
#include <string>

#include "report/ReportText.h"

struct RunState;

ReportTrailer completeRunTrailer(const std::string& folder, const RunState& state, std::int32_t cluster);
