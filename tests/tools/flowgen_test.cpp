// flowgen as a process on mazes the tests write, read back the way streamview reads its field:
// the project's TGA loader, FlowField and ParticleSystem.
#include <gtest/gtest.h>

#include <cairo.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder_test.h"
#include "apps/streamview/flow_field.h"
#include "apps/streamview/particle_system.h"
#include "assets/texture.h"
#include "tests/apps/streamview/field_fixture.h"
#include "core/quiet_stream.h"
#include "tests/support/tool_run.h"
#include "tools/flowgen/field_preview.h"
#include "tools/mazekit/maze_grid.h"

namespace {

const std::string flowgen = FLOWGEN_PATH;

class FlowgenTest : public ScratchFolderTest {};

// A perfect maze of side cells as a text grid: (side - 1) / 2 maze cells a side, walls one cell
// thick, a blocked row and column added when side is even; `loops` inner walls knocked out.
std::vector<std::string> generatedMaze(int side, unsigned long long seed, int loops) {
    const int k = (side - 1) / 2;
    MazeGrid grid(k, k);
    MazeRandom random(seed);
    grid.carveDepthFirst(random, {0, 0});
    grid.addLoops(random, loops);
    std::vector<std::string> rows(size_t(side), std::string(size_t(side), '#'));
    for (int x = 0; x < k; ++x) {
        for (int y = 0; y < k; ++y) {
            rows[size_t(2 * y + 1)][size_t(2 * x + 1)] = '.';
            if (x + 1 < k && grid.isOpenBetween({x, y}, {x + 1, y})) rows[size_t(2 * y + 1)][size_t(2 * x + 2)] = '.';
            if (y + 1 < k && grid.isOpenBetween({x, y}, {x, y + 1})) rows[size_t(2 * y + 2)][size_t(2 * x + 1)] = '.';
        }
    }
    return rows;
}

std::string gridText(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

// The field streamview would build from the file.
struct LoadedField {
    Texture image;
    FlowField field;
    ReleaseCells releaseField{field};
    QuietStream quiet;
    int side = 0;

    explicit LoadedField(const std::string& path) {
        image.readTga(path.c_str());
        side = image.width();
        field.console = &quiet;
        field.build(float(image.width()), float(image.height()), image.pixels(), image.bytesPerPixel);
    }
    ~LoadedField() { image.releaseImage(); }
    // The ground picture's texel over field cell (x, y): column x, row y.
    const unsigned char* texel(int x, int y) const {
        return image.pixels() + 3 * (size_t(y) * size_t(side) + size_t(x));
    }
    const FlowCell& cell(int x, int y) const { return field.cells[size_t(x) * size_t(side) + size_t(y)]; }
};

// Breadth-first steps to the goal over the free cells of a text grid; -1 where it cannot be
// reached. Index y * width + x.
std::vector<int> stepsToGoal(const std::vector<std::string>& rows, int gx, int gy) {
    const int h = int(rows.size()), w = int(rows[0].size());
    std::vector<int> d(size_t(w * h), -1);
    std::vector<int> queue{gy * w + gx};
    d[size_t(gy * w + gx)] = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        const int x = queue[i] % w, y = queue[i] / w;
        const int nx[4] = {x + 1, x, x - 1, x}, ny[4] = {y, y + 1, y, y - 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
            if (rows[size_t(ny[k])][size_t(nx[k])] == '#') continue;
            if (d[size_t(ny[k] * w + nx[k])] >= 0) continue;
            d[size_t(ny[k] * w + nx[k])] = d[size_t(queue[i])] + 1;
            queue.push_back(ny[k] * w + nx[k]);
        }
    }
    return d;
}

struct MazeCase {
    const char* name;
    std::vector<std::string> rows;
};

std::vector<MazeCase> fieldCases() {
    return {
        {"corridors and a dead end",
         {"########", "#......#", "#.##.#.#", "#.#..#.#", "#...##.#", "########"}},
        {"open room with a pillar and a cut-off pocket",
         {"..........", "..........", "....##....", "....##....", "..........", "#######.##", "#...#.....",
          "#...#.....", "#####....."}},
        {"maze 21 with loops", generatedMaze(21, 7, 12)},
        {"maze 40", generatedMaze(40, 3, 0)},
    };
}

}  // namespace

