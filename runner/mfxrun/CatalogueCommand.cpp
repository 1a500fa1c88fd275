/*
 * Prints the catalogue's tables, or brings the copies of them inside given files up to date. Each
 * file is read whole, refreshed in memory and written back only if its text changed. The first
 * failure ends the run, and files handled before it keep their new tables.
 */
#include "CatalogueCommand.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "CatalogueDocs.h"

namespace mfx {

namespace {

constexpr int EXIT_BAD_FILE = 3;

bool ReadWhole(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    // An empty file counts as read and gives an empty text; only a real read error fails here.
    return !in.bad();
}

bool WriteWhole(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the state is tested, so that an error in writing buffered text shows in the
    // answer.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

int RefreshCatalogueDocuments(const std::vector<std::string>& files) {
    if (files.empty()) {
        for (const std::string& name : app::CatalogueTableNames()) {
            std::printf("<!-- catalogue: %s -->\n%s<!-- end of catalogue -->\n\n", name.c_str(),
                        app::CatalogueTable(name).c_str());
        }
        return 0;
    }
    for (const std::string& file : files) {
        std::string text;
        if (!ReadWhole(file, &text)) {
            std::fprintf(stderr, "mfxrun: %s: cannot be read\n", file.c_str());
            return EXIT_BAD_FILE;
        }
        std::string refreshed, error;
        if (!app::RefreshCatalogueTables(text, &refreshed, &error)) {
            std::fprintf(stderr, "mfxrun: %s: %s\n", file.c_str(), error.c_str());
            return EXIT_BAD_FILE;
        }
        // A file that already matches is not opened for writing.
        if (refreshed == text) {
            std::printf("mfxrun: %s: its tables match the catalogue\n", file.c_str());
            continue;
        }
        if (!WriteWhole(file, refreshed)) {
            std::fprintf(stderr, "mfxrun: %s: cannot be written\n", file.c_str());
            return EXIT_BAD_FILE;
        }
        std::printf("mfxrun: %s: tables written from the catalogue\n", file.c_str());
    }
    return 0;
}

}  // namespace mfx
