/*
 * Runs the shared settings store contract against the in-memory store, through a backend whose
 * MakeEmpty returns a new MemorySettingsStore on each call.
 */
#include "platform/settings/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include "tests/platform/settings/SettingsStoreContract.h"

namespace platform {
namespace {

struct MemoryBackend {
    std::unique_ptr<SettingsStore> MakeEmpty() { return std::make_unique<MemorySettingsStore>(); }
};

}  // namespace

namespace settings_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Memory, SettingsStoreContract, ::platform::MemoryBackend);
}  // namespace settings_contract

}  // namespace platform
