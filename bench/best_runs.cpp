/*
 * Keeps a process-wide table of the shortest time seen under each name and prints reports from it.
 * Scoped BestOf objects feed the table while benchmarks run, and MeanTimes separately picks up the
 * library's own times as results are reported. The printing functions only read what was gathered,
 * so they belong after the runs. A time of 0 means "not measured" throughout, so ratios are
 * checked before any division.
 */
#include "best_runs.h"

#include <cstdio>

namespace bench {

std::map<std::string, double> &bestRuns()
{
    // Built on the first call, so callers in other source files never meet an unconstructed map.
    static std::map<std::string, double> best;
    return best;
}

void keepBest(const std::string &name, double ms)
{
    // A new name starts at 0, which counts as empty: times of 12, 11 and 14 leave 12, 11 and 11.
    double &b = bestRuns()[name];
    b = b == 0 ? ms : std::min(b, ms);
}

BestOf::~BestOf()
{
    // Objects declared after the BestOf in its block are destroyed first, so their clean-up is
    // part of the time.
    keepBest(m_name, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count());
}

void MeanTimes::ReportRuns(const std::vector<Run> &runs)
{
    // The base class prints the console table; without this call the times would be kept but not
    // shown.
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        // The function name leaves out suffixes such as the iteration count, so lookups use the
        // plain name. A later run of the same function overwrites the earlier one.
        m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
}

double MeanTimes::of(const std::string &name) const
{
    const auto found = m_times.find(name);
    return found == m_times.end() ? 0 : found->second;
}

void printRatio(const char *what, const std::string &figure, const std::string &floor, double goal)
{
    const double f = bestRuns()[figure];
    const double base = bestRuns()[floor];
    // Indexing gives 0 for a name that was never timed, so this also keeps the division below from
    // a zero floor.
    if (f <= 0 || base <= 0) {
        std::printf("%s: no figure\n", what);
        return;
    }
    std::printf("%s: best %.1f ms, floor %.1f ms, ratio %.2f (goal <= %g)\n", what, f, base, f / base, goal);
}

bool printRatio(const char *what, const MeanTimes &means, const std::string &figure, const std::string &floor,
                double goal)
{
    const double f = means.of(figure);
    const double base = means.of(floor);
    const double bestF = bestRuns()[figure];
    const double bestBase = bestRuns()[floor];
    if (f <= 0 || base <= 0 || bestF <= 0 || bestBase <= 0) {
        std::printf("%s: no figure\n", what);
        return false;
    }
    std::printf("%s: %.1f ms, floor %.1f ms, ratio %.2f (goal <= %g); best single runs %.1f ms and %.1f ms, "
                "ratio %.2f\n",
                what, f, base, f / base, goal, bestF, bestBase, bestF / bestBase);
    return true;
}

std::string atSize(const std::string &name, const std::string &size)
{
    return name + "@" + size;
}

std::string atSize(const std::string &name, int size)
{
    return atSize(name, std::to_string(size));
}

void runAndClear(MeanTimes &means)
{
    // Running comes before clearing; the results outlive the registrations in `means` and in the
    // best-run table.
    benchmark::RunSpecifiedBenchmarks(&means);
    benchmark::ClearRegisteredBenchmarks();
}

void runAndClear()
{
    // These means are dropped on return, so callers of this form have only the best runs to report
    // from.
    MeanTimes means;
    runAndClear(means);
}

void printGrowth(const char *what, const std::string &figure, const std::string &floor, const std::string &small,
                 const std::string &large)
{
    const double f0 = bestRuns()[atSize(figure, small)];
    const double f1 = bestRuns()[atSize(figure, large)];
    const double b0 = bestRuns()[atSize(floor, small)];
    const double b1 = bestRuns()[atSize(floor, large)];
    if (f0 <= 0 || f1 <= 0 || b0 <= 0 || b1 <= 0) {
        std::printf("%s: no growth\n", what);
        return;
    }
    // A figure going from 10 ms to 80 ms prints as x8.0, to be read against the floor's own
    // factor.
    std::printf("%s from %s to %s: figure %.1f ms -> %.1f ms (x%.1f), floor %.1f ms -> %.1f ms (x%.1f)\n", what,
                small.c_str(), large.c_str(), f0, f1, f1 / f0, b0, b1, b1 / b0);
}

void printGrowth(const char *what, const std::string &figure, const std::string &floor, int small, int large)
{
    printGrowth(what, figure, floor, std::to_string(small), std::to_string(large));
}

void printGrowth(const std::vector<ScreenFigures> &screens, const std::string &small, const std::string &large)
{
    std::vector<std::string> atLarge;
    for (const ScreenFigures &s : screens) {
        printGrowth(s.what.c_str(), s.figure, s.floor, small, large);
        atLarge.push_back(atSize(s.figure, large));
    }
    printSlowest(atLarge);
}

void printSlowest(const std::vector<std::string> &figures)
{
    // A list or query screen shows its rows within this on the large set.
    constexpr double boundMs = 1500;
    std::string slowest;
    double worst = 0;
    for (const std::string &name : figures) {
        // The strict comparison against a start of 0 skips unmeasured names and keeps the first of
        // two equal times.
        if (const double ms = bestRuns()[name]; ms > worst) {
            worst = ms;
            slowest = name;
        }
    }
    std::printf("slowest screen: %s, best %.1f ms (goal <= %g ms)\n", slowest.c_str(), worst, boundMs);
}

} // namespace bench
