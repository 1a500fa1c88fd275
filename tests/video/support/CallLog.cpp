/*
 * Filters and counts the logged calls by exact, case-sensitive name, leaving the log unchanged.
 */
#include "CallLog.h"

#include <algorithm>

namespace enginetest {

std::vector<std::string> CallLog::Only(std::initializer_list<const char*> names) const {
    std::vector<std::string> picked;
    // Walks the log, not `names`, so call order and repeats survive.
    for (const std::string& entry : entries)
        if (std::any_of(names.begin(), names.end(), [&](const char* name) { return entry == name; }))
            picked.push_back(entry);
    return picked;
}

int CallLog::Count(const std::string& name) const {
    return static_cast<int>(std::count(entries.begin(), entries.end(), name));
}

}  // namespace enginetest
