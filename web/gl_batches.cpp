// Long glBegin/glEnd batches drawn in pieces the browser's GL emulation can hold (see
// web/include/GL/gl.h). A piece ends after a whole primitive once it holds kBatchVertices
// vertices; the new piece begins at the next call of the batch, so a batch that ends right there
// leaves no empty piece. Every vertex of a batch carries the same attributes (the emulation
// lays them out by the first vertex), so the new piece needs nothing repeated.
#define WEB_GL_BATCHES_SOURCE
#include <GL/gl.h>

namespace {

// A multiple of 1, 2, 3 and 4 vertices; at most 64 bytes a vertex (position, colour, normal,
// texture coordinates) it stays well within the 2 MiB buffer and the 16-bit quad indices.
constexpr int kBatchVertices = 24576;

struct Batch {
    GLenum mode = 0;
    bool open = false;
    bool splittable = false;
    int vertices = 0;
    bool splitDue = false;
};
Batch batch;

// Before any call inside a batch: begins the next piece when the last one is full.
void beforeCall() {
    if (batch.splitDue) {
        batch.splitDue = false;
        glEnd();
        glBegin(batch.mode);
    }
}

void afterVertex() {
    if (batch.open && batch.splittable && ++batch.vertices >= kBatchVertices) {
        batch.vertices = 0;
        batch.splitDue = true;
    }
}

}  // namespace

extern "C" {

void webBatchBegin(GLenum mode) {
    batch = Batch();
    batch.mode = mode;
    batch.open = true;
    batch.splittable = mode == GL_POINTS || mode == GL_LINES || mode == GL_TRIANGLES ||
                       mode == GL_QUADS;
    glBegin(mode);
}

void webBatchEnd(void) {
    batch = Batch();
    glEnd();
}

void webBatchVertex2f(GLfloat x, GLfloat y) { beforeCall(); glVertex2f(x, y); afterVertex(); }
void webBatchVertex3f(GLfloat x, GLfloat y, GLfloat z) { beforeCall(); glVertex3f(x, y, z); afterVertex(); }
void webBatchVertex3fv(const GLfloat* v) { beforeCall(); glVertex3fv(v); afterVertex(); }
void webBatchColor3f(GLfloat r, GLfloat g, GLfloat b) { beforeCall(); glColor3f(r, g, b); }
void webBatchColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { beforeCall(); glColor4f(r, g, b, a); }
void webBatchColor3fv(const GLfloat* v) { beforeCall(); glColor3fv(v); }
void webBatchColor4fv(const GLfloat* v) { beforeCall(); glColor4fv(v); }
void webBatchNormal3f(GLfloat x, GLfloat y, GLfloat z) { beforeCall(); glNormal3f(x, y, z); }
void webBatchNormal3fv(const GLfloat* v) { beforeCall(); glNormal3fv(v); }
void webBatchTexCoord2f(GLfloat s, GLfloat t) { beforeCall(); glTexCoord2f(s, t); }
void webBatchTexCoord2fv(const GLfloat* v) { beforeCall(); glTexCoord2fv(v); }

}  // extern "C"
