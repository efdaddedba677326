// A preference store opened on a fuzzed file: open, read, set, save, reopen and read again.
#include "FuzzSupport.h"
#include "engine/storage/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    const auto& dir = fuzzing::FreshDataFolder();
    fuzzing::WriteFile(dir / engine::PrefsStore::kFileName, std::string_view(reinterpret_cast<const char*>(data), size));
    {
        engine::PrefsStore store(dir, engine::PrefsStore::RetryPolicy{10, 1});
        (void)store.GetInt("coins");
        (void)store.GetString("name");
        store.SetInt("coins", store.GetInt("coins") + 1);
        store.SetString("name", "cat");
        store.DeleteKey("gone");
        store.Save();
    }
    engine::PrefsStore reopened(dir, engine::PrefsStore::RetryPolicy{10, 1});
    (void)reopened.GetInt("coins");
    return 0;
}
