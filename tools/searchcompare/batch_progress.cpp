#include "tools/searchcompare/batch_progress.h"

#include <unistd.h>

#include <cstdio>

#include "tools/outfile/output_file.h"

BatchProgress::BatchProgress(int total_, const std::string& csvPath)
    : total(total_), terminal(isatty(STDERR_FILENO) != 0),
      unwritten(csvPath.empty() ? "" : "; " + (csvPath == kStandardOutputName ? "the CSV" : csvPath) + " not written") {}

void BatchProgress::operator()(int done) const {
    if (terminal) std::fprintf(stderr, "\rsearchcompare: %d of %d scenarios searched", done, total);
    // On a terminal the interrupt first ends the progress line, so the prompt starts on its own.
    setInterruptNote(std::string(terminal ? "\n" : "") + "searchcompare: interrupted after " + std::to_string(done) +
                     " of " + std::to_string(total) + " scenarios" + unwritten + "\n");
}

void BatchProgress::end() const {
    setInterruptNote("");
    if (terminal) std::fprintf(stderr, "\r%60s\r", "");
}
