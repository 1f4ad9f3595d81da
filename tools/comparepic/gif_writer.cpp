// Animated GIF output through giflib, storing only what changed between frames.
#include "tools/comparepic/gif_writer.h"

#include <algorithm>

namespace {

// When giflib has no text for the code, the message falls back to the number.
std::string gifError(int code) {
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "GIF error " + std::to_string(code);
}

}  // namespace

// giflib calls this for all output, with UserData set to the writer given to EGifOpen. Returning 0
// instead of length makes the giflib call fail, and the output file's reason is kept in
// writeError.
int GifWriter::put(GifFileType* gif, const GifByteType* bytes, int length) {
    GifWriter* writer = static_cast<GifWriter*>(gif->UserData);
    return writer->file->write(bytes, size_t(length), writer->writeError) ? length : 0;
}

// A writer that was never closed is closed here, and any error is dropped.
GifWriter::~GifWriter() {
    if (gif != nullptr) EGifCloseFile(gif, nullptr);
}

bool GifWriter::open(OutputFile& out, int width_, int height_, const std::vector<Rgb8>& palette,
                     int transparentIndex, std::string& error) {
    const size_t n = palette.size();
    // n & (n - 1) is zero only for powers of two: 32 & 31 = 0, while 24 & 23 = 16. A GIF stores
    // width and height in 16 bits.
    if (n < 2 || n > 256 || (n & (n - 1)) != 0 || width_ < 1 || height_ < 1 || width_ > 65535 || height_ > 65535) {
        error = "the picture or its palette cannot be stored as a GIF";
        return false;
    }
    int code = 0;
    // The file and writeError must be in place before any giflib call that can reach put.
    file = &out;
    writeError.clear();
    gif = EGifOpen(this, put, &code);
    if (gif == nullptr) {
        error = gifError(code);
        return false;
    }
    width = width_;
    height = height_;
    // A transparent index outside the palette is treated as none.
    transparent = transparentIndex >= 0 && size_t(transparentIndex) < n ? transparentIndex : -1;
    // With previous empty, the next frame is stored whole.
    previous.clear();
    std::vector<GifColorType> colours(n);
    for (size_t i = 0; i < n; ++i) colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    // bits is the smallest value with 2^bits ≥ n; for example, 32 entries give 5.
    int bits = 1;
    while ((size_t(1) << bits) < n) ++bits;
    ColorMapObject* map = GifMakeMapObject(int(n), colours.data());
    // This selects GIF89, which the extensions written below require.
    EGifSetGifVersion(gif, true);
    const bool ok = map != nullptr && EGifPutScreenDesc(gif, width, height, bits, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    // Loop for ever (the application extension every viewer knows).
    static const unsigned char loopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const unsigned char loopForever[] = {1, 0, 0};
    if (!ok || EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof loopName, loopName) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof loopForever, loopForever) != GIF_OK ||
        EGifPutExtensionTrailer(gif) != GIF_OK) {
        // A failed write shows up in giflib only as a generic error, so the output file's own
        // reason is preferred when there is one.
        error = writeError.empty() ? gifError(gif->Error) : writeError;
        return false;
    }
    return true;
}

bool GifWriter::addFrame(const std::vector<uint8_t>& indices, int delayCentiseconds, std::string& error) {
    // This check also rejects frames given before open succeeded, because gif is still null then.
    if (gif == nullptr || indices.size() != size_t(width) * size_t(height)) {
        error = "a frame of the wrong size";
        return false;
    }
    // The rectangle of pixels that changed; all of the first frame.
    int left = 0, top = 0, right = width - 1, bottom = height - 1;
    if (!previous.empty()) {
        // The bounds start inverted, so the first differing pixel sets all four of them.
        left = width, top = height, right = -1, bottom = -1;
        for (int y = 0; y < height; ++y) {
            const uint8_t* a = &indices[size_t(y) * size_t(width)];
            const uint8_t* b = &previous[size_t(y) * size_t(width)];
            for (int x = 0; x < width; ++x) {
                if (a[x] != b[x]) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        }
        // An image block needs at least one pixel, so the frame repeats pixel (0, 0) unchanged and
        // still carries its delay.
        if (right < 0) left = top = right = bottom = 0;  // nothing changed: one pixel, as it was
    }
    GraphicsControlBlock control;
    // Each frame stays on screen, so the next frame's rectangle is drawn over it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    // The delay field is 16 bits wide; for example, 70000 is stored as 65535 and −5 as 0.
    control.DelayTime = std::max(0, std::min(delayCentiseconds, 65535));
    // The first frame has nothing beneath it, so it is never see-through.
    const bool seeThrough = !previous.empty() && transparent >= 0;
    control.TransparentColor = seeThrough ? transparent : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    const int w = right - left + 1;
    bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK &&
              EGifPutImageDesc(gif, left, top, w, bottom - top + 1, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(size_t(w), 0);
    for (int y = top; ok && y <= bottom; ++y) {
        const size_t at = size_t(y) * size_t(width) + size_t(left);
        std::copy_n(&indices[at], w, line.begin());
        if (seeThrough) {
            for (int x = 0; x < w; ++x) {
                // Within the rectangle, a pixel equal to the last frame is written as the
                // transparent index, and the frame below shows through. This relies on frames
                // never using that index.
                if (previous[at + size_t(x)] == line[size_t(x)]) line[size_t(x)] = GifPixelType(transparent);
            }
        }
        ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
    }
    if (!ok) {
        error = writeError.empty() ? gifError(gif->Error) : writeError;
        return false;
    }
    // The screen now equals indices, which is the frame the next one is compared against.
    previous = indices;
    return true;
}

bool GifWriter::close(std::string& error) {
    // Closing twice, or closing before open, succeeds without doing anything.
    if (gif == nullptr) return true;
    int code = 0;
    const int result = EGifCloseFile(gif, &code);
    // The handle is given up whatever the result, so the destructor does not close it again.
    gif = nullptr;
    if (result != GIF_OK) {
        error = writeError.empty() ? gifError(code) : writeError;
        return false;
    }
    return true;
}
