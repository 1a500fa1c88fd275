// The authors' references hold the tables that the catalogue writes, and mfxrun --catalogue writes
// them afresh, keeping every line of the document outside its marked tables.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CaseNames.h"
#include "CatalogueDocs.h"
#include "MfxrunProcess.h"
#include "TestPaths.h"
#include "catalog/BlurActions.h"
#include "catalog/VideoRoutines.h"

namespace {

using namespace mfxtest;
using mfx::app::CatalogueTable;
using mfx::app::RefreshCatalogueTables;

// Binary mode keeps the line ends as they are on the disk, so the comparisons below are byte for
// byte. A file that cannot be opened gives an empty text and no error; a caller that needs the
// file must test for that.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A table with its two marker lines, in the form RefreshCatalogueTables looks for. The inside must
// be empty or end with a line break, or the end marker would not start a line of its own.
std::string Marked(const std::string& name, const std::string& inside) {
    return "<!-- catalogue: " + name + " -->\n" + inside + "<!-- end of catalogue -->\n";
}

// Checks each reference twice: first table by table, so that a failure names the table, and then
// the whole document, which must come out of a refresh unchanged.
TEST(CatalogueDocs, TheCheckedInReferencesAreWhatTheCatalogueWrites) {
    const struct {
        const char* file;
        std::vector<std::string> tables;
    } references[] = {
        {"docs/video-object.md", {"video conditions", "video actions", "video expressions", "video enumerators"}},
        {"docs/blur-object.md", {"blur actions", "blur actions for developers"}},
    };
    for (const auto& ref : references) {
        std::string text = ReadFile(SourcePath(ref.file));
        // Stops on a missing file, which ReadFile reports as an empty text.
        ASSERT_FALSE(text.empty()) << ref.file;
        for (const std::string& table : ref.tables) {
            // The text searched for includes both markers, so a table under another table's name,
            // or one with a row too many, is not found.
            EXPECT_NE(text.find(Marked(table, CatalogueTable(table))), std::string::npos)
                << ref.file << " lacks the table \"" << table << "\" as the catalogue writes it";
        }
        std::string refreshed, error;
        ASSERT_TRUE(RefreshCatalogueTables(text, &refreshed, &error)) << ref.file << ": " << error;
        // Wider than the search above: it also covers a marked table in the document that the list
        // of references does not mention.
        EXPECT_EQ(refreshed, text) << ref.file << " differs from the catalogue: run "
                                   << "scripts/wine-run build/bin/mfxrun.exe --catalogue " << ref.file;
    }
}

// Takes the array by reference so that its length N is deduced, which lets one function serve
// tables of different sizes.
template <int N>
void ExpectEveryRoutineListed(const std::string& table, const catalog::Routine (&routines)[N]) {
    for (const catalog::Routine& r : routines) {
        // The start of a row: code, quoted text and text number, with the bars between them. The
        // leading bar and space keep code 2 from being found inside the row of code 12.
        std::string row = "| " + std::to_string(r.code) + " | `\"" + r.text + "\"` (" +
                          std::to_string(r.textId) + ") |";
        EXPECT_NE(table.find(row), std::string::npos) << row;
    }
}

// The authors' tables say codes and texts; the source's names for the codes are in the developers'.
template <int N>
void ExpectEveryNameOnlyForDevelopers(const std::string& authors, const std::string& developers,
                                      const catalog::Routine (&routines)[N]) {
    // The name is searched for with its backquotes, so one that is merely the beginning of a
    // longer name does not count as found.
    for (const catalog::Routine& r : routines) {
        std::string name = std::string("`") + r.name + "`";
        EXPECT_EQ(authors.find(name), std::string::npos) << name;
        EXPECT_NE(developers.find(name), std::string::npos) << name;
    }
}

// The rows come first: an empty authors' table would pass the later check that no source names
// appear in it, but not the check for its rows.
TEST(CatalogueDocs, EachTableListsEveryRoutineWithItsCodeAndText) {
    ExpectEveryRoutineListed(CatalogueTable("video conditions"), catalog::video::kConditions);
    ExpectEveryRoutineListed(CatalogueTable("video actions"), catalog::video::kActions);
    ExpectEveryRoutineListed(CatalogueTable("video expressions"), catalog::video::kExpressions);
    ExpectEveryRoutineListed(CatalogueTable("blur actions"), catalog::blur::kActions);
    // An unknown table name gives an empty text and no error.
    EXPECT_EQ(CatalogueTable("video colours"), "");

    // The names of conditions, actions and expressions share one developers' table, so the three
    // authors' tables are joined to be compared with it.
    const std::string videoAuthors = CatalogueTable("video conditions") + CatalogueTable("video actions") +
                                     CatalogueTable("video expressions");
    const std::string videoNames = CatalogueTable("video enumerators");
    ExpectEveryNameOnlyForDevelopers(videoAuthors, videoNames, catalog::video::kConditions);
    ExpectEveryNameOnlyForDevelopers(videoAuthors, videoNames, catalog::video::kActions);
    ExpectEveryNameOnlyForDevelopers(videoAuthors, videoNames, catalog::video::kExpressions);
    ExpectEveryNameOnlyForDevelopers(CatalogueTable("blur actions"), CatalogueTable("blur actions for developers"),
                                     catalog::blur::kActions);
}

// The document holds one table with old rows and one with nothing between its markers, with text
// before and between them. The bar in the first paragraph checks that a line is not taken for a
// table row by its look.
TEST(CatalogueDocs, AStaleTableIsRewrittenAndTheTextAroundItKept) {
    const std::string before = "# Title\n\nSome words | with a bar.\n\n";
    const std::string after = "\n## Limits\n\n- one\n";
    const std::string stale = before + Marked("blur actions", "| an old row |\n| another |\n") + after +
                              Marked("video expressions", "");
    std::string refreshed, error;
    ASSERT_TRUE(RefreshCatalogueTables(stale, &refreshed, &error)) << error;
    EXPECT_EQ(refreshed, before + Marked("blur actions", CatalogueTable("blur actions")) + after +
                             Marked("video expressions", CatalogueTable("video expressions")));
    // A second refresh must change nothing, or a reference that is up to date would still count as
    // different.
    std::string again;
    ASSERT_TRUE(RefreshCatalogueTables(refreshed, &again, &error)) << error;
    EXPECT_EQ(again, refreshed);
}

// A document with broken markers and the part of the error that must name the line, counted from
// 1.
struct BadDocument {
    const char* name;
    std::string text;
    std::string message;  // must appear in the error
};

class BadReference : public testing::TestWithParam<BadDocument> {};

TEST_P(BadReference, IsRefusedNamingTheLine) {
    // The output starts with a known text so that the last check can prove that a refusal leaves
    // it alone, with no half-written document in it.
    std::string refreshed = "untouched", error;
    EXPECT_FALSE(RefreshCatalogueTables(GetParam().text, &refreshed, &error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(refreshed, "untouched");
}

// A missing end is reported at the line where the table starts (3 in NoEnd), not at the end of the
// document. For a start inside another table both lines are named, the second marker's and that of
// the table still open.
INSTANTIATE_TEST_SUITE_P(
    CatalogueDocs, BadReference,
    testing::Values(
        BadDocument{"UnknownTable", "a\n<!-- catalogue: video colours -->\n<!-- end of catalogue -->\n",
                    "line 2: no table is called \"video colours\""},
        BadDocument{"NoEnd", "a\n\n<!-- catalogue: blur actions -->\n| row |\n",
                    "line 3: the table \"blur actions\" has no end marker"},
        BadDocument{"EndWithoutStart", "a\n<!-- end of catalogue -->\n", "line 2: an end marker with no table"},
        BadDocument{"StartInsideATable",
                    "<!-- catalogue: blur actions -->\n<!-- catalogue: video actions -->\n"
                    "<!-- end of catalogue -->\n",
                    "line 2: a table starts inside \"blur actions\" (line 1)"},
        BadDocument{"MarkerNotClosed", "<!-- catalogue: blur actions\n", "line 1: the marker does not end"}),
    [](const testing::TestParamInfo<BadDocument>& info) { return CaseName(info.param.name); });

// Runs the program itself on real files: one with an old table, the same one again, one with a
// broken marker and one that does not exist. The second run must report a match, which shows that
// the first wrote the finished table.
TEST(CatalogueDocs, MfxrunRewritesTheReferencesItIsGiven) {
    std::string dir = FreshOutputDir("catalogue-docs");
    std::string stale = dir + "\\stale.md";
    std::string bad = dir + "\\bad.md";
    WriteTextFile(stale, "# Blur\n" + Marked("blur actions", "| old |\n"));
    WriteTextFile(bad, "# Bad\n<!-- end of catalogue -->\n");

    ProcessResult rewritten = RunMfxrun({"--catalogue", stale});
    EXPECT_EQ(rewritten.exitCode, 0) << rewritten.err;
    EXPECT_NE(rewritten.out.find("tables written"), std::string::npos) << rewritten.out;
    EXPECT_EQ(ReadFile(stale), "# Blur\n" + Marked("blur actions", CatalogueTable("blur actions")));
    ProcessResult unchanged = RunMfxrun({"--catalogue", stale});
    EXPECT_NE(unchanged.out.find("match the catalogue"), std::string::npos) << unchanged.out;

    // A refusal has exit code 3 and an error that begins with the path as given, and the document
    // keeps its old content. A file that cannot be read ends with the same code.
    ProcessResult refused = RunMfxrun({"--catalogue", bad});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.err.find(bad + ": line 2: an end marker"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadFile(bad), "# Bad\n<!-- end of catalogue -->\n");
    ProcessResult missing = RunMfxrun({"--catalogue", dir + "\\none.md"});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.err.find("none.md: cannot be read"), std::string::npos) << missing.err;
    RemoveOutputDirIfAllPassed(dir);
}

}  // namespace