// Every arrow of a free cell has a positive component towards a neighbour one step nearer the
// goal; following the arrows from any cell at all, walls and padding included, ends at the goal;
// and the ground under the arrows shows the maze the right way round.
TEST_F(FlowgenTest, ArrowsFollowTheDistanceAndTheGroundShowsTheMaze) {
    for (const MazeCase& c : fieldCases()) {
        SCOPED_TRACE(c.name);
        const std::string maze = write("maze.txt", gridText(c.rows));
        const Outcome o = run(flowgen, "'" + maze + "' '" + dir + "/field.tga'");
        ASSERT_EQ(o.status, 0) << o.out;
        LoadedField f(dir + "/field.tga");
        const int h = int(c.rows.size()), w = int(c.rows[0].size());
        ASSERT_EQ(f.side, std::max(32, std::max(w, h)));
        ASSERT_EQ(f.field.cellCount, f.side * f.side);
        // The default goal: the last free cell in reading order.
        int gx = -1, gy = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (c.rows[size_t(y)][size_t(x)] != '#') gx = x, gy = y;
        const std::vector<int> d = stepsToGoal(c.rows, gx, gy);
        int reach = 0, free = 0, farthest = 0;
        for (int v : d) reach += v >= 0, farthest = std::max(farthest, v);
        for (const std::string& row : c.rows) free += int(std::count(row.begin(), row.end(), '.'));
        std::ostringstream line;
        line << "goal cell (" << gx << ", " << gy << "); " << reach << " of " << free
             << " free cells reach it; the farthest is " << farthest << " steps away\n";
        EXPECT_EQ(o.out, line.str());

        auto blocked = [&](int x, int y) { return x >= w || y >= h || c.rows[size_t(y)][size_t(x)] == '#'; };
        auto dist = [&](int x, int y) { return blocked(x, y) ? -1 : d[size_t(y * w + x)]; };
        const int nx[4] = {1, 0, -1, 0}, ny[4] = {0, 1, 0, -1};
        const unsigned char* goalTexel = f.texel(gx, gy);
        for (int x = 0; x < f.side; ++x) {
            for (int y = 0; y < f.side; ++y) {
                const FlowCell& cell = f.cell(x, y);
                // The ground: the texel under this cell's arrow.
                const unsigned char* t = f.texel(x, y);
                EXPECT_NEAR(cell.position.x, -f.side / 10.0 + (x + 0.5) * 0.2, 1e-4);
                EXPECT_NEAR(cell.position.z, -f.side / 10.0 + (y + 0.5) * 0.2, 1e-4);
                if (blocked(x, y)) {
                    EXPECT_LT(t[1], 40) << x << "," << y;
                } else {
                    EXPECT_GE(t[1], 80) << x << "," << y;
                    if (x != gx || y != gy) {
                        EXPECT_LT(t[1] + t[2], goalTexel[1] + goalTexel[2]);
                    }
                }
                const int dc = dist(x, y);
                if (dc <= 0) continue;
                bool downhill = false;
                for (int k = 0; k < 4; ++k) {
                    const int ax = x + nx[k], ay = y + ny[k];
                    if (ax < 0 || ay < 0 || ax >= w || ay >= h || dist(ax, ay) != dc - 1) continue;
                    downhill = downhill || cell.direction.x * nx[k] + cell.direction.z * ny[k] > 0.01f;
                    // Nearer the goal is brighter.
                    EXPECT_GE(f.texel(ax, ay)[1], t[1]);
                }
                EXPECT_TRUE(downhill) << "cell " << x << "," << y;
            }
        }
        // Walking the arrows, one cell at a time towards the neighbour an arrow favours most,
        // reaches the goal from everywhere.
        for (int x0 = 0; x0 < f.side; ++x0) {
            for (int y0 = 0; y0 < f.side; ++y0) {
                int x = x0, y = y0, steps = 0;
                while ((x != gx || y != gy) && steps <= f.side * f.side) {
                    const FlowCell& cell = f.cell(x, y);
                    int best = 0;
                    for (int k = 1; k < 4; ++k)
                        if (cell.direction.x * nx[k] + cell.direction.z * ny[k] >
                            cell.direction.x * nx[best] + cell.direction.z * ny[best])
                            best = k;
                    x = std::min(f.side - 1, std::max(0, x + nx[best]));
                    y = std::min(f.side - 1, std::max(0, y + ny[best]));
                    ++steps;
                }
                EXPECT_TRUE(x == gx && y == gy) << "from " << x0 << "," << y0 << " (" << c.name << ")";
                if (x != gx || y != gy) break;
            }
        }
    }
}

