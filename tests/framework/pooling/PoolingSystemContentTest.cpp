// A pool entry without a template: refused when content loads (as `racer validate` reports it), and skipped with one
// warning, never an error, when code builds such an entry.
#include <gtest/gtest.h>

#include <string>

#include "framework/pooling/PoolingSystem.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "tests/platform/content/ContentFixture.h"

using platform::content::ContentErrors;
using ZentroFramework::Game::Utilities::PoolingSystem;

TEST(PoolingSystemContentTest, AnEntryWithoutATemplateIsRefusedAtLoadWithFileAndPointer) {
    content_test::Files files = content_test::BaseFiles();
    // This template exists, which makes entry 0 valid and leaves entry 1 as the only possible
    // cause of an error.
    files["templates/Tire.template.json"] = R"({"format": 1, "root": {"name": "Tire"}})";
    files["scenes/Level2.scene.json"] = R"({"format": 1, "name": "Level2", "objects": [
        {"name": "Pool", "components": [{"type": "PoolingSystem", "fields": {"poolingItems": [
            {"prefab": {"template": "templates/Tire"}, "amount": 2},
            {"amount": 3}]}}]}]})";
    platform::World world;
    platform::content::ContentLoader loader(world, content_test::ToSource(files));
    ContentErrors errors;
    // One bad entry fails the whole scene; the loader does not return it with a shorter list.
    EXPECT_EQ(loader.LoadScene("Level2", 2, errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("Level2.scene.json"), std::string::npos) << errors[0].file;
    EXPECT_EQ(errors[0].pointer, "/objects/0/components/0/fields/poolingItems/1");
    EXPECT_NE(errors[0].message.find("missing required field \"prefab\""), std::string::npos) << errors[0].message;
}

TEST(PoolingSystemContentTest, AnEntryWithoutATemplateMadeInCodeIsSkippedWithOneWarningAndNoError) {
    // Created before the world so that it is already listening when the pool is built.
    platform::LogCapture capture;
    platform::World world;
    auto& pool = world.CreateObject("Pool").AddComponent<PoolingSystem>();
    pool.AddItem(nullptr, 3);
    // Entries are processed in Start, which runs in this first frame, so the warning comes from
    // here and not from AddItem.
    world.Frame(0.02f);
    // The skipped entry keeps its index, so asking for pool 0 is still valid and gives an empty
    // list.
    EXPECT_TRUE(pool.PooledItems(0).empty());
    EXPECT_EQ(pool.GetPooledItem("Tire"), nullptr);
    EXPECT_EQ(capture.Count(platform::LogLevel::Error), 0);
    // Counted after the lookup by name above, so this also shows that searching past the empty
    // entry does not warn again.
    EXPECT_EQ(capture.Count(platform::LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("pool entry 0 has no template"));
}
