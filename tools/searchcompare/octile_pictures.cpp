/*
 * Runs each eight-connected method once on one start and goal, with a trace that records its
 * expansions and generated cells, and draws those traces as side-by-side panels. tracedSearches
 * does all the searching up front. pictureAt then cuts every trace to a prefix for one frame.
 * writeOctilePictures sizes the layout and writes a still picture of the finished searches and an
 * animation that advances all searches in lock-step by a fixed step of expansions. Both files go
 * through outputs opened beforehand and are finished together only after both are written.
 */
#include "tools/searchcompare/octile_pictures.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/comparepic/comparison_files.h"
#include "tools/comparepic/octile_drawing.h"
#include "octile/octile_methods.h"
#include "tools/searchcompare/report_lines.h"

namespace {

// Every method's finished search, with what it did in order.
struct TracedSearch {
    OctileRun run;
    OctileTrace trace;
    std::vector<int> path;
};

// One OctileSearch serves all methods. Its trace pointer is moved to each method's own entry
// before that method runs, and path() is read right after that method's run.
std::vector<TracedSearch> tracedSearches(const OctileGrid& grid, int start, int goal) {
    std::vector<TracedSearch> all(kOctileMethodCount);
    OctileSearch search(grid);
    for (int k = 0; k < kOctileMethodCount; ++k) {
        search.trace = &all[size_t(k)].trace;
        all[size_t(k)].run = search.run(k, start, goal);
        all[size_t(k)].path = search.path();
    }
    return all;
}

// The picture after `shown` expansions of each search (all of them when shown is -1).
OctilePicture pictureAt(const std::vector<TracedSearch>& searches, const std::string titles[2], int start, int goal,
                        int shown, const PicturePalette& palette) {
    OctilePicture picture;
    picture.palette = &palette;
    picture.titleLines[0] = titles[0];
    picture.titleLines[1] = titles[1];
    picture.start = start;
    picture.goal = goal;
    for (int k = 0; k < kOctileMethodCount; ++k) {
        const TracedSearch& t = searches[size_t(k)];
        const int total = int(t.trace.expanded.size());
        // A search that ended earlier than the frame asks stays at its final state, e.g. shown 50
        // on a trace of 30 expansions gives n = 30.
        const int n = shown < 0 ? total : std::min(shown, total);
        OctilePanel p;
        p.method = kOctileMethods[k].label;
        p.expanded.assign(t.trace.expanded.begin(), t.trace.expanded.begin() + n);
        if (kOctileMethods[k].marksJumpPoints) {
            // generatedBefore is indexed by n only while n < total. When every expansion is shown,
            // the whole generated list is marked.
            const int generated = n < total ? t.trace.generatedBefore[size_t(n)] : int(t.trace.generated.size());
            p.jumpPoints.assign(t.trace.generated.begin(), t.trace.generated.begin() + generated);
        }
        // The path and found flag appear only once the panel shows the whole search, so a
        // mid-search frame never draws the final path; the length is copied either way.
        p.finished = n == total;
        p.found = p.finished && t.run.found;
        if (p.found) p.path = t.path;
        p.length = t.run.length;
        p.expansions = n;
        picture.panels.push_back(p);
    }
    return picture;
}

std::string cellText(const OctileGrid& g, int cell) { return ::cellText(g.xOf(cell), g.yOf(cell)); }

std::string scaleText(const OctileLayout& l) {
    return scaleText(PictureFacts{l.width, l.height, l.scale.tilePixels, l.scale.blockTiles}, "cell");
}

}  // namespace

