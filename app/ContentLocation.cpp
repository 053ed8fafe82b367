#include "app/ContentLocation.h"

#include <system_error>

namespace app {

std::filesystem::path ExecutableDir() {
    std::error_code error;
    // Linux names the running binary here; elsewhere (the browser) there is no file to be relative to.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return {};
    return self.parent_path();
}

std::string FindContentDir(const std::filesystem::path& executableDir, const std::string& sourceContentDir) {
    if (!executableDir.empty()) {
        for (const std::filesystem::path& candidate :
             {executableDir / "content", executableDir / ".." / "share" / "racer" / "content"}) {
            std::error_code error;
            if (std::filesystem::is_directory(candidate, error)) return candidate.lexically_normal().string();
        }
    }
    return sourceContentDir;
}

}  // namespace app
