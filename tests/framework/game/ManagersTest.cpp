/*
 * Builds a small project in memory, starts a host on it and checks the asset list that a loaded
 * Managers holds. The first helper splices a JSON list into an otherwise fixed project, the second
 * wraps that source in host options, and each test then asks the host's loader for the asset.
 * Problems come back in the error list passed to the loader, not as exceptions the tests catch.
 */
#include "framework/game/Managers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/GameHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/MemorySource.h"

using ZentroFramework::Game::Managers;

namespace {

// The argument is pasted in as raw JSON, so it has to be a complete value. Only economy/Currency
// and events/onSomething exist as targets for a reference.
std::shared_ptr<platform::content::MemorySource> ContentWithManagers(const std::string& managersField) {
    auto source = std::make_shared<platform::content::MemorySource>();
    source->Set("project.json", R"({"format": 1, "scenes": ["Game"]})");
    source->Set("assets/economy/Currency.asset.json", R"({"format": 1, "type": "Currency", "name": "Currency"})");
    source->Set("assets/events/onSomething.asset.json", R"({"format": 1, "type": "GameEvent", "name": "onSomething"})");
    source->Set(
        "assets/Managers.asset.json",
        R"({"format": 1, "type": "Managers", "name": "Managers", "fields": {"managers": )" + managersField + "}}");
    return source;
}

GameHost::Options On(std::shared_ptr<platform::content::MemorySource> source) {
    GameHost::Options o;
    o.contentSource = std::move(source);
    return o;
}

}  // namespace

TEST(ManagersTest, HoldsTheAuthoredAssetsInTheirOrder) {
    GameHost host(On(ContentWithManagers(R"([{"asset": "events/onSomething"}, {"asset": "economy/Currency"}])")));
    platform::content::ContentErrors errors;
    const Managers* managers = host.Loader().LoadAsset<Managers>("Managers", errors);
    ASSERT_NE(managers, nullptr) << (errors.empty() ? std::string() : errors.front().ToString());
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(managers->GetManagers().size(), 2u);
    // Stops the test here if an entry is null, since the lines below dereference both.
    ASSERT_TRUE(managers->GetManagers()[0] && managers->GetManagers()[1]);
    EXPECT_EQ(managers->GetManagers()[0]->Path(), "events/onSomething");
    EXPECT_EQ(managers->GetManagers()[1]->Path(), "economy/Currency");
    EXPECT_EQ(managers->GetManagers()[1]->GetWorld(), &host.GetWorld()) << "a listed asset is loaded into the run";
}

TEST(ManagersTest, AReferenceToNoAssetIsAContentErrorNamingTheFileAndPlace) {
    GameHost host(On(ContentWithManagers(R"([{"asset": "economy/Currency"}, {"asset": "nowhere/Missing"}])")));
    platform::content::ContentErrors errors;
    (void)host.Loader().LoadAsset<Managers>("Managers", errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().file, "content/assets/Managers.asset.json");
    // The index counts from zero: entry 0 resolves, so the error must point at entry 1.
    EXPECT_EQ(errors.front().pointer, "/fields/managers/1/asset");
}
