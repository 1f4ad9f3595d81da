#include "tools/searchcompare/compare_pictures.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "tools/comparepic/comparison_files.h"

namespace {

std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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
    setup.maxPanelPixels = o.panelPixels;
    char size[32];
    std::snprintf(size, sizeof size, "%g", o.tileSize);
    setup.titleLines[0] = fileName(o.mazePath) + ", tile size " + size + ": " + std::to_string(board.lastColumn + 1) +
                          " \u00d7 " + std::to_string(board.lastRow + 1) + " tiles";
    setup.titleLines[1] = "start " + tileText(board, start) + ", goal " + tileText(board, goal);
    setup.titleLines[2] = (shortestTiles > 0 ? "shortest way: " + std::to_string(shortestTiles) + " tiles"
                                             : std::string("shortest way: none, the goal cannot be reached")) +
                          ", " + std::to_string(o.stepsPerFrame) + " expansions per frame";
    return setup;
}

std::string scaleText(const PictureFacts& f) {
    std::string size = std::to_string(f.width) + " x " + std::to_string(f.height) + " pixels, ";
    if (f.blockTiles > 1) {
        const std::string b = std::to_string(f.blockTiles);
        return size + "reduced: one pixel per block of " + b + " x " + b + " tiles";
    }
    return size + std::to_string(f.tilePixels) + (f.tilePixels == 1 ? " pixel" : " pixels") + " per tile";
}

}  // namespace

int writeComparisonPictures(const CompareOptions& o, const TileBoard& board, int start, int goal, int shortestTiles) {
    const ComparisonSetup setup = setupFor(o, board, start, goal, shortestTiles);
    std::string error;
    if (!o.picturePath.empty()) {
        PictureFacts facts;
        if (!writeComparisonPicture(o.picturePath, setup, facts, error)) {
            std::fprintf(stderr, "searchcompare: %s\n", error.c_str());
            return 1;
        }
        std::printf("picture written to %s: %s\n", o.picturePath.c_str(), scaleText(facts).c_str());
    }
    if (!o.animationPath.empty()) {
        const bool onTerminal = isatty(STDERR_FILENO) == 1;
        AnimationFacts facts;
        const bool ok = writeComparisonAnimation(o.animationPath, setup, o.every, facts, error, [&](int done, int total) {
            if (onTerminal) std::fprintf(stderr, "\ranimation: frame %d of %d", done, total);
        });
        if (onTerminal) std::fprintf(stderr, "\r\033[K");
        if (!ok) {
            std::fprintf(stderr, "searchcompare: %s\n", error.c_str());
            return 1;
        }
        std::printf("animation written to %s: %s; %d GIF frames, one every %d of the %d displayed frames\n",
                    o.animationPath.c_str(), scaleText(facts.picture).c_str(), facts.gifFrames, facts.every,
                    facts.displayedFrames);
    }
    return 0;
}
