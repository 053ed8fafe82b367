/*
 * Checks that parsed content files are reused between loads and dropped as soon as a file changes.
 * CountingSource wraps a real source and counts reads, while Race loads the same level into a
 * world of its own, so two races in a test share nothing but the source they are given. Read
 * counts show whether a document was reused, and the gate counts show which text the scene was
 * built from. The last test drives ParsedDocumentCache directly.
 */
#include "platform/content/ParsedDocumentCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>

#include "platform/content/ContentLoader.h"
#include "platform/content/DirectorySource.h"
#include "tests/platform/content/ContentFixture.h"
#include "tests/platform/content/ContentTestTypes.h"

using namespace platform;
using namespace platform::content;
using namespace content_test;

namespace {

constexpr const char* kTemplateFile = "templates/Gate.template.json";
constexpr const char* kLevelFile = "scenes/Level1.scene.json";

// The count ends up in the Probe of each gate, so a loaded scene reveals which version of the
// template it was built from.
std::string GateTemplate(int count) {
    return R"({"format": 1, "root": {"name": "Gate", "components": [
        {"type": "ContentTest.Probe", "fields": {"count": )" +
           std::to_string(count) + "}}]}}";
}

Files GateFiles(int count) {
    Files files = BaseFiles();
    files[kTemplateFile] = GateTemplate(count);
    // The level uses the template twice, so a load that read the file once per instance would show
    // up as two reads.
    files[kLevelFile] =
        R"({"format": 1, "name": "Level1", "objects": [{"template": "templates/Gate"}, {"template": "templates/Gate"}]})";
    return files;
}

/// Serves another source's files and counts how often each one is read; `stamps` false hides the stamps.
class CountingSource final : public ContentSource {
public:
    CountingSource(std::shared_ptr<const ContentSource> inner, bool stamps)
        : inner_(std::move(inner)), stamps_(stamps) {}
    [[nodiscard]] Result<std::string> Read(const std::string& relativePath) const override {
        // Counted before the call is passed on, so a read that fails counts too. The map is
        // mutable because Read is const.
        ++reads_[relativePath];
        return inner_->Read(relativePath);
    }
    [[nodiscard]] std::vector<std::string> List(const std::string& folder, const std::string& suffix) const override {
        return inner_->List(folder, suffix);
    }
    [[nodiscard]] std::string DisplayName(const std::string& relativePath) const override {
        return inner_->DisplayName(relativePath);
    }
    [[nodiscard]] std::optional<ContentStamp> Stamp(const std::string& relativePath) const override {
        // Without a stamp there is nothing to tell whether a file has changed, so a later load has
        // to read it again.
        return stamps_ ? inner_->Stamp(relativePath) : std::nullopt;
    }
    [[nodiscard]] int Reads(const std::string& relativePath) const {
        auto it = reads_.find(relativePath);
        return it == reads_.end() ? 0 : it->second;
    }

private:
    std::shared_ptr<const ContentSource> inner_;
    bool stamps_;
    mutable std::map<std::string, int> reads_;
};

/// One race's world and loader over a shared source; the level's gates are what the race would see.
struct Race {
    // The body runs after all members are initialised, so LoadScene can safely fill errors and
    // scene, which are declared after the loader.
    explicit Race(std::shared_ptr<const ContentSource> source) : loader(world, std::move(source)) {
        scene = loader.LoadScene("Level1", 1, errors);
    }
    [[nodiscard]] std::vector<int> GateCounts() const {
        std::vector<int> counts;
        // A failed load leaves scene null and gives an empty list here.
        if (!scene) return counts;
        for (const auto& root : scene->RootObjects())
            if (auto* probe = root->GetComponent<Probe>()) counts.push_back(probe->count);
        return counts;
    }
    // The world must be declared before the loader, which is constructed with it and is destroyed
    // before it.
    World world;
    ContentLoader loader;
    ContentErrors errors;
    Scene* scene = nullptr;
};

TEST(ParsedDocumentCacheTest, ASecondLoadFromTheSameSourceReadsNoFileAgain) {
    struct Case {
        const char* name;
        bool stamps;
        int readsAfterTwoLoads;
    };
    // With stamps the second race reuses the document, so the total stays at 1. Without them each
    // race reads the file once, which makes 2, yet the two gates within one race still share a
    // read.
    for (const Case& c : {Case{"with stamps", true, 1}, Case{"without stamps", false, 2}}) {
        SCOPED_TRACE(c.name);
        // A new source for each case starts with no reads and no parsed documents from the case
        // before.
        auto source = std::make_shared<CountingSource>(ToSource(GateFiles(4)), c.stamps);
        Race first(source);
        ASSERT_NE(first.scene, nullptr) << FormatErrors(first.errors);
        EXPECT_EQ(source->Reads(kTemplateFile), 1) << "two instances in one load share one read";
        Race second(source);
        ASSERT_NE(second.scene, nullptr) << FormatErrors(second.errors);
        EXPECT_EQ(source->Reads(kTemplateFile), c.readsAfterTwoLoads);
        EXPECT_EQ(source->Reads(kLevelFile), c.readsAfterTwoLoads);
        EXPECT_EQ(first.GateCounts(), (std::vector<int>{4, 4}));
        EXPECT_EQ(second.GateCounts(), (std::vector<int>{4, 4}));
        // Only the parsed text is shared: each world has its own prototype and its own instances.
        ContentErrors errors;
        const SceneObject* a = first.loader.LoadTemplate("templates/Gate", errors);
        const SceneObject* b = second.loader.LoadTemplate("templates/Gate", errors);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Both worlds are still alive, so different addresses prove that these are separate
        // objects.
        EXPECT_NE(a, b);
        EXPECT_NE(first.scene->RootObjects().front().get(), second.scene->RootObjects().front().get());
    }
}

TEST(ParsedDocumentCacheTest, AReplacedMemoryFileIsReadAgain) {
    auto memory = ToSource(GateFiles(4));
    auto source = std::make_shared<CountingSource>(memory, true);
    Race first(source);
    ASSERT_NE(first.scene, nullptr) << FormatErrors(first.errors);
    // Set replaces the text behind the counting wrapper, and the stamp passed through from the
    // inner source has to show the change.
    memory->Set(kTemplateFile, GateTemplate(9));
    Race second(source);
    ASSERT_NE(second.scene, nullptr) << FormatErrors(second.errors);
    EXPECT_EQ(source->Reads(kTemplateFile), 2);
    EXPECT_EQ(source->Reads(kLevelFile), 1) << "an unchanged file keeps its parsed document";
    // The first race was built before the change and keeps its own objects, so it still holds 4
    // while the second holds 9.
    EXPECT_EQ(first.GateCounts(), (std::vector<int>{4, 4}));
    EXPECT_EQ(second.GateCounts(), (std::vector<int>{9, 9}));
}

TEST(ParsedDocumentCacheTest, AChangedOrBrokenFileOnDiskIsReadAgain) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("document-cache-" + std::to_string(::getpid()) + "-" +
                                                       std::to_string(std::random_device{}()));
    WriteFiles(root, GateFiles(4));
    auto source = std::make_shared<CountingSource>(std::make_shared<DirectorySource>(root), true);
    {
        Race first(source);
        ASSERT_NE(first.scene, nullptr) << FormatErrors(first.errors);
        EXPECT_EQ(first.GateCounts(), (std::vector<int>{4, 4}));
    }
    // Only the template is rewritten. The level file stays as it was and should not be read again.
    WriteFiles(root, {{kTemplateFile, GateTemplate(12345)}});  // another size, so another stamp at any clock grain
    {
        Race second(source);
        ASSERT_NE(second.scene, nullptr) << FormatErrors(second.errors);
        EXPECT_EQ(second.GateCounts(), (std::vector<int>{12345, 12345}));
    }
    // The text breaks off after "root", so it cannot be parsed. The document of the previous
    // version must not be served in its place.
    WriteFiles(root, {{kTemplateFile, "{\"format\": 1, \"root\": "}});
    {
        Race broken(source);
        EXPECT_EQ(broken.scene, nullptr);
        EXPECT_NE(FormatErrors(broken.errors).find("Gate.template.json"), std::string::npos)
            << FormatErrors(broken.errors);
    }
    // One read each for the original, the changed and the broken template makes 3. The level was
    // read by the first race alone.
    EXPECT_EQ(source->Reads(kTemplateFile), 3);
    EXPECT_EQ(source->Reads(kLevelFile), 1);
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

TEST(ParsedDocumentCacheTest, AFileKeepsItsDocumentOnlyForTheStampItWasReadWith) {
    ParsedDocumentCache cache;
    auto doc = std::make_shared<const nlohmann::json>(nlohmann::json{{"format", 1}});
    cache.Store("a.json", ContentStamp{10, 5}, doc);
    // Comparing the pointers shows that Find returns the stored document itself and not an equal
    // copy.
    EXPECT_EQ(cache.Find("a.json", ContentStamp{10, 5}), doc);
    // A stamp matches only when both of its values do: {10, 6} and {11, 5} each differ from {10,
    // 5} in one value, and both miss.
    EXPECT_EQ(cache.Find("a.json", ContentStamp{10, 6}), nullptr);
    EXPECT_EQ(cache.Find("a.json", ContentStamp{11, 5}), nullptr);
    EXPECT_EQ(cache.Find("b.json", ContentStamp{10, 5}), nullptr);
    cache.Forget("a.json");
    // After Forget even the stamp that matched before finds nothing.
    EXPECT_EQ(cache.Find("a.json", ContentStamp{10, 5}), nullptr);
}

}  // namespace
