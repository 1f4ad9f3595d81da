/*
 * Writes a single run's comparison picture (PNG or SVG) and animated GIF, keeps the interrupt note
 * in step with each stage, and prints what was written. openComparisonOutputs opens both outputs
 * before any search, reporting -1 to go on, and arms the note for the search.
 * writeComparisonPictures then builds one ComparisonSetup, draws the picture, and writes the
 * animation with a throttled progress line. It finishes both files together, and only then clears
 * the note and reports their sizes. Any failure prints one "searchcompare:" line to standard error
 * and returns 1.
 */
#include "tools/searchcompare/compare_pictures.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "tools/comparepic/comparison_files.h"

// "out/maze.obj" gives "maze.obj"; a path without a slash is returned whole.
std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Width 800, height 600 and blockTiles 4 give "800 x 600 pixels, reduced: one pixel per block of 4
// x 4 tiles". With blockTiles 1 and tilePixels 3 it gives "800 x 600 pixels, 3 pixels per tile".
std::string scaleText(const PictureFacts& f, const std::string& unit) {
    std::string size = std::to_string(f.width) + " x " + std::to_string(f.height) + " pixels, ";
    if (f.blockTiles > 1) {
        const std::string b = std::to_string(f.blockTiles);
        return size + "reduced: one pixel per block of " + b + " x " + b + " " + unit + "s";
    }
    return size + std::to_string(f.tilePixels) + (f.tilePixels == 1 ? " pixel" : " pixels") + " per " + unit;
}

// Names both the overflowing count and the smallest --every that stays within maxFrames.
std::string tooManyFramesText(int every, int gifFrames, int maxFrames, int displayedFrames) {
    return "--every " + std::to_string(every) + " gives " + std::to_string(gifFrames) + " GIF frames, more than " +
           std::to_string(maxFrames) + ": use --every " + std::to_string(smallestEveryWithin(displayedFrames, maxFrames)) +
           " or more, or raise the limit with --max-frames";
}

// An empty `doing` clears the note. When neither path is set, the note is left as it was.
void notePicturesInterrupt(const CompareOptions& o, const std::string& doing) {
    if (doing.empty()) {
        setInterruptNote("");
        return;
    }
    std::string unwritten;
    for (const auto& [path, what] : {std::pair<const std::string&, const char*>{o.picturePath, "the picture"},
                                     std::pair<const std::string&, const char*>{o.animationPath, "the animation"}}) {
        if (path.empty()) continue;
        // Both set gives "a.png and b.gif". An output sent to standard output is named by what it
        // is rather than by its path.
        unwritten += (unwritten.empty() ? "" : " and ") + (path == kStandardOutputName ? std::string(what) : path);
    }
    // On a terminal the note first clears the line (a progress line, the echoed ^C).
    const std::string clear = isatty(STDERR_FILENO) == 1 ? "\r\033[K" : "";
    if (!unwritten.empty())
        setInterruptNote(clear + "searchcompare: interrupted while " + doing + "; " + unwritten + " not written\n");
}

const PicturePalette& chosenPalette(const CompareOptions& o) { return picturePalette(o.palette); }

namespace {

std::string tileText(const TileBoard& board, int t) {
    return "tile " + std::to_string(t) + " (column " + std::to_string(board.columnOf(t)) + ", row " +
           std::to_string(board.rowOf(t)) + ")";
}

ComparisonSetup setupFor(const CompareOptions& o, const TileBoard& board, int start, int goal, int shortestTiles) {
    ComparisonSetup setup;
    setup.board = &board;
    setup.start = start;
    setup.goal = goal;
    setup.stepsPerFrame = o.stepsPerFrame;
    const int side = std::max(board.lastColumn, board.lastRow) + 1;
    // Default panel size: a board side of 200 tiles gives 480, 550 gives 550, and 900 gives 600.
    setup.maxPanelPixels = o.panelPixels > 0 ? o.panelPixels : std::max(480, std::min(side, 600));
    setup.maxGifFrames = o.maxFrames;
    setup.palette = &chosenPalette(o);
    char size[32];
    // %g prints 0.5 as "0.5" and 1 as "1", without trailing zeros.
    std::snprintf(size, sizeof size, "%g", o.tileSize);
    setup.titleLines[0] = fileName(o.mazePath) + ", tile size " + size + ": " + std::to_string(board.lastColumn + 1) +
                          " \u00d7 " + std::to_string(board.lastRow + 1) + " tiles";
    setup.titleLines[1] = "start " + tileText(board, start) + ", goal " + tileText(board, goal);
    // A shortest way of 0 or fewer tiles means the goal cannot be reached.
    setup.titleLines[2] = (shortestTiles > 0 ? "shortest way: " + std::to_string(shortestTiles) + " tiles"
                                             : std::string("shortest way: none, the goal cannot be reached")) +
                          ", " + std::to_string(o.stepsPerFrame) + " expansions per frame";
    return setup;
}

// A progress line on standard error, only when that is a terminal and only once the work has
// taken more than a second; redrawn at most ten times a second.
class TerminalProgress {
public:
    void show(const std::string& line) {
        if (!terminal) return;
        const auto now = std::chrono::steady_clock::now();
        // For example, a call at 0.5 s draws nothing, one at 1.05 s draws, and one at 1.1 s is
        // skipped as less than 100 ms after the last. `last` starts at the clock's epoch, so the
        // first call after one second always draws.
        if (now - begin < std::chrono::seconds(1) || now - last < std::chrono::milliseconds(100)) return;
        last = now;
        std::fprintf(stderr, "\r%s\033[K", line.c_str());
        shown = true;
    }
    // Erases only what was drawn, so a short job leaves standard error untouched.
    void clear() {
        if (shown) std::fprintf(stderr, "\r\033[K");
        shown = false;
    }

private:
    bool terminal = isatty(STDERR_FILENO) == 1;
    bool shown = false;
    std::chrono::steady_clock::time_point begin = std::chrono::steady_clock::now(), last{};
};

}  // namespace

