// A day step on a notebook of many dated notes: the step gathers the days it
// may lead to from every note. Keys of another shape than "yyyy-mm-dd" (as
// written by hand, "2020-1-5") are each a day of their own; the baseline holds
// the same days under their usual keys.
#include "helpers/EditorAccess.h"
#include "helpers/PluginHarness.h"

#include <benchmark/benchmark.h>

namespace
{
    using A = NoteloftEditorTestAccess;

    void runDaySteps (benchmark::State& state, bool otherShape)
    {
        PluginHarness harness;
        auto& p = harness.processor();
        p.notes.clear();

        // One note a day, counted back from yesterday.
        const auto oneDay = juce::RelativeTime::days (1);
        auto day = juce::Time::getCurrentTime() - oneDay;

        for (auto n = state.range (0); --n >= 0; day = day - oneDay)
        {
            const auto key = otherShape ? juce::String (day.getYear()) + "-" + juce::String (day.getMonth() + 1) + "-" + juce::String (day.getDayOfMonth())
                                        : formatDate (day);
            p.notes[key] = "a note";
        }

        p.currentDate = {};
        auto& editor = harness.openEditor();

        for (auto _ : state)
        {
            A::goToPreviousDate (editor);
            A::goToNextDate (editor);
        }

        state.counters["notes"] = (double) p.notes.size();
    }

    void BM_DayStepsUsualKeys (benchmark::State& state) { runDaySteps (state, false); }
    void BM_DayStepsOtherShapedKeys (benchmark::State& state) { runDaySteps (state, true); }
}

BENCHMARK (BM_DayStepsUsualKeys)->Arg (3650)->Arg (30000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DayStepsOtherShapedKeys)->Arg (3650)->Arg (30000)->Unit (benchmark::kMillisecond);
