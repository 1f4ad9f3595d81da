// Drawing the batch plot.
#include "tools/comparepic/batch_plot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "tools/comparepic/picture_palette.h"
#include "tools/comparepic/picture_pieces.h"
#include "tools/comparepic/picture_svg.h"
#include "tools/outfile/output_file.h"

namespace {

// Layout constants in pixels; with these values the first panel's frame starts at x 96 and the
// second at 624, and the picture is 1048 wide.
constexpr int kMargin = 16;
constexpr int kPlotTop = 64;
constexpr int kAxisSpace = 80;  // left of each panel: tick labels and the turned axis label
constexpr int kPlotWidth = 400, kPlotHeight = 300;
constexpr int kPanelGap = 48;
constexpr int kBelowAxis = 52;  // tick labels and the axis label under each panel
constexpr int kLegendRow = 22;
constexpr double kTickSize = 11, kLabelSize = 12.5, kTitleSize = 16;
constexpr int kEdgePad = 12;  // between the axis and the first and last bucket

// A value counts only if it is set, finite and not negative, so zero still plots on the time
// panel.
bool present(const std::optional<double>& v) { return v && std::isfinite(*v) && *v >= 0; }
// The log panel also needs a value above zero, because log10 of zero has no finite place on the
// axis.
bool onLogScale(const std::optional<double>& v) { return present(v) && *v > 0; }

// The legend's entries, placed in rows that fit the width: (row, x) of each.
struct LegendPlace {
    int row = 0;
    double x = 0;
};
constexpr double kSampleWidth = 30;  // the line and mark before each label

// Places entries left to right and wraps to a new row when the next one would cross the right
// margin. An entry wider than a whole row still takes a row of its own, since it never wraps while
// it is first. layoutWith and drawPlot both call this and must get the same rows.
std::vector<LegendPlace> legendPlaces(cairo_t* cr, const BatchPlot& plot, int width) {
    std::vector<LegendPlace> places;
    double x = kMargin;
    int row = 0;
    for (const BatchPlotMethod& m : plot.methods) {
        // Each entry's width is the sample line, a 6-pixel gap, the measured label and 22 pixels
        // before the next entry.
        const double w = kSampleWidth + 6 + textWidth(cr, kLabelSize, false, m.label) + 22;
        if (x > kMargin && x + w > width - kMargin) {
            x = kMargin;
            ++row;
        }
        places.push_back({row, x});
        x += w;
    }
    return places;
}

BatchPlotLayout layoutWith(cairo_t* cr, const BatchPlot& plot) {
    BatchPlotLayout l;
    l.expansions = {kMargin + kAxisSpace, kPlotTop, kPlotWidth, kPlotHeight};
    l.time = {l.expansions.x + kPlotWidth + kPanelGap + kAxisSpace, kPlotTop, kPlotWidth, kPlotHeight};
    l.width = l.time.x + kPlotWidth + kMargin + 8;
    l.legendTop = kPlotTop + kPlotHeight + kBelowAxis;
    const std::vector<LegendPlace> places = legendPlaces(cr, plot, l.width);
    // Even with no methods, one legend row is kept, so the height never shrinks below it.
    const int rows = places.empty() ? 1 : places.back().row + 1;
    l.height = l.legendTop + rows * kLegendRow + kMargin;
    return l;
}

// The horizontal place of bucket i of n.
double bucketX(const PlotArea& a, size_t i, size_t n) {
    // One bucket sits in the middle of the panel; with none, no caller ever uses the result.
    if (n <= 1) return a.x + a.width / 2.0;
    // Buckets are spread evenly inside the edge pads; for width 400 and 5 buckets they step by
    // (400 - 24) / 4 = 94, from x + 12 to x + 388.
    return a.x + kEdgePad + double(i) * (a.width - 2.0 * kEdgePad) / double(n - 1);
}

// A value axis: where a value goes, and the ticks to draw.
struct Tick {
    double value;
    std::string label;  // empty for a minor tick
};
struct ValueAxis {
    std::function<double(double)> y;  // value to pixel row
    std::vector<Tick> ticks;
    std::string title;
    double divisor = 1;  // values are shown divided by this (µs as ms or s)
};

// Exponents 0 to 5 are written out, 3 giving "1000"; other powers are written as 10 with
// superscript digits, and a superscript minus when negative.
std::string powerOfTen(int k) {
    if (k >= 0 && k <= 5) {
        std::string s = "1";
        for (int i = 0; i < k; ++i) s += '0';
        return s;
    }
    static const char* superscripts[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                         "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
    std::string s = "10";
    if (k < 0) s += "\u207b";
    for (char d : std::to_string(std::abs(k))) s += superscripts[d - '0'];
    return s;
}

ValueAxis expansionsAxis(const BatchPlot& plot, const PlotArea& a) {
    double low = 0, high = 0;
    for (const BatchPlotMethod& m : plot.methods) {
        for (const std::optional<double>& v : m.expansions) {
            if (!onLogScale(v)) continue;
            // Zero marks "not yet set" for low; this works because only values above zero get
            // here.
            low = low == 0 ? *v : std::min(low, *v);
            high = std::max(high, *v);
        }
    }
    // With no value above zero, the axis spans one decade, 1 to 10, so the division in axis.y
    // never divides by zero.
    int first = 0, last = 1;  // decades
    if (high > 0) {
        first = int(std::floor(std::log10(low)));
        // Example: values from 37 to 2500 give first = floor(1.57) = 1 and last = ceil(3.40) = 4,
        // an axis from 10 to 10000. Making last at least first + 1 keeps the span above zero when
        // all values are equal.
        last = std::max(first + 1, int(std::ceil(std::log10(high))));
    }
    ValueAxis axis;
    axis.title = "mean expansions (nodes, log scale)";
    const double top = a.y, bottom = a.y + a.height;
    // The mapping captures its bounds by value, so it stays valid after this function returns.
    axis.y = [=](double v) { return bottom - (std::log10(v) - first) / double(last - first) * (bottom - top); };
    // Minor ticks at 2 to 9 times each power are drawn only when there are at most six decades,
    // and none above the last one.
    const bool minor = last - first <= 6;
    for (int k = first; k <= last; ++k) {
        axis.ticks.push_back({std::pow(10.0, k), powerOfTen(k)});
        for (int m = 2; minor && k < last && m <= 9; ++m) axis.ticks.push_back({m * std::pow(10.0, k), ""});
    }
    return axis;
}

std::string tickText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

ValueAxis timeAxis(const BatchPlot& plot, const PlotArea& a) {
    double high = 0;
    for (const BatchPlotMethod& m : plot.methods) {
        for (const std::optional<double>& v : m.microseconds) {
            if (present(v)) high = std::max(high, *v);
        }
    }
    ValueAxis axis;
    std::string unit = "\u00b5s";
    // Times are stored in microseconds; from 1e4 µs they are shown in ms, and from 1e7 µs in s.
    if (high >= 1e7) {
        axis.divisor = 1e6, unit = "s";
    } else if (high >= 1e4) {
        axis.divisor = 1e3, unit = "ms";
    }
    const double shown = high / axis.divisor;
    // A step of 1, 2 or 5 times a power of ten that gives four to eight steps.
    double step = 1;
    if (shown > 0) {
        // Example: a highest time of 23000 µs is shown as 23 ms; raw = 4.6, power = 1, and 4.6
        // falls in the "at most 5" band, so step = 5.
        const double raw = shown / 5, power = std::pow(10.0, std::floor(std::log10(raw)));
        step = raw / power <= 1 ? power : raw / power <= 2 ? 2 * power : raw / power <= 5 ? 5 * power : 10 * power;
    }
    // Room above the highest value, so that its line stays clear of the frame.
    const int steps = std::max(1, int(std::ceil(shown * 1.04 / step)));
    const double topValue = steps * step * axis.divisor;
    axis.title = "mean search time (" + unit + ")";
    const double top = a.y, bottom = a.y + a.height;
    axis.y = [=](double v) { return bottom - v / topValue * (bottom - top); };
    // Tick values stay in microseconds so axis.y takes raw values, while the labels show the
    // divided numbers.
    for (int k = 0; k <= steps; ++k) axis.ticks.push_back({k * step * axis.divisor, tickText(k * step)});
    return axis;
}

// Marks that tell the methods apart without colour: circle, square, triangle, diamond, triangle
// down, cross, then again.
void mark(cairo_t* cr, int shape, double x, double y) {
    const double r = 4.2;
    // Methods past the sixth reuse the shapes in the same order.
    switch (shape % 6) {
        case 0: cairo_arc(cr, x, y, r, 0, 2 * M_PI); break;
        case 1: cairo_rectangle(cr, x - r * 0.85, y - r * 0.85, r * 1.7, r * 1.7); break;
        case 2:
            cairo_move_to(cr, x, y - r * 1.1), cairo_line_to(cr, x + r, y + r * 0.8), cairo_line_to(cr, x - r, y + r * 0.8);
            cairo_close_path(cr);
            break;
        case 3:
            cairo_move_to(cr, x, y - r * 1.2), cairo_line_to(cr, x + r, y), cairo_line_to(cr, x, y + r * 1.2),
                cairo_line_to(cr, x - r, y);
            cairo_close_path(cr);
            break;
        case 4:
            cairo_move_to(cr, x, y + r * 1.1), cairo_line_to(cr, x + r, y - r * 0.8), cairo_line_to(cr, x - r, y - r * 0.8);
            cairo_close_path(cr);
            break;
        default:
            // The cross is two overlapping bars filled together.
            cairo_rectangle(cr, x - r, y - 1.4, 2 * r, 2.8);
            cairo_rectangle(cr, x - 1.4, y - r, 2.8, 2 * r);
            break;
    }
    cairo_fill(cr);
}

void drawPanel(cairo_t* cr, const BatchPlot& plot, const PlotArea& a, const ValueAxis& axis, bool expansions,
               const PicturePalette& palette) {
    const size_t n = plot.buckets.size();
    const double left = a.x, right = a.x + a.width, top = a.y, bottom = a.y + a.height;
    // Grid lines and ticks of the value axis, with their labels.
    cairo_set_line_width(cr, 1);
    for (const Tick& t : axis.ticks) {
        // Rounding and adding half a pixel puts the 1-pixel line on a pixel's centre, so it draws
        // sharp.
        const double y = std::round(axis.y(t.value)) + 0.5;
        // Only labelled ticks get a grid line; minor ticks get a 3-pixel stub instead of a 6-pixel
        // one.
        if (!t.label.empty()) {
            setSource(cr, palette.gridLine);
            cairo_move_to(cr, left, y), cairo_line_to(cr, right, y);
            cairo_stroke(cr);
        }
        setSource(cr, palette.text);
        cairo_move_to(cr, left - (t.label.empty() ? 3 : 6), y), cairo_line_to(cr, left, y);
        cairo_stroke(cr);
        if (!t.label.empty())
            pictureText(cr, left - 9 - textWidth(cr, kTickSize, false, t.label), y + 4, kTickSize, false, t.label);
    }
    // The bucket axis: a tick per bucket, a label every few.
    size_t every = 1;
    while (n / every > 10) every = every == 1 ? 2 : every == 2 ? 5 : every * 2;
    // The label stride grows 1, 2, 5, 10, 20 and so on until at most ten labels remain; with 23
    // buckets it goes 1 to 2 to 5, labelling buckets 0, 5, 10, 15 and 20.
    setSource(cr, palette.text);
    for (size_t i = 0; i < n; ++i) {
        const double x = std::round(bucketX(a, i, n)) + 0.5;
        const bool labelled = i % every == 0;
        cairo_move_to(cr, x, bottom), cairo_line_to(cr, x, bottom + (labelled ? 6 : 3));
        cairo_stroke(cr);
        if (!labelled) continue;
        const std::string label = std::to_string(plot.buckets[i]);
        pictureText(cr, x - textWidth(cr, kTickSize, false, label) / 2, bottom + 19, kTickSize, false, label);
    }
    const std::string bucketTitle = "bucket (scenarios of like optimal length)";
    pictureText(cr, (left + right) / 2 - textWidth(cr, kLabelSize, false, bucketTitle) / 2, bottom + 40, kLabelSize,
                false, bucketTitle);
    cairo_save(cr);
    // The title is placed by moving the origin and turning it a quarter turn, so the text runs
    // upward; the half-width offset centres it along the panel's height.
    cairo_translate(cr, left - kAxisSpace + 16, (top + bottom) / 2 + textWidth(cr, kLabelSize, false, axis.title) / 2);
    cairo_rotate(cr, -M_PI / 2);
    pictureText(cr, 0, 0, kLabelSize, false, axis.title);
    cairo_restore(cr);
    // Axes and frame are still drawn when there is nothing to plot, with this note in the middle.
    if (n == 0 || plot.methods.empty()) {
        const std::string none = "no data";
        pictureText(cr, (left + right) / 2 - textWidth(cr, kLabelSize, false, none) / 2, (top + bottom) / 2, kLabelSize,
                    false, none);
    }

    // The lines; a line is broken where a bucket has no value. The axes hold every value, so
    // nothing needs clipping (which some SVG readers draw badly).
    cairo_save(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (size_t k = 0; k < plot.methods.size(); ++k) {
        const BatchPlotMethod& m = plot.methods[k];
        const std::vector<std::optional<double>>& values = expansions ? m.expansions : m.microseconds;
        // The bound check allows a method's values to be shorter than the bucket list; missing
        // entries act like absent values.
        auto has = [&](size_t i) { return i < values.size() && (expansions ? onLogScale(values[i]) : present(values[i])); };
        setSource(cr, m.colour);
        // Segments join only neighbouring buckets that both have a value, and all of a method's
        // segments are stroked as one path.
        for (size_t i = 0; i + 1 < n; ++i) {
            if (!has(i) || !has(i + 1)) continue;
            cairo_move_to(cr, bucketX(a, i, n), axis.y(*values[i]));
            cairo_line_to(cr, bucketX(a, i + 1, n), axis.y(*values[i + 1]));
        }
        cairo_stroke(cr);
        // Marks on every value while they have room, and always on a value without neighbours.
        const bool room = n <= 40;
        for (size_t i = 0; i < n; ++i) {
            const bool alone = (i == 0 || !has(i - 1)) && !has(i + 1);
            if (has(i) && (room || alone)) mark(cr, int(k), bucketX(a, i, n), axis.y(*values[i]));
        }
    }
    // Restoring drops the thick round-capped line style before the frame is drawn over the lines.
    cairo_restore(cr);
    setSource(cr, palette.text);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, left + 0.5, top + 0.5, a.width - 1, a.height - 1);
    cairo_stroke(cr);
}

void drawPlot(cairo_t* cr, const BatchPlot& plot, const BatchPlotLayout& l) {
    const PicturePalette& palette = picturePalette();
    // Order matters: background first, then the title, both panels and the legend on top.
    startPicture(cr, palette);
    pictureText(cr, kMargin, kMargin + 18, kTitleSize, true, plot.title);
    drawPanel(cr, plot, l.expansions, expansionsAxis(plot, l.expansions), true, palette);
    drawPanel(cr, plot, l.time, timeAxis(plot, l.time), false, palette);
    const std::vector<LegendPlace> places = legendPlaces(cr, plot, l.width);
    for (size_t k = 0; k < plot.methods.size(); ++k) {
        const BatchPlotMethod& m = plot.methods[k];
        // The legend is drawn with the same places and row height that layoutWith reserved space
        // for.
        const double x = places[k].x, y = l.legendTop + places[k].row * kLegendRow + 8;
        setSource(cr, m.colour);
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, x, y), cairo_line_to(cr, x + kSampleWidth, y);
        cairo_stroke(cr);
        // The legend mark uses the same shape index k as the method's points in the panels.
        mark(cr, int(k), x + kSampleWidth / 2, y);
        setSource(cr, palette.text);
        pictureText(cr, x + kSampleWidth + 6, y + 4.5, kLabelSize, false, m.label);
    }
}

// cairo calls this for each chunk of PNG data; the closure is the string that collects the whole
// file.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

BatchPlotLayout layoutBatchPlot(const BatchPlot& plot) {
    // A 1-by-1 surface is enough here, since the context only measures text.
    Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    cairo_t* cr = cairo_create(scratch.get());
    const BatchPlotLayout l = layoutWith(cr, plot);
    cairo_destroy(cr);
    return l;
}

bool writeBatchPlot(const BatchPlot& plot, const std::string& path, std::string& error) {
    const BatchPlotLayout l = layoutBatchPlot(plot);
    std::string bytes;
    TextLayer layer;
    // The output format follows the path's name: SVG when isSvgName accepts it, otherwise PNG.
    const bool svg = isSvgName(path);
    Surface surface(
        svg ? newSvgSurface(bytes, l.width, l.height) : cairo_image_surface_create(CAIRO_FORMAT_RGB24, l.width, l.height));
    // The text layer is attached only for SVG and is combined with the bytes by withLabels after
    // the surface is finished.
    if (svg) attachTextLayer(surface.get(), &layer);
    cairo_t* cr = cairo_create(surface.get());
    drawPlot(cr, plot, l);
    // The status is read before the context is destroyed; encoding is tried only if drawing
    // succeeded.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS) {
        if (svg) {
            // Finishing the SVG surface completes its output, so the bytes are whole only after
            // this call.
            cairo_surface_finish(surface.get());
            status = cairo_surface_status(surface.get());
            bytes = withLabels(bytes, layer);
        } else {
            status = cairo_surface_write_to_png_stream(surface.get(), appendPng, &bytes);
        }
    }
    // A failure in drawing, finishing or PNG encoding is reported with cairo's message, and no
    // file is written.
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot draw " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return writeOutputFile(path, bytes, error);
}
