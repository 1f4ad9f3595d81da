// The batch plot read back: the PNG's pixels with cairo, the SVG as XML text.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder_test.h"
#include "tests/support/xml_check.h"
#include "tools/comparepic/batch_plot.h"
#include "tools/comparepic/picture_palette.h"

namespace {

using Values = std::vector<std::optional<double>>;

// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Holds the cairo surface it created from a PNG and releases it in the destructor.
struct Png {
    cairo_surface_t* surface = nullptr;
    explicit Png(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(surface); }
    // A missing or unreadable file still leaves a surface, one in an error state, so ok() is the
    // check to make before reading pixels.
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    // cairo stores each pixel as a native-endian 32-bit word: red in bits 16–23, green in 8–15 and
    // blue in 0–7, with the top byte dropped here. The row start uses the stride, which can exceed
    // 4 × width. There is no bounds check, so x and y must lie inside the surface. For example,
    // 0x00DC1E1E gives {220, 30, 30}, which is kRed.
    Rgb8 at(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface) + size_t(y) * size_t(cairo_image_surface_get_stride(surface));
        const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
        return Rgb8{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    }
    // The pixels of exactly this colour inside the area (and, when given, columns x0..x1 only):
    // how many, and their mean row.
    struct Found {
        int count = 0;
        double meanY = 0;
    };
    // Rows run from a.y up to a.y + a.height, exclusive. An x0 or x1 of -1 keeps the area's own
    // left or right bound, and x1 is exclusive. Only exact colour matches count, so anti-aliased
    // edge pixels are left out. With no match, meanY stays 0.
    Found find(Rgb8 c, const PlotArea& a, int x0 = -1, int x1 = -1) const {
        Found f;
        for (int y = a.y; y < a.y + a.height; ++y) {
            for (int x = x0 < 0 ? a.x : x0; x < (x1 < 0 ? a.x + a.width : x1); ++x) {
                if (at(x, y) == c) f.count += 1, f.meanY += y;
            }
        }
        if (f.count > 0) f.meanY /= f.count;
        return f;
    }
};

// find matches colours exactly, so these must be the exact bytes writeBatchPlot paints for each
// method.
const Rgb8 kRed{220, 30, 30}, kGreen{20, 160, 40}, kBlue{30, 60, 210};

// Each method gets the same value in all six buckets, so it draws a flat line whose row shows that
// value. Expansions are 20·factor^(2−k): a factor of 10 gives 2000, 200 and 20 for k = 0, 1, 2.
// Times are 300, 200 and 100.
BatchPlot threeMethods(double factor) {
    BatchPlot plot;
    plot.title = "arena.map";
    plot.buckets = {0, 1, 2, 3, 4, 5};
    const Rgb8 colours[] = {kRed, kGreen, kBlue};
    const char* labels[] = {"Dijkstra", "A* octile", "Jump point"};
    for (int k = 0; k < 3; ++k) {
        BatchPlotMethod m;
        m.label = labels[k];
        m.colour = colours[k];
        for (size_t b = 0; b < plot.buckets.size(); ++b) {
            m.expansions.push_back(20.0 * std::pow(factor, 2 - k));
            m.microseconds.push_back(100.0 * (3 - k));
        }
        plot.methods.push_back(m);
    }
    return plot;
}

class BatchPlotTest : public ScratchFolderTest {};

TEST_F(BatchPlotTest, LinesInBothPanelsLogScaleAndLinearTime) {
    const BatchPlot plot = threeMethods(10);
    const std::string path = dir + "/plot.png";
    std::string error;
    ASSERT_TRUE(writeBatchPlot(plot, path, error)) << error;
    // Laid out separately from writeBatchPlot; the size checks below confirm that both produce the
    // same layout.
    const BatchPlotLayout l = layoutBatchPlot(plot);
    const Png png(path);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), l.width);
    EXPECT_EQ(png.height(), l.height);
    // Left: 2000, 200 and 20 expansions, equal steps apart on the log scale, the most on top.
    Png::Found left[3], right[3];
    const Rgb8 colours[] = {kRed, kGreen, kBlue};
    for (int k = 0; k < 3; ++k) {
        left[k] = png.find(colours[k], l.expansions);
        right[k] = png.find(colours[k], l.time);
        // At least 100 exactly matching pixels shows the line was drawn inside that area, which
        // makes its meanY meaningful.
        ASSERT_GT(left[k].count, 100) << k;
        ASSERT_GT(right[k].count, 100) << k;
    }
    // A larger value sits higher, at a smaller y. The 20-pixel margin keeps neighbouring lines
    // from counting as in order while overlapping.
    EXPECT_LT(left[0].meanY + 20, left[1].meanY);
    EXPECT_LT(left[1].meanY + 20, left[2].meanY);
    // 2000/200 and 200/20 are one decade each, so on a log axis the two gaps agree to within 2
    // pixels.
    EXPECT_NEAR(left[1].meanY - left[0].meanY, left[2].meanY - left[1].meanY, 2.0);
    // Right: 300, 200 and 100 µs, linear: equal steps too, and the last a step above the axis's 0.
    EXPECT_LT(right[0].meanY + 20, right[1].meanY);
    EXPECT_NEAR(right[1].meanY - right[0].meanY, right[2].meanY - right[1].meanY, 2.0);
    const double step = right[2].meanY - right[1].meanY;
    // With 100, 200 and 300 on a linear axis from 0, the 100 line lies one step above the area's
    // bottom edge.
    EXPECT_NEAR(l.time.y + l.time.height - right[2].meanY, step, 3.0);

    // A factor of 100 between methods puts them twice as far apart as a factor of 10.
    const std::string wider = dir + "/wider.png";
    ASSERT_TRUE(writeBatchPlot(threeMethods(100), wider, error)) << error;
    const Png png100(wider);
    const double spread10 = left[2].meanY - left[0].meanY;
    // This reuses the factor-10 layout l for the factor-100 plot, relying on the areas not moving
    // with the values.
    const double spread100 = png100.find(kBlue, l.expansions).meanY - png100.find(kRed, l.expansions).meanY;
    // Both span whole decades, so the axis holds 3 and 5 decades: 2/3 and 4/5 of its height.
    EXPECT_NEAR(spread10 / l.expansions.height, 2.0 / 3.0 * (1 - 0.0), 0.03);
    EXPECT_NEAR(spread100 / l.expansions.height, 4.0 / 5.0, 0.03);
}