int writeOctilePictures(const CompareOptions& o, ComparisonOutputs& outputs, const OctileGrid& grid, int start,
                        int goal) {
    // Neither output is asked for, so no search is run at all.
    if (o.picturePath.empty() && o.animationPath.empty()) return 0;
    const std::vector<TracedSearch> searches = tracedSearches(grid, start, goal);
    std::string titles[2];
    titles[0] = fileName(o.mazePath) + ": " + std::to_string(grid.width) + " \u00d7 " + std::to_string(grid.height) +
                " cells; eight-connected moves, no corner cutting";
    // The first method's result is taken as the shortest way for the title.
    titles[1] = "start " + cellText(grid, start) + ", goal " + cellText(grid, goal) + "; shortest way: " +
                (searches[0].run.found ? lengthText(searches[0].run.length) : std::string("none"));
    const int side = std::max(grid.width, grid.height);
    // Without a panel size, the larger map side is clamped to 480..600 pixels: 512 x 256 cells
    // gives 512, a 100-cell map gives 480, and a 1024-cell map gives 600.
    const OctileLayout layout = layoutOctile(grid.width, grid.height, kOctileMethodCount,
                                             o.panelPixels > 0 ? o.panelPixels : std::max(480, std::min(side, 600)));
    const PicturePalette& palette = chosenPalette(o);
    std::string error;
    if (!o.picturePath.empty()) {
        notePicturesInterrupt(o, "drawing the picture");
        const bool drawn = writeDrawnPicture(
            outputs.picture, o.picturePath, layout.width, layout.height,
            [&](cairo_surface_t* surface) {
                drawOctile(surface, layout, grid, pictureAt(searches, titles, start, goal, -1, palette));
            },
            error);
        if (!drawn) return fail(error);
    }
    // Lock-step: displayed frame n shows each search after n expansions.
    int displayed = 1;
    // displayed is the longest trace's expansion count, at least 1, so the frame count below is
    // never zero.
    for (const TracedSearch& t : searches) displayed = std::max(displayed, int(t.trace.expanded.size()));
    const int every = o.every > 0 ? o.every : smallestEveryWithin(displayed, std::min(kMaxAnimationFrames, o.maxFrames));
    // Ceiling division: 1000 expansions with a step of 7 give 143 frames, the last covering only 6
    // expansions.
    const int total = (displayed + every - 1) / every;
    int frames = 0;
    if (!o.animationPath.empty()) {
        // The frame limit is checked before any frame is drawn.
        if (total > o.maxFrames) return fail(tooManyFramesText(every, total, o.maxFrames, displayed));
        AnimationFrames animation;
        animation.width = layout.width;
        animation.height = layout.height;
        animation.palette = &palette;
        animation.total = total;
        int shown = 0;
        animation.drawNext = [&](cairo_surface_t* surface) {
            shown += every;
            // Once the step reaches the longest search, the frame is drawn with -1 so every panel
            // is complete with its path. The returned flag marks that frame as the last.
            const bool last = shown >= displayed;
            drawOctile(surface, layout, grid, pictureAt(searches, titles, start, goal, last ? -1 : shown, palette));
            return last;
        };
        const auto progress = [&](int done, int all) {
            notePicturesInterrupt(o, "writing the animation, after GIF frame " + std::to_string(done) + " of " +
                                         std::to_string(all));
        };
        if (!writeAnimationFrames(outputs.animation, o.animationPath, animation, frames, error, progress))
            return fail(error);
    }
    // Both outputs are finished in one call after all drawing, so neither file takes its place
    // while the other could still fail.
    const bool finished = OutputFile::finishAll({&outputs.picture, &outputs.animation}, error);
    notePicturesInterrupt(o, "");
    if (!finished) return fail(error);
    if (!o.picturePath.empty())
        std::printf("picture written to %s: %s\n", o.picturePath.c_str(), scaleText(layout).c_str());
    if (!o.animationPath.empty()) {
        std::printf("animation written to %s: %s; %d GIF %s, one every %d of the %d expansions of the longest search\n",
                    o.animationPath.c_str(), scaleText(layout).c_str(), frames, frames == 1 ? "frame" : "frames", every,
                    displayed);
    }
    return 0;
}
