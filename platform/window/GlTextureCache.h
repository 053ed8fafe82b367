#pragma once
#include <map>
#include <string>
#include <string_view>

namespace platform {

/// Textures by name, read once from `<contentRoot>/textures/<name>.png` and kept for the context's life.
/// A name that cannot be read (or that leaves the folder) is reported once and yields 0 (draw untextured).
/// Needs a current GL context for its whole life.
class GlTextureCache {
public:
    explicit GlTextureCache(std::string contentRoot) : contentRoot_(std::move(contentRoot)) {}
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The GL texture for `name`, loading it on first use; 0 when it cannot be had.
    unsigned int Get(std::string_view name);

private:
    std::string contentRoot_;
    std::map<std::string, unsigned int, std::less<>> textures_;
};

}  // namespace platform
