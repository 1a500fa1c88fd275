// The authors' references' tables, written from the catalogue. A reference marks each table it
// holds with a line `<!-- catalogue: video actions -->` before it and `<!-- end of catalogue -->`
// after it; everything outside those lines is the document's own and is kept byte for byte.
#pragma once

#include <string>
#include <vector>

namespace mfx::app {

// The names a reference may ask for: "video conditions", "video actions", "video expressions",
// "video enumerators", "blur actions", "blur actions for developers".
const std::vector<std::string>& CatalogueTableNames();

// The markdown table of that name; empty for a name that is none of them.
std::string CatalogueTable(const std::string& name);

// The document with each marked table written afresh. False, with the line and the problem, for a
// marker naming no table, a table not closed, or an end with no start.
bool RefreshCatalogueTables(const std::string& document, std::string* refreshed, std::string* error);

}  // namespace mfx::app
