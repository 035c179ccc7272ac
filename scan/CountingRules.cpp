/*
 * Tries the exclusion patterns in order and stops at the first match; an empty list excludes
 * nothing.
 */
#include "scan/CountingRules.h"

#include "platform/NamePattern.h"

bool CountingRules::excludes(const char* name) const {
    for (const std::string& pattern : excludedNames)
        if (platform::matchesNamePattern(pattern.c_str(), name))
            return true;
    return false;
}
