/*
 * Copies the framebuffer to a PNG in three steps: read it back as RGBA, turn the rows over while
 * dropping alpha, then encode. It needs a current GL context and reads whichever framebuffer is
 * bound for reading.
 */
#include "platform/window/Screenshot.h"

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "platform/window/GlApi.h"

namespace platform {

Status WriteFramebufferPng(const std::string& path, int width, int height) {
    // Tested before the casts to size_t, where a negative size would become a huge one.
    if (width <= 0 || height <= 0) return Fail(ErrorCode::Usage, path, "nothing to capture: the framebuffer is empty");
    // RGBA is the one read-back format every GL and GLES context accepts.
    const size_t rgbaRow = static_cast<size_t>(width) * 4;
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> pixels(rgbaRow * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return Fail(ErrorCode::Internal, path, "glReadPixels failed");
    // GL hands rows bottom-up; PNG wants them top-down.
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    // With a height of 3, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        const uint8_t* src = pixels.data() + rgbaRow * (static_cast<size_t>(height) - 1 - y);
        uint8_t* dst = flipped.data() + row * y;
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    // The stride is exactly width * 3 bytes, since the flipped rows carry no padding.
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row)))
        return Fail(ErrorCode::IoFailed, path, "cannot write");
    return {};
}

}  // namespace platform
