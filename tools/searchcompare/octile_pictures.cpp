#include "tools/searchcompare/octile_pictures.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/comparepic/comparison_files.h"
#include "tools/comparepic/gif_palette.h"
#include "tools/comparepic/gif_writer.h"
#include "tools/comparepic/octile_drawing.h"
#include "octile/octile_methods.h"

namespace {

// Every method's finished search, with what it did in order.
struct TracedSearch {
    OctileRun run;
    OctileTrace trace;
    std::vector<int> path;
};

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
                        int shown) {
    OctilePicture picture;
    picture.titleLines[0] = titles[0];
    picture.titleLines[1] = titles[1];
    picture.start = start;
    picture.goal = goal;
    for (int k = 0; k < kOctileMethodCount; ++k) {
        const TracedSearch& t = searches[size_t(k)];
        const int total = int(t.trace.expanded.size());
        const int n = shown < 0 ? total : std::min(shown, total);
        OctilePanel p;
        p.method = kOctileMethods[k].label;
        p.expanded.assign(t.trace.expanded.begin(), t.trace.expanded.begin() + n);
        if (kOctileMethods[k].marksJumpPoints) {
            const int generated = n < total ? t.trace.generatedBefore[size_t(n)] : int(t.trace.generated.size());
            p.jumpPoints.assign(t.trace.generated.begin(), t.trace.generated.begin() + generated);
        }
        p.finished = n == total;
        p.found = p.finished && t.run.found;
        if (p.found) p.path = t.path;
        p.length = t.run.length;
        p.expansions = n;
        picture.panels.push_back(p);
    }
    return picture;
}

std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string cellText(const OctileGrid& g, int cell) {
    return "(" + std::to_string(g.xOf(cell)) + ", " + std::to_string(g.yOf(cell)) + ")";
}

std::string scaleText(const OctileLayout& l) {
    const std::string size = std::to_string(l.width) + " x " + std::to_string(l.height) + " pixels, ";
    if (l.scale.blockTiles > 1) {
        const std::string b = std::to_string(l.scale.blockTiles);
        return size + "reduced: one pixel per block of " + b + " x " + b + " cells";
    }
    return size + std::to_string(l.scale.tilePixels) + (l.scale.tilePixels == 1 ? " pixel" : " pixels") + " per cell";
}

int fail(const std::string& message) {
    std::fprintf(stderr, "searchcompare: %s\n", message.c_str());
    return 1;
}

}  // namespace

int writeOctilePictures(const CompareOptions& o, ComparisonOutputs& outputs, const OctileGrid& grid, int start,
                        int goal) {
    if (o.picturePath.empty() && o.animationPath.empty()) return 0;
    const std::vector<TracedSearch> searches = tracedSearches(grid, start, goal);
    std::string titles[2];
    titles[0] = fileName(o.mazePath) + ": " + std::to_string(grid.width) + " \u00d7 " + std::to_string(grid.height) +
                " cells; eight-connected moves, no corner cutting";
    titles[1] = "start " + cellText(grid, start) + ", goal " + cellText(grid, goal) + "; shortest way: " +
                (searches[0].run.found ? lengthText(searches[0].run.length) : std::string("none"));
    const int side = std::max(grid.width, grid.height);
    const OctileLayout layout = layoutOctile(grid.width, grid.height, kOctileMethodCount,
                                             o.panelPixels > 0 ? o.panelPixels : std::max(480, std::min(side, 600)));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height));
    std::string error;
    if (!o.picturePath.empty()) {
        drawOctile(surface.get(), layout, grid, pictureAt(searches, titles, start, goal, -1));
        if (!writeSurfacePng(surface.get(), outputs.picture, o.picturePath, error)) return fail(error);
    }
    if (o.animationPath.empty()) {
        if (!outputs.picture.finish(error)) return fail(error);
        std::printf("picture written to %s: %s\n", o.picturePath.c_str(), scaleText(layout).c_str());
        return 0;
    }
    // Lock-step: displayed frame n shows each search after n expansions.
    int displayed = 1;
    for (const TracedSearch& t : searches) displayed = std::max(displayed, int(t.trace.expanded.size()));
    const int every = o.every > 0 ? o.every : smallestEveryWithin(displayed, std::min(kMaxAnimationFrames, o.maxFrames));
    const int total = (displayed + every - 1) / every;
    if (total > o.maxFrames) {
        return fail("--every " + std::to_string(every) + " gives " + std::to_string(total) + " GIF frames, more than " +
                    std::to_string(o.maxFrames) + ": use --every " +
                    std::to_string(smallestEveryWithin(displayed, o.maxFrames)) +
                    " or more, or raise the limit with --max-frames");
    }
    PaletteMapper mapper(animationPalette());
    OutputFile& file = outputs.animation;
    GifWriter gif;
    if (!gif.open(file, layout.width, layout.height, mapper.palette(), kTransparentIndex, error))
        return fail(writeFailure(o.animationPath, error));
    std::vector<uint8_t> indices;
    int frames = 0;
    for (int n = every; ; n += every) {
        const bool last = n >= displayed;
        drawOctile(surface.get(), layout, grid, pictureAt(searches, titles, start, goal, last ? -1 : n));
        mapper.map(surface.get(), indices);
        if (!gif.addFrame(indices, last ? kLastFrameCentiseconds : kFrameCentiseconds, error))
            return fail(writeFailure(o.animationPath, error));
        ++frames;
        if (last) break;
    }
    if (!gif.close(error)) return fail(writeFailure(o.animationPath, error));
    if (!OutputFile::finishAll({&outputs.picture, &outputs.animation}, error)) return fail(error);
    if (!o.picturePath.empty())
        std::printf("picture written to %s: %s\n", o.picturePath.c_str(), scaleText(layout).c_str());
    std::printf("animation written to %s: %s; %d GIF %s, one every %d of the %d expansions of the longest search\n",
                o.animationPath.c_str(), scaleText(layout).c_str(), frames, frames == 1 ? "frame" : "frames", every,
                displayed);
    return 0;
}
