/*
 * Lets fnmatch decide without flags; its errors count as no match.
 */
#include "platform/NamePattern.h"

#include <fnmatch.h>

namespace platform {

bool matchesNamePattern(const char* pattern, const char* name) {
    return fnmatch(pattern, name, 0) == 0;
}

}  // namespace platform
