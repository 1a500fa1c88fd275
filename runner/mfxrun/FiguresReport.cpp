/*
 * Samples what the process holds at regular turns and sums up the change when the run is over.
 * AfterTurn is meant to be called once a turn; it prints a line and keeps the first and the latest
 * sample. AtEnd prints a last line and the action counts, then compares those two samples, so it
 * belongs after the loop while the engine still exists.
 */
#include "FiguresReport.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "Clock.h"
#include "ObjectCatalog.h"

namespace mfx {

namespace {

int64_t ActionsRun(app::AppEngine& engine) {
    int64_t total = 0;
    for (const auto& [routine, count] : engine.events().actionsRun()) total += count;
    return total;
}

// Both sides are made signed before subtracting, so a fall from 100 to 60 gives -40 instead of
// wrapping round to a huge number.
long long Difference(std::size_t after, std::size_t before) {
    return static_cast<long long>(after) - static_cast<long long>(before);
}

}  // namespace

// The elapsed times printed later count from this construction.
FiguresReport::FiguresReport(app::AppEngine& engine, int every) : engine_(engine), every_(every), start_(app::Seconds()) {}

void FiguresReport::Print(const char* when, const ProcessFigures& figures) {
    std::printf("mfxrun: figures %s turn %lld, %.1f s: actions run %lld, %s\n", when,
                static_cast<long long>(engine_.turns()), app::Seconds() - start_,
                static_cast<long long>(ActionsRun(engine_)), figures.Describe().c_str());
    std::fflush(stdout);
}

void FiguresReport::AfterTurn() {
    // The test for every_ comes first, which also keeps the remainder from dividing by zero. With
    // every_ at 100, turns 100, 200 and so on are sampled.
    if (every_ <= 0 || engine_.turns() % every_ != 0) return;
    ProcessFigures figures = ProcessFigures::Take(engine_.Host().frameWindow());
    Print("at", figures);
    if (!first_) {
        first_ = figures;
        firstTurn_ = engine_.turns();
    }
    last_ = figures;
    lastTurn_ = engine_.turns();
}

void FiguresReport::AtEnd() {
    // This sample is printed but not kept: the run may stop at any point of a repeating cycle,
    // where the figures are not comparable with the regular ones.
    Print("at the end,", ProcessFigures::Take(engine_.Host().frameWindow()));
    const app::Application& app = engine_.app();
    std::printf("  actions run:");
    if (engine_.events().actionsRun().empty()) std::printf(" none");
    for (const auto& [routine, count] : engine_.events().actionsRun()) {
        // The key holds the object's index and the routine's number; the number has meaning only
        // within the action table of that object's type.
        const app::Object& object = app.objects[routine.first];
        const app::RoutineInfo* info = app::FindRoutine(app::KindInfo(object.type).actions, routine.second);
        std::printf(" %s \"%s\" %lld;", object.name.c_str(), info ? info->text : "?", static_cast<long long>(count));
    }
    std::printf("\n");
    // Growth needs two samples from different turns. With every_ at 100, a run of 150 turns has
    // only the one from turn 100.
    if (!first_ || firstTurn_ == lastTurn_) {
        std::printf("  grew: not measured (fewer than two lines of figures)\n");
        return;
    }
    const ProcessFigures& a = *first_;
    const ProcessFigures& b = *last_;
    std::printf("  grew from turn %lld to turn %lld: frame children %d, graphs in the table %lld, private bytes %lld, "
                "handles %ld, USER objects %ld, GDI objects %ld\n",
                static_cast<long long>(firstTurn_), static_cast<long long>(lastTurn_), b.frameChildren - a.frameChildren,
                Difference(b.graphsInTable, a.graphsInTable), Difference(b.privateBytes, a.privateBytes),
                static_cast<long>(b.handles) - static_cast<long>(a.handles),
                static_cast<long>(b.userObjects) - static_cast<long>(a.userObjects),
                static_cast<long>(b.gdiObjects) - static_cast<long>(a.gdiObjects));
}

}  // namespace mfx
