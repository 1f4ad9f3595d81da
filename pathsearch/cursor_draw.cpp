// gridroute's cursor marker, and one frame of the controls: the keys, then the marker.
#include "pathsearch/path_search.h"

#include <GL/gl.h>

void PathSearch::handleControls(const KeyState& keys) {
    applyKeys(keys);
    drawCursor();
}

void PathSearch::drawCursor() const {
    if (!isTile(cursor)) {
        return;
    }
    const Vector3& c = board->tiles[cursor].centre;
    glDisable(GL_LIGHTING);
    glPointSize(12.0f);
    glBegin(GL_POINTS);
    glColor3f(0.4f, 0.6f, 0.4f);
    glVertex3f(c.x, 1.0f, c.z);
    glEnd();
    glEnable(GL_LIGHTING);
}
