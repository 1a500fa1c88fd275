// The calls the scripted COM objects receive, in order, shared by a graph and its filters so that a
// test sees how graph control and decoder calls interleave.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace enginetest {

struct CallLog {
    std::vector<std::string> entries;

    void Add(const std::string& name) { entries.push_back(name); }
    void Clear() { entries.clear(); }
    // The entries whose name is one of `names`, in order ("Run", "Pause", ...).
    std::vector<std::string> Only(std::initializer_list<const char*> names) const;
    int Count(const std::string& name) const;
};

}  // namespace enginetest
