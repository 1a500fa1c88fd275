// mfxrun --catalogue: the authors' references' tables written from the catalogue.
#pragma once

#include <string>
#include <vector>

namespace mfx {

// Without files, prints every table. With files, writes each file's marked tables afresh (a file
// that already matches is left untouched). Answers the exit code: 0, or 3 when a file cannot be
// read or written or its markers are wrong (the message names the file and the line).
int RefreshCatalogueDocuments(const std::vector<std::string>& files);

}  // namespace mfx
