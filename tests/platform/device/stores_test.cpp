/*
 * Checks what the device services keep between runs and what they refuse. Restart stands for
 * ending and starting the app, after which the services fetched with Shared read their files
 * again. They treat damage differently: preferences start empty, while credentials and settings
 * raise an error that names the file.
 */
#include <gmock/gmock.h>

#include "platform/core/error.h"
#include "platform/device/credential_store.h"
#include "platform/device/device_info.h"
#include "platform/device/link_opener.h"
#include "platform/device/local_notifications.h"
#include "platform/device/preferences.h"
#include "platform/device/settings.h"
#include "support/expect_error.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using testing::HasSubstr;
using Device = RuntimeTest;

TEST_F(Device, PreferencesOutlastTheRunAndStartEmptyWhenDamaged) {
    Shared<Preferences>().SetFloat("volume", 0.7f);
    Shared<Preferences>().SetString("name", "夜");
    Restart();
    EXPECT_EQ(Shared<Preferences>().GetFloat("volume"), 0.7f);
    EXPECT_EQ(Shared<Preferences>().GetString("name"), "夜");
    EXPECT_EQ(Shared<Preferences>().GetInt("name", 3), 3);

    WriteFile(options.dataFolder / "preferences.json", "{\"volume\":");
    Restart();
    EXPECT_FALSE(Shared<Preferences>().HasKey("volume"));
}

TEST_F(Device, CredentialsAreOwnerOnlyAndNeverReplacedWhenDamaged) {
    using std::filesystem::perms;
    EXPECT_FALSE(Shared<CredentialStore>().Get("uuid"));
    Shared<CredentialStore>().Set("uuid", "1");
    Shared<CredentialStore>().Set("guid", "2");
    Restart();
    CredentialStore& store = Shared<CredentialStore>();
    EXPECT_EQ(store.Get("uuid"), "1");
    EXPECT_EQ(std::filesystem::status(store.File()).permissions(), perms::owner_read | perms::owner_write);

    for (const char* damaged : {"", "{\"uuid\":\"1", "{\"uuid\":1}"}) {
        // There is no restart here, so Get and Set must look at the file anew. Damage at uuid also
        // fails a request for guid, and Set throws instead of writing over credentials that might
        // still be rescued.
        WriteFile(store.File(), damaged);
        EXPECT_THAT(ErrorOf([&] { store.Get("guid"); }), HasSubstr(store.File().string()));
        EXPECT_THROW(store.Set("uuid", "new"), Error);
        EXPECT_EQ(ReadTextFile(store.File()), damaged);
    }
}

TEST_F(Device, ASettingsFileOverlaysTheBuiltInSettingsOrIsNamedInTheError) {
    AddResource("settings.json", R"({"host": "built-in", "port": 1})");
    // Settings are read when the object is built, so the option has to be set before Restart.
    // Further down, a bare Settings() reads the changed file again.
    options.settingsFile = folder / "mine.json";
    WriteFile(*options.settingsFile, R"({"port": 2})");
    Restart();
    EXPECT_EQ(Shared<Settings>().GetString("host"), "built-in");
    EXPECT_EQ(Shared<Settings>().GetInt("port"), 2);
    EXPECT_THAT(ErrorOf([] { Shared<Settings>().GetString("absent"); }), HasSubstr("\"absent\""));

    for (const char* bad : {R"({"port": "2"})", "[]", "{"}) {
        WriteFile(*options.settingsFile, bad);
        EXPECT_THAT(ErrorOf([] { Settings(); }), HasSubstr("mine.json")) << bad;
    }
    // The built-in settings decide which names exist, so a misspelt one is reported and not passed
    // over.
    WriteFile(*options.settingsFile, R"({"port": 2, "prot": 3})");
    EXPECT_THAT(ErrorOf([] { Settings(); }), HasSubstr("mine.json: there is no setting \"prot\""));
}

TEST_F(Device, OpensOnlyOutsideAddresses) {
    // A refused address does not throw; it just stays out of Opened. The accepted ones arrive
    // there unchanged, shell characters included.
    for (const char* url : {"https://example.com/?a=$(x)", "mailto:a@example.com", "FILE:///etc/passwd", "/bin/sh",
                            "--help", "", "https://a\n"}) {
        Shared<LinkOpener>().Open(url);
    }
    EXPECT_THAT(Shared<LinkOpener>().Opened(),
                testing::ElementsAre("https://example.com/?a=$(x)", "mailto:a@example.com"));
}

TEST_F(Device, MeasuresFreeSpaceBeforeTheCacheFolderExists) {
    // A folder that does not exist cannot be asked for its free space, so the figure has to come
    // from one above it.
    options.cacheFolder = folder / "not/yet/made";
    Restart();
    EXPECT_GT(Shared<DeviceInfo>().FreeMegabytes(), 0);
}

TEST_F(Device, NotificationsFallDueUnlessReplacedOrCancelled) {
    auto& notifications = Shared<LocalNotifications>();
    notifications.Schedule({.id = 1, .delayMs = 500, .title = "replaced"});
    notifications.Schedule({.id = 1, .delayMs = 2000, .title = "ticket"});
    notifications.Schedule({.id = 2, .delayMs = 500, .title = "cancelled"});
    notifications.Schedule({.id = 3, .delayMs = -5, .title = "overdue"});
    notifications.Cancel(2);
    // After one second only id 3 has come, as a negative delay counts as already due. Id 2 was
    // cancelled, and id 1 waits for 2000 ms because the second call replaced the first.
    RunSeconds(1);
    ASSERT_EQ(notifications.Delivered().size(), 1u);
    EXPECT_TRUE(notifications.Find(1));
    RunSeconds(1.1);
    EXPECT_EQ(notifications.Delivered().back().title, "ticket");
    EXPECT_FALSE(notifications.Find(1));
}

}  // namespace
}  // namespace quillora::test
