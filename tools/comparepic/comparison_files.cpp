// Running gridroute's searches side by side and writing their picture or their animation.
#include "tools/comparepic/comparison_files.h"

#include <algorithm>

#include <cstring>

#include "tools/comparepic/comparison_drawing.h"
#include "tools/comparepic/gridroute_searches.h"
#include "tools/comparepic/gif_palette.h"
#include "tools/comparepic/gif_writer.h"
#include "tools/comparepic/picture_svg.h"
#include "tools/outfile/output_file.h"

namespace {

ComparisonPicture pictureOf(const GridrouteSearches& searches, const ComparisonSetup& setup, const ComparisonLayout& layout) {
    ComparisonPicture picture;
    for (int k = 0; k < 3; ++k) picture.titleLines[k] = setup.titleLines[k];
    picture.startTile = setup.start;
    picture.goalTile = setup.goal;
    picture.palette = setup.palette;
    // One panel per search, in the searches' order, with the cells shaded at the layout's scale.
    for (int k = 0; k < searches.count(); ++k) picture.panels.push_back(searches.panel(k, layout.scale));
    return picture;
}

ComparisonLayout layoutFor(const ComparisonSetup& setup, PictureFacts& facts) {
    // The board's size is its last column and last row plus one; the layout's size and scale are
    // copied into the caller's facts.
    const ComparisonLayout layout = layoutComparison(setup.board->lastColumn + 1, setup.board->lastRow + 1,
                                                     setup.maxPanelPixels, kSearchMethodCount);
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
    // For example, "out of memory" for a.png becomes "cannot write a.png: out of memory", while a
    // reason already beginning "cannot write " is kept as it is.
    return reason.compare(0, prefix.size(), prefix) == 0 ? reason : prefix + path + ": " + reason;
}

namespace {

// It carries the file and the write's own reason through cairo's C callback, whose only data is
// the closure pointer.
struct PngOutput {
    OutputFile* file;
    std::string error;
};

cairo_status_t putPngBytes(void* closure, const unsigned char* data, unsigned int length) {
    PngOutput* out = static_cast<PngOutput*>(closure);
    // A failed write returns a write error, which stops cairo's encoding.
    return out->file->write(data, length, out->error) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

bool writeSurfacePng(cairo_surface_t* surface, OutputFile& file, const std::string& path, std::string& error) {
    PngOutput out{&file, ""};
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, putPngBytes, &out);
    if (status != CAIRO_STATUS_SUCCESS) {
        // The file's own reason is preferred over cairo's status text when the file gave one.
        error = writeFailure(path, out.error.empty() ? cairo_status_to_string(status) : out.error);
        return false;
    }
    return true;
}

bool writeDrawnPicture(OutputFile& file, const std::string& path, int width, int height,
                       const std::function<void(cairo_surface_t*)>& draw, std::string& error) {
    // One RGB image surface serves both formats: PNG encodes it as it is, and SVG embeds its
    // pixels.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (!isSvgName(path)) {
        draw(surface.get());
        return writeSurfacePng(surface.get(), file, path, error);
    }
    // Text drawn while the layer is attached is gathered into `text`. The layer is detached before
    // the SVG is built from the image and that text.
    TextLayer text;
    attachTextLayer(surface.get(), &text);
    draw(surface.get());
    attachTextLayer(surface.get(), nullptr);
    std::string svg;
    // A failure in building the SVG or in writing it gets the file's name through writeFailure.
    if (!svgOfImage(surface.get(), text, svg, error) || !file.write(svg, error)) {
        error = writeFailure(path, error);
        return false;
    }
    return true;
}

bool writeAnimationFrames(OutputFile& file, const std::string& path, const AnimationFrames& frames, int& written,
                          std::string& error, const std::function<void(int, int)>& progress) {
    // A single surface is reused for every frame, and the mapper turns each frame into palette
    // indices for the GIF.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, frames.width, frames.height));
    PaletteMapper mapper(animationPalette(*frames.palette));
    GifWriter gif;
    if (!gif.open(file, frames.width, frames.height, mapper.palette(), kTransparentIndex, error)) {
        error = writeFailure(path, error);
        return false;
    }
    std::vector<uint8_t> indices;
    // The loop ends after the frame that drawNext reports as the last; that frame gets the long
    // delay.
    for (bool last = false; !last;) {
        last = frames.drawNext(surface.get());
        mapper.map(surface.get(), indices);
        if (!gif.addFrame(indices, last ? kLastFrameCentiseconds : kFrameCentiseconds, error)) {
            error = writeFailure(path, error);
            return false;
        }
        // Written counts the frames already added, so after a failure it still tells how many went
        // in.
        written += 1;
        if (progress) progress(written, frames.total);
    }
    if (!gif.close(error)) {
        error = writeFailure(path, error);
        return false;
    }
    return true;
}

bool writeComparisonPicture(OutputFile& file, const std::string& path, const ComparisonSetup& setup,
                            PictureFacts& facts, std::string& error) {
    GridrouteSearches searches(*setup.board, setup.start, setup.goal, setup.stepsPerFrame);
    // Every search runs to its end before it is drawn.
    searches.finish();
    const ComparisonLayout layout = layoutFor(setup, facts);
    return writeDrawnPicture(
        file, path, layout.width, layout.height,
        [&](cairo_surface_t* surface) { drawComparison(surface, layout, pictureOf(searches, setup, layout)); }, error);
}

int smallestEveryWithin(int displayedFrames, int maxGifFrames) {
    // This is a ceiling division: 1000 displayed frames within 300 gives 4, for 250 GIF frames,
    // where 3 would give 334.
    return displayedFrames <= maxGifFrames ? 1 : (displayedFrames + maxGifFrames - 1) / maxGifFrames;
}

int framesPerGifFrame(int displayedFrames) { return smallestEveryWithin(displayedFrames, kMaxAnimationFrames); }

bool writeComparisonAnimation(OutputFile& file, const std::string& path, const ComparisonSetup& setup, int every,
                              AnimationFacts& facts, std::string& error,
                              const std::function<void(int, int)>& progress) {
    {
        // A first run only to count the frames: an animation too long to be wanted is refused
        // before anything is written.
        GridrouteSearches dry(*setup.board, setup.start, setup.goal, setup.stepsPerFrame);
        // The frame count is taken once every search has stopped.
        dry.finish();
        facts.displayedFrames = dry.frame;
    }
    // The default uses the smaller of the two limits.
    const int fewest = smallestEveryWithin(facts.displayedFrames, std::min(kMaxAnimationFrames, setup.maxGifFrames));
    // An `every` the caller gives overrides the default, even one that would exceed the limit; the
    // check below refuses that case.
    facts.every = every > 0 ? every : fewest;
    // For example, 10 displayed frames with every 4 give 3 GIF frames: after frames 4 and 8, and
    // after the last.
    const int total = (facts.displayedFrames + facts.every - 1) / facts.every;
    facts.gifFrames = 0;
    facts.tooManyFrames = total > setup.maxGifFrames;
    if (facts.tooManyFrames) {
        // On refusal the count is reported so the caller can say how many frames it would have
        // been.
        facts.gifFrames = total;
        error = std::to_string(total) + " GIF frames are more than " + std::to_string(setup.maxGifFrames);
        return false;
    }
    const ComparisonLayout layout = layoutFor(setup, facts.picture);
    // Fresh searches are needed, since the dry run's have already finished.
    GridrouteSearches searches(*setup.board, setup.start, setup.goal, setup.stepsPerFrame);
    AnimationFrames frames;
    frames.width = layout.width;
    frames.height = layout.height;
    frames.palette = setup.palette;
    frames.total = total;
    // Every GIF frame steps at least once. It stops at a multiple of `every` or once no search
    // runs, so the final state is always shown. The lambda captures locals by reference, which
    // outlive writeAnimationFrames.
    frames.drawNext = [&](cairo_surface_t* surface) {
        // Displayed frames up to the next one shown: every `every`-th, and the last.
        do searches.stepFrame();
        while (searches.anyRunning() && searches.frame % facts.every != 0);
        drawComparison(surface, layout, pictureOf(searches, setup, layout));
        return !searches.anyRunning();
    };
    return writeAnimationFrames(file, path, frames, facts.gifFrames, error, progress);
}