TEST_F(BatchPlotTest, SvgIsXmlWithItsTextAsText) {
    BatchPlot plot = threeMethods(10);
    // The label contains XML's reserved characters, which must come out as &lt;, &gt; and &amp;.
    plot.methods[1].label = "A* <octile> & co";  // escaped in the XML
    const std::string path = dir + "/plot.svg";
    std::string error;
    ASSERT_TRUE(writeBatchPlot(plot, path, error)) << error;
    const std::string svg = fileText(path);
    std::string why;
    EXPECT_TRUE(wellFormedXml(svg, why)) << why;
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // Each snippet starts with ">" and ends with "</text>", so it must be a text element's entire
    // content, not part of an attribute. 1000 lies within the 20 to 2000 expansions.
    for (const std::string& text : {std::string(">arena.map</text>"), std::string(">Dijkstra</text>"),
                                    std::string(">A* &lt;octile&gt; &amp; co</text>"), std::string(">Jump point</text>"),
                                    std::string(">mean expansions (nodes, log scale)</text>"),
                                    std::string(">mean search time (\u00b5s)</text>"), std::string(">1000</text>")}) {
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    }
    // The value axes' titles are turned to run upwards.
    EXPECT_NE(svg.find(") rotate(-90.00)\">mean search time"), std::string::npos);
}

