/*
 * Fills the jump tables in two passes over the padded grid's own cells: the four straight
 * directions first, then the four diagonals, because a diagonal entry reads the straight entries
 * of the cell it steps to. Each entry comes from the next cell's entry in the same direction.
 */
#include "octile/jump_tables.h"

JumpTables jumpTables(const OctileGrid& g) {
    JumpTables t;
    const int s = g.stride, rows = g.height + 2;
    const unsigned char* pass = g.passable.data();
    t.steps.assign(size_t(s) * size_t(rows) * 8, 0);
    std::int16_t* steps = t.steps.data();
    const int first = s + 1, last = g.height * s + g.width;  // the map's own cells, in index order
    // One run per direction; each cell's entry needs that of the next cell along the run, so
    // the cells go against the run's direction.
    auto inside = [&](int c) { return c % s != 0 && c % s != s - 1; };
    const int straight[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int k = 0; k < 4; ++k) {
        const int dx = straight[k][0], dy = straight[k][1];
        const int d = dx + dy * s, side = dy == 0 ? s : 1, dir = jumpDirection(dx, dy);
        for (int i = 0; i <= last - first; ++i) {
            // With d positive (east, south, south-east, south-west) the cells go from last down to
            // first, so c + d is filled already; border cells are skipped and keep 0.
            const int c = d > 0 ? last - i : first + i;
            if (!inside(c)) continue;
            const int n = c + d;
            int v = 0;
            if (!pass[n]) {
                v = 0;
            } else if ((pass[n + side] && !pass[c + side]) || (pass[n - side] && !pass[c - side])) {
                v = 1;
            } else {
                const int w = steps[size_t(n) * 8 + size_t(dir)];
                // Moves the next cell's count one further from zero: a blocked next cell gives 0,
                // the cell before it -1, then -2; a jump point one step ahead gives 1, then 2.
                v = w > 0 ? w + 1 : w - 1;
            }
            steps[size_t(c) * 8 + size_t(dir)] = std::int16_t(v);
        }
    }
    const int diagonal[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 4; ++k) {
        const int dx = diagonal[k][0], dy = diagonal[k][1];
        const int d = dx + dy * s, dir = jumpDirection(dx, dy);
        const int alongX = jumpDirection(dx, 0), alongY = jumpDirection(0, dy);
        for (int i = 0; i <= last - first; ++i) {
            const int c = d > 0 ? last - i : first + i;
            if (!inside(c)) continue;
            const int n = c + d;
            int v = 0;
            // The step needs both cells it passes beside, so that no corner is cut.
            if (!pass[n] || !pass[c + dx] || !pass[c + dy * s]) {
                v = 0;
            } else if (steps[size_t(n) * 8 + size_t(alongX)] > 0 || steps[size_t(n) * 8 + size_t(alongY)] > 0) {
                v = 1;
            } else {
                const int w = steps[size_t(n) * 8 + size_t(dir)];
                v = w > 0 ? w + 1 : w - 1;
            }
            steps[size_t(c) * 8 + size_t(dir)] = std::int16_t(v);
        }
    }
    return t;
}
