#pragma once

#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "platform/core/files.h"
#include "support/runtime_test.h"

namespace quillora::data::test {

using quillora::test::RunFrames;
using quillora::test::RunSeconds;

/// The two stores on one object, as the base scene holds them.
class DataTest : public quillora::test::RuntimeTest {
protected:
    void StartStores() {
        Object& managers = Object::Create("managers");
        master = managers.AddComponent<MasterDataManager>();
        user = managers.AddComponent<UserDataManager>();
    }

    /// Ends the app and starts it again on the same files, with fresh stores.
    void RestartStores() {
        Restart();
        StartStores();
    }

    Path UserFile(const char* name) const { return options.dataFolder / "app" / "usr" / name; }
    Path CacheFile(const Path& name) const { return options.cacheFolder / "app" / "ms" / name; }
    std::string FileHex(const Path& path) const { return ToHex(ReadFile(path)); }

    Handle<MasterDataManager> master;
    Handle<UserDataManager> user;
};

inline Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

}  // namespace quillora::data::test
