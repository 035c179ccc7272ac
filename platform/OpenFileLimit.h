#pragma once

namespace platform {

// Raises the soft limit of open descriptors to the hard limit: the walker
// keeps one descriptor open per level of the folder being walked.
void raiseOpenFileLimit();

}  // namespace platform
