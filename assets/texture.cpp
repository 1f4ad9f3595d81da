// Texture's GL side: loading (the reader after the unpack alignment), upload and material.
#include "assets/texture.h"

#include <GL/gl.h>

#include <cstdio>

void Texture::loadTga(const char* path) {
    std::printf("loading %s   ", path != nullptr ? path : "");
    // Rows of every later upload are byte-aligned (a 3-pixel RGB row is 9 bytes).
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    readTga(path);
}

// Binds textureName as the current 2D texture and gives it the image: repeat in both directions,
// nearest-texel minification, OpenGL's default magnification, no mipmaps. The first row of
// imageData becomes texture row t = 0.
void Texture::upload(int textureName) {
    glBindTexture(GL_TEXTURE_2D, GLuint(textureName));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(pixelFormat()), imageWidth, imageHeight, 0, pixelFormat(),
                 GL_UNSIGNED_BYTE, imageData);
}

unsigned Texture::pixelFormat() const {
    return bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
}

// The material for front and back faces; ambient, specular and emission keep OpenGL's defaults.
void Texture::applyMaterial() {
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
}