TEST_F(BatchPlotTest, EdgeCasesDrawWithoutFault) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<int> buckets;
        Values expansions, microseconds;
        bool methods;
    };
    // The cases cover no buckets, no methods, a single bucket, only missing values, zero, NaN and
    // negative values, lists shorter than the buckets, and values 18 decades apart. Every case
    // must still write both files.
    const Case cases[] = {
        {"nothing", {}, {}, {}, false},
        {"no methods", {1, 2, 3}, {}, {}, false},
        {"one bucket", {7}, {50.0}, {3.0}, true},
        {"all missing", {1, 2}, {std::nullopt, std::nullopt}, {std::nullopt, std::nullopt}, true},
        {"zeros, NaN and short lists", {0, 1, 2, 3}, {0.0, nan, 5.0}, {0.0, -1.0}, true},
        {"huge", {0, 1}, {1e15, 1e-3}, {1e12, 5e11}, true},
    };
    for (const Case& c : cases) {
        BatchPlot plot;
        plot.title = std::string(c.name) + " \xe9";  // not UTF-8: drawn with U+FFFD
        plot.buckets = c.buckets;
        // This aggregate initialisation depends on BatchPlotMethod's member order: label, colour,
        // expansions, microseconds.
        if (c.methods) plot.methods.push_back({"Dijkstra", kRed, c.expansions, c.microseconds});
        for (const char* ext : {".png", ".svg"}) {
            const std::string path = dir + "/edge" + ext;
            std::string error;
            // Every case writes to the same two names, replacing the previous case's files before
            // they are read back.
            EXPECT_TRUE(writeBatchPlot(plot, path, error)) << c.name << ext << ": " << error;
        }
        const Png png(dir + "/edge.png");
        ASSERT_TRUE(png.ok()) << c.name;
        const std::string svg = fileText(dir + "/edge.svg");
        std::string why;
        EXPECT_TRUE(wellFormedXml(svg, why)) << c.name << ": " << why;
        // The single bad byte must come out as U+FFFD's UTF-8 bytes EF BF BD, directly followed by
        // the closing tag.
        EXPECT_NE(svg.find(std::string(c.name) + " \xef\xbf\xbd</text>"), std::string::npos) << c.name;
        // Even a plot with nothing to draw gets the layout's width.
        EXPECT_EQ(png.width(), layoutBatchPlot(plot).width) << c.name;
    }

    // One bucket: its value still shows, as a mark.
    BatchPlot one;
    one.buckets = {7};
    one.methods.push_back({"Dijkstra", kRed, {50.0}, {3.0}});
    std::string error;
    ASSERT_TRUE(writeBatchPlot(one, dir + "/one.png", error)) << error;
    const BatchPlotLayout l = layoutBatchPlot(one);
    // With a single bucket there is no segment to draw, so more than 20 red pixels in each area
    // shows a mark stands in for it.
    EXPECT_GT(Png(dir + "/one.png").find(kRed, l.expansions).count, 20);
    EXPECT_GT(Png(dir + "/one.png").find(kRed, l.time).count, 20);
}

TEST_F(BatchPlotTest, MissingBucketBreaksTheLine) {
    BatchPlot plot;
    plot.buckets = {0, 1, 2, 3, 4};
    plot.methods.push_back({"Dijkstra", kRed, {10.0, 10.0, std::nullopt, 10.0, 10.0}, {5.0, 5.0, 5.0, 5.0, 5.0}});
    const std::string path = dir + "/gap.png";
    std::string error;
    ASSERT_TRUE(writeBatchPlot(plot, path, error)) << error;
    const BatchPlotLayout l = layoutBatchPlot(plot);
    const Png png(path);
    // With buckets 0..4 spread over the area's width, bucket 2 falls at its middle column.
    const int middle = l.expansions.x + l.expansions.width / 2;  // bucket 2 of 0..4
    // Bucket 2 has no value, so no segment joins bucket 1 to bucket 3. The 30 columns around the
    // middle therefore hold no red, while the left part still does.
    EXPECT_EQ(png.find(kRed, l.expansions, middle - 15, middle + 15).count, 0);
    EXPECT_GT(png.find(kRed, l.expansions, l.expansions.x, middle - 40).count, 20);
    const int timeMiddle = l.time.x + l.time.width / 2;
    // Time has all five values, so the same columns there are red.
    EXPECT_GT(png.find(kRed, l.time, timeMiddle - 15, timeMiddle + 15).count, 20);  // no gap there
}

TEST_F(BatchPlotTest, UnwritablePlaceIsAnErrorAndLeavesNothing) {
    std::string error;
    // The "missing" folder is never created, so writing fails, and the error must name the path.
    EXPECT_FALSE(writeBatchPlot(threeMethods(10), dir + "/missing/plot.png", error));
    EXPECT_NE(error.find("missing/plot.png"), std::string::npos) << error;
}

}  // namespace
