#include "tools/searchcompare/batch_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/outfile/output_file.h"

BatchProgress::BatchProgress(int total_, int passes_, const std::string& csvPath)
    : total(total_), passes(std::max(passes_, 1)), terminal(isatty(STDERR_FILENO) != 0),
      unwritten(csvPath.empty() ? "" : "; " + (csvPath == kStandardOutputName ? "the CSV" : csvPath) + " not written"),
      overall(static_cast<long long>(std::max(total_, 0)) * std::max(passes_, 1)) {}

std::string timeLeftText(double seconds) {
    const long long s = std::max(1LL, std::llround(seconds));
    if (s < 60) return "about " + std::to_string(s) + " s left";
    if (s < 3600) return "about " + std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s left";
    return "about " + std::to_string(s / 3600) + " h " + std::to_string(s % 3600 / 60) + " min left";
}

void BatchProgress::operator()(int done) const {
    // The pass under way, and the scenarios it has searched; at the very end the last pass, full.
    const int pass = total == 0 ? 0 : std::min(done / total, passes - 1);
    const int searched = done - pass * total;
    const std::string onMap =
        maps > 1 ? "map " + std::to_string(map) + " of " + std::to_string(maps) + " (" + mapName + "), " : "";
    const std::string where = onMap + "pass " + std::to_string(pass + 1) + " of " + std::to_string(passes) + ", ";
    if (terminal) {
        // The estimate: the time so far, spread over the share of all searches done.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        const double share = overall > 0 ? double(before + done) / double(overall) : 0;
        const std::string left =
            share > 0 && seconds >= 1 && share < 1 ? timeLeftText(seconds / share - seconds) + ", " : "";
        const std::string mapsDone =
            maps > 1 ? std::to_string(map - 1) + " of " + std::to_string(maps) + " maps done, " : "";
        // The line is cleared first (ESC [K), since the estimate can grow shorter.
        std::fprintf(stderr, "\r\033[Ksearchcompare: %s%s%s%d of %d scenarios searched", mapsDone.c_str(), where.c_str(),
                     left.c_str(), searched, total);
    }
    // On a terminal the interrupt first ends the progress line, so the prompt starts on its own.
    setInterruptNote(std::string(terminal ? "\n" : "") + "searchcompare: interrupted in " + where + "after " +
                     std::to_string(searched) + " of " + std::to_string(total) + " scenarios" + unwritten + "\n");
}

void BatchProgress::end() const {
    setInterruptNote("");
    if (terminal) std::fprintf(stderr, "\r%100s\r", "");
}
