// Running the four searches and writing their picture or their animation.
#include "tools/comparepic/comparison_files.h"

#include <algorithm>

#include <cstring>

#include "tools/comparepic/comparison_drawing.h"
#include "tools/comparepic/four_searches.h"
#include "tools/comparepic/gif_palette.h"
#include "tools/comparepic/gif_writer.h"
#include "tools/outfile/output_file.h"

namespace {

ComparisonPicture pictureOf(const FourSearches& four, const ComparisonSetup& setup, const ComparisonLayout& layout) {
    ComparisonPicture picture;
    for (int k = 0; k < 3; ++k) picture.titleLines[k] = setup.titleLines[k];
    picture.startTile = setup.start;
    picture.goalTile = setup.goal;
    for (int k = 0; k < 4; ++k) picture.panels[k] = four.panel(k, layout.scale);
    return picture;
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

// The output file's own failures already name the file and the reason; cairo's and giflib's
// get the file's name put in front.
std::string writeFailure(const std::string& path, const std::string& reason) {
    const std::string prefix = "cannot write ";
    return reason.compare(0, prefix.size(), prefix) == 0 ? reason : prefix + path + ": " + reason;
}

namespace {

struct PngOutput {
    OutputFile* file;
    std::string error;
};

cairo_status_t putPngBytes(void* closure, const unsigned char* data, unsigned int length) {
    PngOutput* out = static_cast<PngOutput*>(closure);
    return out->file->write(data, length, out->error) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

bool writeSurfacePng(cairo_surface_t* surface, OutputFile& file, const std::string& path, std::string& error) {
    PngOutput out{&file, ""};
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, putPngBytes, &out);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = writeFailure(path, out.error.empty() ? cairo_status_to_string(status) : out.error);
        return false;
    }
    return true;
}

bool writeComparisonPicture(OutputFile& file, const std::string& path, const ComparisonSetup& setup,
                            PictureFacts& facts, std::string& error) {
    FourSearches four(*setup.board, setup.start, setup.goal, setup.stepsPerFrame);
    four.finish();
    const ComparisonLayout layout = layoutFor(setup, facts);
    Surface surface = newComparisonSurface(layout);
    drawComparison(surface.get(), layout, pictureOf(four, setup, layout));
    return writeSurfacePng(surface.get(), file, path, error);
}

int smallestEveryWithin(int displayedFrames, int maxGifFrames) {
    return displayedFrames <= maxGifFrames ? 1 : (displayedFrames + maxGifFrames - 1) / maxGifFrames;
}

int framesPerGifFrame(int displayedFrames) { return smallestEveryWithin(displayedFrames, kMaxAnimationFrames); }

bool writeComparisonAnimation(OutputFile& file, const std::string& path, const ComparisonSetup& setup, int every,
                              AnimationFacts& facts, std::string& error,
                              const std::function<void(int, int)>& progress) {
    {
        // A first run only to count the frames: an animation too long to be wanted is refused
        // before anything is written.
        FourSearches dry(*setup.board, setup.start, setup.goal, setup.stepsPerFrame);
        dry.finish();
        facts.displayedFrames = dry.frame;
    }
    const int fewest = smallestEveryWithin(facts.displayedFrames, std::min(kMaxAnimationFrames, setup.maxGifFrames));
    facts.every = every > 0 ? every : fewest;
    const int total = (facts.displayedFrames + facts.every - 1) / facts.every;
    facts.gifFrames = 0;
    facts.tooManyFrames = total > setup.maxGifFrames;
    if (facts.tooManyFrames) {
        facts.gifFrames = total;
        error = std::to_string(total) + " GIF frames are more than " + std::to_string(setup.maxGifFrames);
        return false;
    }
    const ComparisonLayout layout = layoutFor(setup, facts.picture);
    Surface surface = newComparisonSurface(layout);
    PaletteMapper mapper(animationPalette());
    GifWriter gif;
    if (!gif.open(file, layout.width, layout.height, mapper.palette(), kTransparentIndex, error)) {
        error = writeFailure(path, error);
        return false;
    }

    FourSearches four(*setup.board, setup.start, setup.goal, setup.stepsPerFrame);
    std::vector<uint8_t> indices;
    while (four.anyRunning()) {
        four.stepFrame();
        const bool last = !four.anyRunning();
        if (four.frame % facts.every != 0 && !last) continue;
        drawComparison(surface.get(), layout, pictureOf(four, setup, layout));
        mapper.map(surface.get(), indices);
        if (!gif.addFrame(indices, last ? kLastFrameCentiseconds : kFrameCentiseconds, error)) {
            error = writeFailure(path, error);
            return false;
        }
        facts.gifFrames += 1;
        if (progress) progress(facts.gifFrames, total);
    }
    if (!gif.close(error)) {
        error = writeFailure(path, error);
        return false;
    }
    return true;
}
