/*
 * Draws a flow field as a PNG with cairo: a title over a square of cells, each cell filled with
 * its ground colour, and arrows showing the heading encoded in red. layoutPreview settles the cell
 * size, the arrow block size, the title lines and the picture size, measuring the title in the
 * same font that selectTitleFont gives the drawing. writeFieldPreview calls layoutPreview, paints
 * the picture, encodes it into a string through appendBytes, and hands the bytes to the already
 * open OutputFile.
 */
#include "tools/flowgen/field_preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "apps/streamview/flow_field.h"
#include "tools/mazekit/images.h"
#include "tools/outfile/output_file.h"

namespace {

constexpr int kMargin = 16;
constexpr int kTitleHeight = 28;     // the band of a one-line title
constexpr int kTitleLineStep = 17;   // what each further line adds
constexpr double kFontSize = 13;

void selectTitleFont(cairo_t* cr) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);
}

// The advance width, the distance the pen moves, is what counts as the text's width.
double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PreviewLayout layoutPreview(int side, const std::string& title) {
    PreviewLayout l;
    // Cells get 720 / side pixels, clamped to 1..24: side 32 gives 22 pixels, while side 1024
    // gives 0, which is raised to 1.
    l.cellPixels = std::max(1, std::min(24, kPreviewPixels / std::max(1, side)));
    // Enough cells per arrow to give it at least 12 pixels, rounding up: 22-pixel cells give a
    // block of 1, and 1-pixel cells give 12.
    l.blockCells = std::max(1, (kArrowPixels + l.cellPixels - 1) / l.cellPixels);
    const int fieldPixels = side * l.cellPixels;

    // The title, measured in the font it is drawn in, goes onto as few lines as fit over the
    // field; a line breaks at the last space that keeps it within.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    // The 1 x 1 scratch surface only provides a context that can measure text.
    cairo_t* cr = cairo_create(scratch);
    selectTitleFont(cr);
    std::string line;
    double widest = 0;
    size_t at = 0;
    while (at < title.size()) {
        size_t end = title.find(' ', at);
        if (end == std::string::npos) end = title.size();
        const std::string word = title.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        // A word moves to a new line only when the current line already holds something, so a word
        // wider than the field sits alone on its line and widens the picture.
        if (!line.empty() && textWidth(cr, longer) > fieldPixels) {
            widest = std::max(widest, textWidth(cr, line));
            l.titleLines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    // An empty title still yields one empty line, so the title band is always laid out.
    if (!line.empty() || l.titleLines.empty()) {
        widest = std::max(widest, textWidth(cr, line));
        l.titleLines.push_back(line);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    l.titleWidth = int(std::ceil(widest));

    // One line takes 28 pixels and each further line adds 17, so three lines take 62.
    const int titleHeight = kTitleHeight + kTitleLineStep * (int(l.titleLines.size()) - 1);
    l.fieldX = kMargin;
    l.fieldY = kMargin + titleHeight;
    // For side 32 and a one-line title narrower than 704 pixels, the picture is 736 x 764.
    l.width = std::max(fieldPixels, l.titleWidth) + 2 * kMargin;
    l.height = fieldPixels + titleHeight + 2 * kMargin;
    return l;
}

bool writeFieldPreview(OutputFile& file, const std::string& path, const FlowPicture& picture,
                       const std::string& title, std::string& error) {
    const int n = picture.side;
    const PreviewLayout l = layoutPreview(n, title);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, l.width, l.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    selectTitleFont(cr);
    for (size_t k = 0; k < l.titleLines.size(); ++k) {
        // The first baseline sits 14 pixels below the margin, and each further line is one line
        // step lower.
        cairo_move_to(cr, kMargin, kMargin + 14 + kTitleLineStep * int(k));
        cairo_show_text(cr, l.titleLines[k].c_str());
    }

    // The cells, pixel-exact.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const int px = l.cellPixels;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const size_t s = picture.cell(x, y);
            const double g = picture.green[s] / 255.0, b = picture.blue[s] / 255.0;
            // Red is 0.4 of the dimmer of green and blue, so ground with no green or no blue gets
            // no red.
            cairo_set_source_rgb(cr, 0.4 * std::min(g, b), g, b);
            cairo_rectangle(cr, l.fieldX + x * px, l.fieldY + y * px, px, px);
            cairo_fill(cr);
        }
    }

    // The arrows, as streamview will read them back from the red values.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // The line width grows with the block: a 12-pixel block gives 1 pixel, a 24-pixel block gives
    // 2.
    cairo_set_line_width(cr, std::max(1.0, px * l.blockCells / 12.0));
    const double length = 0.8 * px * l.blockCells;
    for (int x = 0; x < n; x += l.blockCells) {
        for (int y = 0; y < n; y += l.blockCells) {
            const size_t s = picture.cell(x, y);
            // Dark arrows on bright ground, light ones on walls.
            if (picture.green[s] + picture.blue[s] < 200) {
                cairo_set_source_rgb(cr, 0.75, 0.8, 0.95);
            } else {
                cairo_set_source_rgb(cr, 0.05, 0.05, 0.25);
            }
            // The red byte is decoded back to an angle, so the arrow shows the rounded heading
            // streamview will read, not the exact one.
            const double theta = headingRed(picture.headingX[s], picture.headingZ[s]) * double(flowAngleScale);
            // Angle 0 points along -x, and positive z points down the picture, because row y is
            // drawn lower as y grows.
            const double dx = -std::cos(theta), dz = std::sin(theta);
            // At the far edges a block may be cut short, so the arrow is centred on the square of
            // cells that remain before the nearer far edge.
            const int cells = std::min(l.blockCells, n - std::max(x, y));
            const double cx = l.fieldX + (x + cells / 2.0) * px, cy = l.fieldY + (y + cells / 2.0) * px;
            const double tipX = cx + dx * length / 2, tipY = cy + dz * length / 2;
            cairo_move_to(cr, cx - dx * length / 2, cy - dz * length / 2);
            cairo_line_to(cr, tipX, tipY);
            const double head = length / 3;
            // The two barbs run back from the tip by a third of the arrow's length and sideways by
            // half that, about 27 degrees either side of the shaft.
            cairo_move_to(cr, tipX - head * (dx + 0.5 * dz), tipY - head * (dz - 0.5 * dx));
            cairo_line_to(cr, tipX, tipY);
            cairo_line_to(cr, tipX - head * (dx - 0.5 * dz), tipY - head * (dz + 0.5 * dx));
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);

    std::string png;
    // The whole PNG is encoded in memory first, so nothing reaches the file when cairo fails.
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot draw " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    // The file is only written here; the caller finishes it and puts it in place.
    return file.write(png, error);
}
