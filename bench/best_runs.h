// The best single run of each figure, and the report of a figure beside its floor. On a shared
// machine the mean follows the neighbours' load, the best run follows the code, so both are printed.
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace bench {

std::map<std::string, double> &bestRuns();
// Keeps `ms` as the best run of `name` when it is the best so far.
void keepBest(const std::string &name, double ms);

// Keeps the time from construction to destruction when it is the best of its name.
class BestOf
{
public:
    explicit BestOf(std::string name) : m_name(std::move(name)), m_start(std::chrono::steady_clock::now()) {}
    ~BestOf();

private:
    std::string m_name;
    std::chrono::steady_clock::time_point m_start;
};

// The console's report, keeping each benchmark's mean time by its function name.
class MeanTimes : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    // The mean in the benchmark's unit, or 0 when it did not run.
    double of(const std::string &name) const;

private:
    std::map<std::string, double> m_times;
};

// Prints "what: best F ms, floor B ms, ratio R (goal <= G)" from the best runs.
void printRatio(const char *what, const std::string &figure, const std::string &floor, double goal);
// Prints the means and then the best runs of two benchmarks timed under their function names:
// "what: F ms, floor B ms, ratio R (goal <= G); best single runs f ms and b ms, ratio r". False when
// either did not run.
bool printRatio(const char *what, const MeanTimes &means, const std::string &figure, const std::string &floor,
                double goal);

// The screens' benches run at two sizes ten times apart; each figure and floor is kept under its
// name and the size's label ("name@label"). A screen's figure and its floor, by their names without
// the size.
struct ScreenFigures
{
    std::string what;
    std::string figure;
    std::string floor;
};
std::string atSize(const std::string &name, const std::string &size);
std::string atSize(const std::string &name, int size);

// Runs the registered benchmarks into `means` and then unregisters them, so that the next size
// registers its own. (The library's default reporter does not outlive its first run.)
void runAndClear(MeanTimes &means);
void runAndClear();

// Prints how a figure and its floor grew from the smaller size to the larger (best runs). The figure
// may grow no faster than the rows it reads.
void printGrowth(const char *what, const std::string &figure, const std::string &floor, const std::string &small,
                 const std::string &large);
void printGrowth(const char *what, const std::string &figure, const std::string &floor, int small, int large);
// The growth of each screen, then the slowest of them at the large size.
void printGrowth(const std::vector<ScreenFigures> &screens, const std::string &small, const std::string &large);
// Prints the slowest of `figures` (best runs) beside the bound a screen must show its rows within.
void printSlowest(const std::vector<std::string> &figures);

} // namespace bench
