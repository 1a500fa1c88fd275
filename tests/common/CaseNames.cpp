/*
 * Builds the name in one left-to-right pass; text with no ASCII letter or digit gives an empty
 * name.
 */
#include "CaseNames.h"

namespace mfxtest {

std::string CaseName(std::string_view text) {
    std::string name;
    for (char c : text) {
        bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    // At most one can trail: "a: b!" arrives here as "a_b_".
    if (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

}  // namespace mfxtest
