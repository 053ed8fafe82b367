#pragma once
// A throw-away content folder for the sim tests: project.json, a main scene and level scenes written by the test.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace sim_test {

class TempContent {
public:
    explicit TempContent(const std::string& tag) {
        // Process id and a counter: ctest runs tests as parallel processes, where addresses may repeat.
        static std::atomic<int> made{0};
        root_ = std::filesystem::temp_directory_path() /
                ("racer-sim-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        Write("project.json", R"({"format": 1, "scenes": ["Game", "Level1"]})");
        Write("scenes/Game.scene.json", R"({"format": 1, "name": "Game", "objects": []})");
    }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    [[nodiscard]] std::string Path() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

}  // namespace sim_test
