// Running the four searches and writing their picture or their animation.
#include "tools/comparepic/comparison_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/comparepic/comparison_drawing.h"
#include "tools/comparepic/four_searches.h"
#include "tools/comparepic/gif_palette.h"
#include "tools/comparepic/gif_writer.h"

namespace {

ComparisonPicture pictureOf(const FourSearches& four, const ComparisonSetup& setup, const ComparisonLayout& layout) {
    ComparisonPicture picture;
    for (int k = 0; k < 3; ++k) picture.titleLines[k] = setup.titleLines[k];
    for (int k = 0; k < 4; ++k) picture.panels[k] = four.panel(k, layout.scale);
    return picture;
}

// Files are written under a temporary name next to their place and renamed when complete, so a
// failed write never leaves half a picture, nor destroys the one that was there.
std::string partName(const std::string& path) { return path + ".part"; }

bool putInPlace(const std::string& path, std::string& error) {
    if (std::rename(partName(path).c_str(), path.c_str()) == 0) return true;
    std::remove(partName(path).c_str());
    error = "cannot write " + path;
    return false;
}

ComparisonLayout layoutFor(const ComparisonSetup& setup, PictureFacts& facts) {
    const ComparisonLayout layout =
        layoutComparison(setup.board->lastColumn + 1, setup.board->lastRow + 1, setup.maxPanelPixels);
    facts.width = layout.width;
    facts.height = layout.height;
    facts.tilePixels = layout.scale.tilePixels;
    facts.blockTiles = layout.scale.blockTiles;
    return layout;
}

}  // namespace

bool writeComparisonPicture(const std::string& path, const ComparisonSetup& setup, PictureFacts& facts,
                            std::string& error) {
    // A place that cannot be written is found before the searches run.
    FILE* probe = std::fopen(partName(path).c_str(), "wb");
    if (probe == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(probe);
    FourSearches four(*setup.board, setup.start, setup.goal, setup.stepsPerFrame);
    four.finish();
    const ComparisonLayout layout = layoutFor(setup, facts);
    Surface surface = newComparisonSurface(layout);
    drawComparison(surface.get(), layout, pictureOf(four, setup, layout));
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), partName(path).c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::remove(partName(path).c_str());
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return putInPlace(path, error);
}

int framesPerGifFrame(int displayedFrames) {
    return displayedFrames <= kMaxAnimationFrames ? 1 : (displayedFrames + kMaxAnimationFrames - 1) / kMaxAnimationFrames;
}

bool writeComparisonAnimation(const std::string& path, const ComparisonSetup& setup, int every, AnimationFacts& facts,
                              std::string& error, const std::function<void(int, int)>& progress) {
    // The file is opened first: a place that cannot be written is found before the searches run.
    const ComparisonLayout layout = layoutFor(setup, facts.picture);
    Surface surface = newComparisonSurface(layout);
    PaletteMapper mapper(animationPalette());
    GifWriter gif;
    if (!gif.open(partName(path), layout.width, layout.height, mapper.palette(), kTransparentIndex, error)) {
        std::string ignored;
        gif.close(ignored);
        std::remove(partName(path).c_str());
        error = "cannot write " + path + ": " + error;
        return false;
    }
    {
        // A first run only to count the frames.
        FourSearches dry(*setup.board, setup.start, setup.goal, setup.stepsPerFrame);
        dry.finish();
        facts.displayedFrames = dry.frame;
    }
    facts.every = every > 0 ? every : framesPerGifFrame(facts.displayedFrames);
    const int total = (facts.displayedFrames + facts.every - 1) / facts.every;
    facts.gifFrames = 0;

    FourSearches four(*setup.board, setup.start, setup.goal, setup.stepsPerFrame);
    std::vector<uint8_t> indices;
    while (four.anyRunning()) {
        four.stepFrame();
        const bool last = !four.anyRunning();
        if (four.frame % facts.every != 0 && !last) continue;
        drawComparison(surface.get(), layout, pictureOf(four, setup, layout));
        mapper.map(surface.get(), indices);
        if (!gif.addFrame(indices, last ? kLastFrameCentiseconds : kFrameCentiseconds, error)) {
            std::string ignored;
            gif.close(ignored);
            std::remove(partName(path).c_str());
            error = "cannot write " + path + ": " + error;
            return false;
        }
        facts.gifFrames += 1;
        if (progress) progress(facts.gifFrames, total);
    }
    if (!gif.close(error)) {
        std::remove(partName(path).c_str());
        error = "cannot write " + path + ": " + error;
        return false;
    }
    return putInPlace(path, error);
}
