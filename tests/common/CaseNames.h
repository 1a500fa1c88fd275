// Names for the cases of a parameterised test, made from the text a row of its table carries.
#pragma once

#include <string>
#include <string_view>

namespace mfxtest {

// "syntax: a missing brace" -> "syntax_a_missing_brace": each run of other characters becomes one
// underscore, since a test name takes only letters, digits and underscores.
std::string CaseName(std::string_view text);

}  // namespace mfxtest
