#include "platform/window/Screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/window/GlApi.h"

namespace platform {

std::string WriteFramebufferPng(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return "nothing to capture: the framebuffer is empty";
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return "glReadPixels failed";
    // GL hands rows bottom-up; PNG wants them top-down.
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row)))
        return "cannot write " + path;
    return {};
}

}  // namespace platform