// The proof: streamview's own particles, with its emission schedule and dynamics, stream through
// generated mazes to the goal. At least 90 % of the 1000 particles end within 2 cells of it.
TEST_F(FlowgenTest, StreamviewsParticlesReachTheGoal) {
    struct Size {
        int side;
        unsigned long long seed;
        int loops;
    };
    for (const Size& size : {Size{16, 1, 0}, Size{24, 5, 4}, Size{32, 2, 0}, Size{48, 3, 10}, Size{64, 4, 0},
                             Size{64, 9, 40}}) {
        SCOPED_TRACE("maze " + std::to_string(size.side));
        const std::vector<std::string> rows = generatedMaze(size.side, size.seed, size.loops);
        const std::string maze = write("maze.txt", gridText(rows));
        const Outcome o = run(flowgen, "'" + maze + "' '" + dir + "/field.tga'");
        ASSERT_EQ(o.status, 0) << o.out;
        LoadedField f(dir + "/field.tga");
        // The goal: the last free cell, the far corner of the maze.
        const int k = (size.side - 1) / 2;
        const FlowCell& goal = f.cell(2 * k - 1, 2 * k - 1);
        const float reach = 2 * f.field.cellSizeX;

        ParticleSystem particles;
        int frameCounter = 0;
        int frames = 0, near = 0;
        const int maxFrames = 400000;
        while (frames < maxFrames) {
            particles.update(nextEmitCell(frameCounter), f.field);
            ++frames;
            if (frames < maxParticles || frames % 100 != 0) continue;
            near = 0;
            for (const Particle& p : particles.particles) {
                const double dx = p.position.x - goal.position.x, dz = p.position.z - goal.position.z;
                near += std::sqrt(dx * dx + dz * dz) <= reach;
            }
            if (near >= 900) break;
        }
        EXPECT_GE(near, 900) << "after " << frames << " frames";
        const std::vector<int> d = stepsToGoal(rows, 2 * k - 1, 2 * k - 1);
        std::printf("maze %d x %d (%d loops, farthest cell %d steps from the goal): 90 %% of the particles within "
                    "2 cells of the goal after %d frames\n",
                    size.side, size.side, size.loops, *std::max_element(d.begin(), d.end()), frames);
        RecordProperty("frames_" + std::to_string(size.side) + "_" + std::to_string(size.seed), frames);
    }
}

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Wrong options end with status 2, bad files and goals with status 1 and one line naming the
// problem; nothing is written then, and an existing output is left as it was.
TEST_F(FlowgenTest, BadInputIsRefusedWithOneLine) {
    const std::string maze = write("maze.txt", "#####\n#...#\n#.#.#\n#####\n");
    const std::string damaged = write("damaged.map", "type octile\nheight 2\nwidth 3\nmap\n...\n.x.\n");
    const std::string wide = write("wide.txt", std::string(1100, '.') + "\n");
    const std::string big = dir + "/big.obj";
    ASSERT_EQ(run(MAZEGEN_PATH, "--cells 30 '" + big + "'").status, 0);
    const std::string out = dir + "/out.tga";
    struct Case {
        const char* name;
        std::string args;
        int status;
        std::string message;  // the start of the one line
    };
    const Case cases[] = {
        {"blocked goal", "--goal 0,0 '" + maze + "' '" + out + "'", 1, "flowgen: goal cell (0, 0) is blocked"},
        {"goal off the map", "--goal 5,1 '" + maze + "' '" + out + "'", 1,
         "flowgen: goal cell (5, 1) is not on the map (5 x 4 cells)"},
        {"goal not a cell", "--goal 3 '" + maze + "' '" + out + "'", 2, "flowgen: --goal: takes a cell X,Y, not 3"},
        {"damaged map", "'" + damaged + "' '" + out + "'", 1, "flowgen: " + damaged + ":6:"},
        {"map wider than a field", "'" + wide + "' '" + out + "'", 1,
         "flowgen: " + wide + ": the map has 1100 x 1 cells, more than streamview's largest field (1024 x 1024)"},
        {"board larger than a field", "--tile-size 0.05 '" + big + "' '" + out + "'", 1,
         "flowgen: " + big + ": the board has 1565 x 1565 tiles, more than streamview's largest field (1024 x 1024)"},
        {"goal off the board", "--goal 5000,0 '" + big + "' '" + out + "'", 1,
         "flowgen: goal cell (5000, 0) is not on the board ("},
        {"missing maze", "'" + dir + "/none.txt' '" + out + "'", 1, "flowgen: " + dir + "/none.txt"},
        {"unknown field", "--field whirl '" + out + "'", 2,
         "flowgen: --field: takes one of uniform:DEGREES, vortex, source, sink, saddle, double-gyre, not whirl"},
        {"uniform without degrees", "--field uniform '" + out + "'", 2,
         "flowgen: --field: uniform takes a heading in degrees, uniform:DEGREES (uniform:45, say), not uniform"},
        {"uniform with no number", "--field uniform:east '" + out + "'", 2,
         "flowgen: --field: uniform takes a heading in degrees, uniform:DEGREES (uniform:45, say), not uniform:east"},
        {"missing OBJ maze", "'" + dir + "/none.obj' '" + out + "'", 1,
         "flowgen: " + dir + "/none.obj: cannot open: No such file or directory"},
        {"field too small", "--field vortex --size 20 '" + out + "'", 2,
         "flowgen: --size: takes a whole number from 32 to 1024"},
        {"field too big", "--field vortex --size 5000 '" + out + "'", 2,
         "flowgen: --size: takes a whole number from 32 to 1024"},
        {"field with a maze", "--field sink '" + maze + "' '" + out + "'", 2, "flowgen: --field takes one file"},
        {"maze without output", "'" + maze + "'", 2, "flowgen: needs INPUT and OUT.tga"},
        {"goal with a field", "--field sink --goal 1,1 '" + out + "'", 2, "flowgen: --goal excludes --field"},
        {"output into no folder", "'" + maze + "' '" + dir + "/no/out.tga'", 1,
         "flowgen: cannot write " + dir + "/no/out.tga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("out.tga", "kept");
        const Outcome o = run(flowgen, c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out.compare(0, c.message.size(), c.message), 0) << o.out;
        const size_t lines = size_t(std::count(o.out.begin(), o.out.end(), '\n'));
        EXPECT_EQ(lines, c.status == 2 ? 2u : 1u) << o.out;
        EXPECT_EQ(fileBytes(out), "kept");
    }
}

// The output rule: a regular file is replaced whole, a link stays a link with its target
// replaced, and "-" is standard output (the one line then goes to standard error).
TEST_F(FlowgenTest, OutputsFollowTheSafeRule) {
    const std::string maze = write("maze.txt", "#####\n#...#\n#.#.#\n#####\n");
    ASSERT_EQ(run(flowgen, "'" + maze + "' '" + dir + "/plain.tga'").status, 0);
    const std::string field = fileBytes(dir + "/plain.tga");
    ASSERT_EQ(field.size(), 18u + 32 * 32 * 3);

    write("target.tga", "old");
    ASSERT_EQ(symlink((dir + "/target.tga").c_str(), (dir + "/link.tga").c_str()), 0);
    ASSERT_EQ(run(flowgen, "'" + maze + "' '" + dir + "/link.tga'").status, 0);
    struct stat st;
    ASSERT_EQ(lstat((dir + "/link.tga").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(fileBytes(dir + "/target.tga"), field);

    const Outcome o = run("/bin/sh", "-c \"'" + flowgen + "' '" + maze + "' - 2>'" + dir + "/line.txt'\"");
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out == field) << o.out.size() << " bytes";
    EXPECT_EQ(fileBytes(dir + "/line.txt"),
              "goal cell (3, 2); 5 of 5 free cells reach it; the farthest is 4 steps away\n");
}

// Each classic field, read back by streamview's field: the arrows have the field's shape, and
// the ground shows a picture, not one flat colour.
TEST_F(FlowgenTest, ClassicFieldsHaveTheirShape) {
    struct Case {
        const char* name;
        // The expected heading at ground point (u, v), both -1 to 1 over the square.
        void (*flow)(double u, double v, double& fx, double& fz);
    };
    const Case cases[] = {
        {"uniform:90", [](double, double, double& fx, double& fz) { fx = 0, fz = 1; }},
        {"uniform:-135", [](double, double, double& fx, double& fz) { fx = -1, fz = -1; }},
        {"vortex", [](double u, double v, double& fx, double& fz) { fx = -v, fz = u; }},
        {"source", [](double u, double v, double& fx, double& fz) { fx = u, fz = v; }},
        {"sink", [](double u, double v, double& fx, double& fz) { fx = -u, fz = -v; }},
        {"saddle", [](double u, double v, double& fx, double& fz) { fx = u, fz = -v; }},
        {"double-gyre", [](double u, double v, double& fx, double& fz) {
             const double pi = 3.14159265358979, U = u + 1, V = (v + 1) / 2;
             fx = -std::sin(pi * U) * std::cos(pi * V), fz = std::cos(pi * U) * std::sin(pi * V);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = run(flowgen, std::string("--field ") + c.name + " --size 40 '" + dir + "/f.tga'");
        ASSERT_EQ(o.status, 0) << o.out;
        LoadedField f(dir + "/f.tga");
        ASSERT_EQ(f.side, 40);
        int shades[256] = {};
        int distinct = 0;
        for (int x = 0; x < 40; ++x) {
            for (int y = 0; y < 40; ++y) {
                distinct += shades[f.texel(x, y)[1]]++ == 0;
                double fx = 0, fz = 0;
                c.flow((x + 0.5) / 20 - 1, (y + 0.5) / 20 - 1, fx, fz);
                const double length = std::sqrt(fx * fx + fz * fz);
                if (length < 1e-6) continue;
                const FlowCell& cell = f.cell(x, y);
                // Within one red step (1.4 degrees) of the heading.
                EXPECT_GT((cell.direction.x * fx + cell.direction.z * fz) / (0.1 * length), std::cos(0.03))
                    << x << "," << y;
            }
        }
        EXPECT_GE(distinct, 8);
    }
}

// The preview, read back with cairo: the layout's size, the cells in the ground's colours seen
// from above (map row 0 at the top), and arrows drawn over them.
TEST_F(FlowgenTest, PreviewShowsTheGroundFromAbove) {
    const std::string maze = write("maze.txt", "#####\n#...#\n#.#.#\n#####\n");
    const Outcome o = run(flowgen, "--preview '" + dir + "/p.png' '" + maze + "' '" + dir + "/f.tga'");
    ASSERT_EQ(o.status, 0) << o.out;
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir + "/p.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const PreviewLayout l = layoutPreview(32, o.out.substr(0, o.out.find('\n')));
    EXPECT_EQ(cairo_image_surface_get_width(png), l.width);
    EXPECT_EQ(cairo_image_surface_get_height(png), l.height);
    LoadedField f(dir + "/f.tga");
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    int arrowPixels = 0;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 4; ++y) {
            // The cell's corner pixel shows the ground; an arrow crosses its middle.
            const unsigned char* corner = data + size_t(l.fieldY + y * l.cellPixels) * size_t(stride) +
                                          size_t(l.fieldX + x * l.cellPixels) * 4;  // B, G, R, unused
            EXPECT_EQ(corner[1], f.texel(x, y)[1]) << x << "," << y;
            EXPECT_EQ(corner[0], f.texel(x, y)[2]) << x << "," << y;
            for (int i = 0; i < l.cellPixels; ++i) {
                const size_t row = size_t(l.fieldY + y * l.cellPixels + l.cellPixels / 2);
                const unsigned char* p = data + row * size_t(stride) + size_t(l.fieldX + x * l.cellPixels + i) * 4;
                arrowPixels += p[1] != corner[1];
            }
        }
    }
    EXPECT_GT(arrowPixels, 20);
    cairo_surface_destroy(png);
}

// On a 512 x 512 map the cells are one pixel each, and the line flowgen prints is wider than
// the field: the preview's title goes onto more lines, all of it inside the picture and none of
// it over the cells.
TEST_F(FlowgenTest, PreviewTitleFitsOverALargeMap) {
    const std::string maze = write("big.txt", gridText(generatedMaze(512, 7, 2000)));
    const Outcome o = run(flowgen, "--preview '" + dir + "/p.png' '" + maze + "' '" + dir + "/f.tga'");
    ASSERT_EQ(o.status, 0) << o.out;
    const std::string title = o.out.substr(0, o.out.find('\n'));
    const PreviewLayout l = layoutPreview(512, title);
    ASSERT_EQ(l.cellPixels, 1);
    EXPECT_GE(l.titleLines.size(), 2u) << title;
    EXPECT_LE(l.titleWidth, 512);
    std::string joined;
    for (const std::string& line : l.titleLines) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, title);

    cairo_surface_t* png = cairo_image_surface_create_from_png((dir + "/p.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
    EXPECT_EQ(width, l.width);
    EXPECT_EQ(height, l.height);
    EXPECT_EQ(width, 512 + 2 * l.fieldX);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    auto inked = [&](int x, int y) {
        const unsigned char* p = data + size_t(y) * size_t(stride) + size_t(x) * 4;
        return p[0] < 200 || p[1] < 200 || p[2] < 200;
    };
    // Every title line leaves ink in its own band of rows; nothing is inked in the right margin
    // (a title running off the picture would be) or between the title and the cells.
    const int lines = int(l.titleLines.size());
    const int bandHeight = (l.fieldY - l.fieldX) / lines;
    for (int k = 0; k < lines; ++k) {
        int ink = 0;
        for (int y = l.fieldX + k * bandHeight; y < l.fieldX + (k + 1) * bandHeight; ++y)
            for (int x = 0; x < width; ++x) ink += inked(x, y);
        EXPECT_GT(ink, 50) << "line " << k << ": " << l.titleLines[size_t(k)];
    }
    for (int y = 0; y < l.fieldY; ++y) {
        for (int x = l.fieldX + 512; x < width; ++x) ASSERT_FALSE(inked(x, y)) << x << "," << y;
    }
    for (int x = 0; x < width; ++x) EXPECT_FALSE(inked(x, l.fieldY - 1)) << x;
    cairo_surface_destroy(png);
}

// An OBJ maze is read on the board gridroute builds over it at the tile size: the OBJ that
// mazegen writes for a map gives, at the map's own goal, the very headings of the map itself.
// The board's margin beyond the closing wall is free but cut off, and is counted so.
TEST_F(FlowgenTest, ObjMazeIsReadOnGridroutesBoard) {
    const std::vector<std::string> rows = generatedMaze(21, 11, 6);
    const std::string maze = write("maze.txt", gridText(rows));
    ASSERT_EQ(run(MAZEGEN_PATH, "--no-way-in --from-map '" + maze + "' '" + dir + "/maze.obj'").status, 0);
    const Outcome fromMap = run(flowgen, "--goal 19,19 '" + maze + "' '" + dir + "/map.tga'");
    const Outcome fromObj = run(flowgen, "--goal 19,19 --tile-size 0.5 '" + dir + "/maze.obj' '" + dir + "/obj.tga'");
    ASSERT_EQ(fromMap.status, 0) << fromMap.out;
    ASSERT_EQ(fromObj.status, 0) << fromObj.out;
    // 21 + 2 columns and rows: the margin column and row beyond the wall add 23 + 22 free tiles.
    int free = 0;
    for (const std::string& row : rows) free += int(std::count(row.begin(), row.end(), '.'));
    const std::string head = "goal cell (19, 19); " + std::to_string(free) + " of ";
    EXPECT_EQ(fromMap.out.compare(0, head.size(), head), 0) << fromMap.out;
    EXPECT_EQ(fromObj.out, head + std::to_string(free + 45) + fromMap.out.substr(fromMap.out.find(" free cells")));
    LoadedField a(dir + "/map.tga"), b(dir + "/obj.tga");
    ASSERT_EQ(a.side, b.side);
    for (int s = 0; s < a.side * a.side; ++s) ASSERT_EQ(a.image.pixels()[3 * s], b.image.pixels()[3 * s]) << s;
}
