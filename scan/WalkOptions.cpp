/*
 * Tries the excluded patterns in order until one matches; without patterns nothing is excluded.
 */
#include "scan/WalkOptions.h"

#include "platform/NamePattern.h"

bool WalkOptions::excludes(const char* name) const {
    for (const std::string& pattern : excludedNames)
        if (platform::matchesNamePattern(pattern.c_str(), name))
            return true;
    return false;
}
