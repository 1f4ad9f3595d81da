#include "tools/searchcompare/batch_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "tools/outfile/output_file.h"

BatchProgress::BatchProgress(int total_, int passes_, const std::string& csvPath)
    : total(total_), passes(std::max(passes_, 1)), terminal(isatty(STDERR_FILENO) != 0),
      unwritten(csvPath.empty() ? "" : "; " + (csvPath == kStandardOutputName ? "the CSV" : csvPath) + " not written") {}

void BatchProgress::operator()(int done) const {
    // The pass under way, and the scenarios it has searched; at the very end the last pass, full.
    const int pass = total == 0 ? 0 : std::min(done / total, passes - 1);
    const int searched = done - pass * total;
    const std::string where = "pass " + std::to_string(pass + 1) + " of " + std::to_string(passes) + ", ";
    if (terminal)
        std::fprintf(stderr, "\rsearchcompare: %s%d of %d scenarios searched", where.c_str(), searched, total);
    // On a terminal the interrupt first ends the progress line, so the prompt starts on its own.
    setInterruptNote(std::string(terminal ? "\n" : "") + "searchcompare: interrupted in " + where + "after " +
                     std::to_string(searched) + " of " + std::to_string(total) + " scenarios" + unwritten + "\n");
}

void BatchProgress::end() const {
    setInterruptNote("");
    if (terminal) std::fprintf(stderr, "\r%60s\r", "");
}
