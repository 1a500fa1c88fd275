// mfxrun --figures N: what a long run holds, printed every N turns and at the end, so that a person
// (or a test) sees whether anything grows: the frame window's children, graphs in the Running Object
// Table, private memory, handles, window-system objects, and how often each action ran.
#pragma once

#include <cstdint>
#include <optional>

#include "AppEngine.h"
#include "ProcessFigures.h"

namespace mfx {

class FiguresReport {
public:
    FiguresReport(app::AppEngine& engine, int every);
    // After each turn: prints the figures when the turn is a multiple of every.
    void AfterTurn();
    // After the run: the figures then, the actions run, and what grew from the first regular line
    // to the last (lines taken in the same turn of a repeating application are alike).
    void AtEnd();

private:
    void Print(const char* when, const ProcessFigures& figures);

    app::AppEngine& engine_;
    int every_;
    double start_;
    std::optional<ProcessFigures> first_, last_;
    int64_t firstTurn_ = 0, lastTurn_ = 0;
};

}  // namespace mfx
