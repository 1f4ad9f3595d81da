// The browser's GL emulation collects a glBegin/glEnd batch in one temporary vertex buffer of
// 2 MiB, and indexes quads with 16 bits: a batch of over about 26,000 coloured quads failed with
// a TypeError in getTempVertexBuffer. The calls a batch is made of go through
// web/gl_batches.cpp, which ends a long batch of separate primitives (points, lines, triangles,
// quads) after a whole primitive and begins a new one of the same kind: the same picture,
// drawn in pieces the emulation can hold. Nothing else changes.
#pragma once
#include_next <GL/gl.h>

#ifdef __cplusplus
extern "C" {
#endif
void webBatchBegin(GLenum mode);
void webBatchEnd(void);
void webBatchVertex2f(GLfloat x, GLfloat y);
void webBatchVertex3f(GLfloat x, GLfloat y, GLfloat z);
void webBatchVertex3fv(const GLfloat* v);
void webBatchColor3f(GLfloat r, GLfloat g, GLfloat b);
void webBatchColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void webBatchColor3fv(const GLfloat* v);
void webBatchColor4fv(const GLfloat* v);
void webBatchNormal3f(GLfloat x, GLfloat y, GLfloat z);
void webBatchNormal3fv(const GLfloat* v);
void webBatchTexCoord2f(GLfloat s, GLfloat t);
void webBatchTexCoord2fv(const GLfloat* v);
#ifdef __cplusplus
}
#endif

#ifndef WEB_GL_BATCHES_SOURCE
#define glBegin webBatchBegin
#define glEnd webBatchEnd
#define glVertex2f webBatchVertex2f
#define glVertex3f webBatchVertex3f
#define glVertex3fv webBatchVertex3fv
#define glColor3f webBatchColor3f
#define glColor4f webBatchColor4f
#define glColor3fv webBatchColor3fv
#define glColor4fv webBatchColor4fv
#define glNormal3f webBatchNormal3f
#define glNormal3fv webBatchNormal3fv
#define glTexCoord2f webBatchTexCoord2f
#define glTexCoord2fv webBatchTexCoord2fv
#endif
