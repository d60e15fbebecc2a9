#include "assets/texture.h"

#include <GL/glu.h>

void UploadImage(GLuint name, const CImage& image, GLint minFilter, GLint magFilter, GLint wrap)
{
    glBindTexture(GL_TEXTURE_2D, name);
    // The decoded rows carry no padding, whatever their width.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, image.bytesPerPixel, image.width, image.height, image.format,
                      image.type, image.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    if (wrap != KeepWrap)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
}

void LoadTexture(GLuint name, const std::string& path, GLint minFilter, GLint magFilter, GLint wrap)
{
    CImage image;
    image.Load(path);
    UploadImage(name, image, minFilter, magFilter, wrap);
    image.ReleasePixels();
}
