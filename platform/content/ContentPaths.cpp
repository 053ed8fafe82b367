/*
 * Checks content paths and turns asset, template and scene names into relative file names. The
 * check returns a reason rather than a bool, so an empty string means the path passed; the three
 * builders only join strings and check nothing themselves.
 */
#include "platform/content/ContentPaths.h"

namespace platform::content {

std::string CheckContentPath(std::string_view path) {
    if (path.empty()) return "empty path";
    if (path.size() > 200) return "path is longer than 200 characters";
    size_t start = 0;
    // Running while `start` equals the size lets "a/" yield a last, empty segment and be refused;
    // for "a/b", `start` becomes 4, past the size of 3, and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) return "path has an empty segment";
        if (segment == "." || segment == "..") return "path may not contain \".\" or \"..\"";
        for (char c : segment) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.' || c == ' ';
            if (!ok) return "path may only use letters, digits, '_', '-', '.', ' ' and '/'";
        }
        start = end + 1;
    }
    return {};
}

std::string AssetFile(std::string_view assetPath) {
    return "assets/" + std::string(assetPath) + std::string(kAssetSuffix);
}

std::string TemplateFile(std::string_view templatePath) {
    return std::string(templatePath) + std::string(kTemplateSuffix);
}

std::string SceneFile(std::string_view sceneName) {
    return "scenes/" + std::string(sceneName) + std::string(kSceneSuffix);
}

}  // namespace platform::content
