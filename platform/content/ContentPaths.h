#pragma once
#include <string>
#include <string_view>

namespace platform::content {

/// The content format this build reads and writes.
inline constexpr int kFormatVersion = 1;

inline constexpr std::string_view kAssetSuffix = ".asset.json";
inline constexpr std::string_view kTemplateSuffix = ".template.json";
inline constexpr std::string_view kSceneSuffix = ".scene.json";
inline constexpr std::string_view kTemplatePrefix = "templates/";
inline constexpr std::string_view kProjectFile = "project.json";

/// Empty when `path` is a well-formed content path ('/'-separated segments of letters, digits, '_', '-', '.',
/// ' ', no empty, "." or ".." segments); otherwise why it is not.
[[nodiscard]] std::string CheckContentPath(std::string_view path);
/// "assets/<path>.asset.json".
[[nodiscard]] std::string AssetFile(std::string_view assetPath);
/// "templates/Tire" -> "templates/Tire.template.json".
[[nodiscard]] std::string TemplateFile(std::string_view templatePath);
/// "scenes/<Name>.scene.json".
[[nodiscard]] std::string SceneFile(std::string_view sceneName);

}  // namespace platform::content
