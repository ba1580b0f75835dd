// Keeps each benchmark's time per iteration for a program's closing table:
// the least of its runs, as the machine's other work only ever adds time.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace mirbench {

class LeastTimeRecorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations <= 0) continue;
            const double t = r.real_accumulated_time / double(r.iterations);
            const auto [at, fresh] = seconds.emplace(r.run_name.function_name, t);
            if (!fresh) at->second = std::min(at->second, t);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace mirbench