int openComparisonOutputs(const CompareOptions& o, ComparisonOutputs& outputs) {
    std::string error;
    // The picture is opened first, and if it fails the animation is not tried; `error` holds the
    // message of whichever failed.
    if ((!o.picturePath.empty() && !outputs.picture.open(o.picturePath, error)) ||
        (!o.animationPath.empty() && !outputs.animation.open(o.animationPath, error))) {
        std::fprintf(stderr, "searchcompare: %s\n", error.c_str());
        return 1;
    }
    // From here until the pictures are drawn, an interrupt names the files left unwritten.
    notePicturesInterrupt(o, "searching, before the pictures were drawn");
    return -1;
}

int writeComparisonPictures(const CompareOptions& o, ComparisonOutputs& outputs, const TileBoard& board, int start,
                            int goal, int shortestTiles) {
    const ComparisonSetup setup = setupFor(o, board, start, goal, shortestTiles);
    std::string error;
    PictureFacts pictureFacts;
    notePicturesInterrupt(o, "drawing the picture");
    if (!o.picturePath.empty() && !writeComparisonPicture(outputs.picture, o.picturePath, setup, pictureFacts, error)) {
        std::fprintf(stderr, "searchcompare: %s\n", error.c_str());
        return 1;
    }
    AnimationFacts facts;
    if (!o.animationPath.empty()) {
        TerminalProgress progress;
        // The callback runs for each GIF frame and updates both the progress line and the
        // interrupt note, so an interrupt names the last frame written.
        const bool ok = writeComparisonAnimation(outputs.animation, o.animationPath, setup, o.every, facts, error,
                                                 [&](int done, int total) {
                                                     const std::string frame = "GIF frame " + std::to_string(done) +
                                                                               " of " + std::to_string(total);
                                                     progress.show("animation: " + frame);
                                                     notePicturesInterrupt(o, "writing the animation, after " + frame);
                                                 });
        // Cleared before any message so that an error starts on a clean line.
        progress.clear();
        // A frame-count overflow gets its own message, with the --every that would fit, instead of
        // the generic error.
        if (!ok && facts.tooManyFrames) {
            std::fprintf(stderr, "searchcompare: %s\n",
                         tooManyFramesText(facts.every, facts.gifFrames, o.maxFrames, facts.displayedFrames).c_str());
            return 1;
        }
        if (!ok) {
            std::fprintf(stderr, "searchcompare: %s\n", error.c_str());
            return 1;
        }
    }
    // Both outputs are finished in one call. The note is cleared right after, so an interrupt from
    // here on no longer claims the files are unwritten.
    const bool finished = OutputFile::finishAll({&outputs.picture, &outputs.animation}, error);
    notePicturesInterrupt(o, "");
    if (!finished) {
        std::fprintf(stderr, "searchcompare: %s\n", error.c_str());
        return 1;
    }
    // The reports go to standard output only after every file has been finished.
    if (!o.picturePath.empty()) {
        std::printf("picture written to %s: %s\n", o.picturePath.c_str(), scaleText(pictureFacts, "tile").c_str());
    }
    if (!o.animationPath.empty()) {
        std::printf("animation written to %s: %s; %d GIF %s, one every %d of the %d displayed frames\n",
                    o.animationPath.c_str(), scaleText(facts.picture, "tile").c_str(), facts.gifFrames,
                    facts.gifFrames == 1 ? "frame" : "frames", facts.every, facts.displayedFrames);
    }
    return 0;
}
