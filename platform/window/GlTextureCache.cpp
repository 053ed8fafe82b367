/*
 * Turns a texture name into a GL texture id through a map that is consulted first and filled on a
 * miss. A miss checks the name, decodes the PNG, uploads it with mipmaps and stores the id, or
 * stores 0 after a warning, so a failed name is not tried again. The destructor deletes the stored
 * ids, so callers must not.
 */
#include "platform/window/GlTextureCache.h"

#include <stb_image.h>

#include "platform/log/Logger.h"
#include "platform/window/GlApi.h"

namespace platform {
namespace {

// The name becomes part of a file path, so a leading slash, a backslash or ".." anywhere refuses
// it: "cars/red" passes, "a..b" does not.
bool SafeTextureName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/' &&
           name.find('\\') == std::string_view::npos;
}

}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [name, id] : textures_)
        if (id) glDeleteTextures(1, &id);
}

unsigned int GlTextureCache::Get(std::string_view textureName) {
    if (auto it = textures_.find(textureName); it != textures_.end()) return it->second;
    const std::string name(textureName);
    unsigned int id = 0;
    if (!SafeTextureName(name)) {
        Logger::Instance().Warning("texture '" + name + "': names must lie under content/textures/");
    } else {
        const std::string path = contentRoot_ + "/textures/" + name + ".png";
        int w = 0, h = 0, channels = 0;
        // Asking for 4 channels fixes the layout at RGBA whatever the file holds, which the upload
        // below relies on.
        unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
        if (!pixels) {
            Logger::Instance().Warning("texture '" + name + "': cannot read " + path + "; drawing flat colour");
        } else {
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            stbi_image_free(pixels);
        }
    }
    textures_.emplace(name, id);
    return id;
}

}  // namespace platform
