/*
 * Checks how a drama's manifest is read from XML, how its asset lists are merged into one lookup
 * by path, and how the encrypted file is cached. The parsing tests work on strings alone and need
 * no runtime. The cache test writes a file encrypted with the key from a descriptor, then loads it
 * through a coroutine that needs frames to finish. The last test reads such descriptors from a
 * server's MessagePack list.
 */
#include <gmock/gmock.h>

#include "content/storage/crypt.h"
#include "data/master/master_records.h"
#include "episode/manifest/manifest_cache.h"
#include "episode/manifest/quillora_manifest.h"
#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/core/task.h"
#include "support/expect_error.h"
#include "support/runtime_test.h"

namespace quillora::episode::test {
namespace {

using quillora::test::ErrorOf;
using testing::HasSubstr;

// The document mixes valid parts with ones the reader has to pass over: an unknown element holding
// an asset, an asset with an empty path and a note among the assets. Two paths are declared twice
// with different hashes, music/theme.ogg within one episode and thumbs/1.png across two, to show
// which declaration counts.
constexpr std::string_view MANIFEST = R"(<?xml version="1.0"?>
<manifest name="The Lamp" package="com.example.lamp" version="3" lang="en">
  <unknown><asset hash="zz" path="never"/></unknown>
  <episodes>
    <episode id="1" name="Prologue" thumbnail="thumbs/1.png">
      <assets>
        <asset hash="t1" path="thumbs/1.png"/>
        <asset hash="e1" path="music/theme.ogg"/>
        <asset hash="skip" path=""/>
      </assets>
      <chapters>
        <chapter id="1" name="Arrival" hash="s1" path="scripts/1.txt" canvas="Hall">
          <assets>
            <asset hash="c1" path="music/theme.ogg"/>
            <asset hash="s1" path="scripts/1.txt"/>
            <note/>
          </assets>
        </chapter>
      </chapters>
    </episode>
    <episode id="2" name="The Cellar">
      <chapters>
        <chapter id="1" name="Stairs" path="scripts/2.txt"><assets><asset hash="s2" path="scripts/2.txt"/></assets></chapter>
        <chapter id="2" name="Door" path="scripts/3.txt">
          <assets><asset hash="e2" path="thumbs/1.png"/><asset hash="s3" path="scripts/3.txt"/></assets>
        </chapter>
      </chapters>
    </episode>
  </episodes>
  <engine version="1"/>
  <resolution width="720" height="1280.5" available="true"/>
</manifest>)";

TEST(Manifest, ReadsTheDocument) {
    const QuilloraManifest manifest = QuilloraManifest::Parse(MANIFEST);
    EXPECT_EQ(manifest.PackageName, "com.example.lamp");
    EXPECT_EQ(manifest.Version, "3");
    EXPECT_EQ(manifest.Engine.VersionNumber(), 1);
    ASSERT_TRUE(manifest.Resolution);
    EXPECT_EQ(manifest.Resolution->height, 1280.5f);
    EXPECT_TRUE(manifest.Resolution->available);
    // Portrait is a plain value that stays at zero when its element is absent, whereas Resolution
    // is optional and can be tested for.
    EXPECT_EQ(manifest.Portrait.width, 0.0f);
    ASSERT_EQ(manifest.Episodes.size(), 2u);
    EXPECT_EQ(manifest.Episodes[0].Thumbnail, "thumbs/1.png");
    // A missing attribute reads as an empty string and is not an error.
    EXPECT_EQ(manifest.Episodes[1].Thumbnail, "");
    ASSERT_EQ(manifest.Episodes[1].Chapters.size(), 2u);
    EXPECT_EQ(manifest.Episodes[1].Chapters[1].Name, "Door");
    EXPECT_EQ(manifest.Episodes[0].Chapters[0].Canvas, "Hall");
    // The note beside the two assets is not counted.
    EXPECT_EQ(manifest.Episodes[0].Chapters[0].Assets.size(), 2u);
    // Chapters are found by their id and not by their position, which would be 1 here.
    EXPECT_EQ(manifest.Episodes[1].FindChapter(2)->Path, "scripts/3.txt");
    // An unknown id gives a null pointer, so callers must check before they dereference.
    EXPECT_EQ(manifest.FindEpisode(3), nullptr);
}

TEST(Manifest, LastDeclarationOfAPathWinsInItsFirstPlace) {
    QuilloraManifest manifest = QuilloraManifest::Parse(MANIFEST);
    std::vector<std::string> order;
    for (const AssetManifest& asset : manifest.GetAssets()) {
        // thumbs/1.png is met first as t1 and takes the first place; when e2 turns up in the
        // second episode it replaces the hash there and is not appended at the end. The same
        // happens to music/theme.ogg, from e1 to c1.
        order.push_back(asset.Path + "=" + asset.Hash);
    }
    // The chapter overrides its episode, and a later episode overrides an earlier one.
    EXPECT_THAT(order, testing::ElementsAre("thumbs/1.png=e2", "music/theme.ogg=c1", "scripts/1.txt=s1",
                                            "scripts/2.txt=s2", "scripts/3.txt=s3"));
    EXPECT_EQ(manifest.GetHash("music/theme.ogg"), "c1");
    // Paths are compared with their case, and an unknown one gives an empty hash instead of an
    // error.
    EXPECT_EQ(manifest.GetHash("Music/theme.ogg"), "");
    // The asset with the empty path never entered the list, so it cannot be found by that path
    // either.
    EXPECT_EQ(manifest.GetAsset(""), nullptr);

    // The list is built once.
    manifest.Episodes.clear();
    // A change to Episodes after the first lookup therefore goes unseen: finish editing a manifest
    // before asking it for assets.
    EXPECT_EQ(manifest.GetHash("scripts/3.txt"), "s3");
}

TEST(Manifest, EngineVersionMustBeThePlainInteger) {
    for (const auto& [text, number] : std::vector<std::pair<std::string, int>>{
             {"1", 1}, {"2", 2}, {"1.0", 0}, {" 1", 0}, {"", 0}, {"+1", 0}, {"one", 0}}) {
        // Anything but the bare number gives 0, even text that a lenient parser would take, such
        // as a leading space, a plus sign or 1.0. A version of 0 thus means that none was
        // recognised.
        EXPECT_EQ(EngineManifest{text}.VersionNumber(), number) << text;
    }
}

/// A manifest whose one chapter has these assets.
std::string Assets(const std::string& assets) {
    return R"(<manifest><episodes><episode id="1"><chapters><chapter id="1"><assets>)" + assets +
           "</assets></chapter></chapters></episode></episodes></manifest>";
}

TEST(Manifest, BadDocumentsFailWhole) {
    // Each pair is a document and a piece of the error it must cause, mostly the offending value
    // itself. Numbers take a point and no comma, and True is refused although true is read. An
    // overlong hash is reported by its length: 250 characters are within the limit of 255, but the
    // video's file name adds six more and makes 256.
    const std::pair<std::string, std::string> cases[] = {
        {R"(<drama package="p"/>)", "not <manifest>"},
        {R"(<manifest><episodes><episode id="one"/></episodes></manifest>)", "one"},
        {R"(<manifest><resolution width="7,5"/></manifest>)", "7,5"},
        {R"(<manifest><resolution available="yes"/></manifest>)", "yes"},
        {R"(<manifest><resolution available="True"/></manifest>)", "True"},
        {R"(<manifest><episodes>)", "lamp.xml"},
        // Every name that becomes a file must be one plain file name.
        {R"(<manifest package=".."/>)", R"(package="..")"},
        {Assets(R"(<asset hash=".." path="movies/evil.mp4"/>)"), R"(line 1: hash="..")"},
        {Assets(R"(<asset hash="." path="bg/a.png"/>)"), R"(hash=".")"},
        {Assets(R"(<asset hash="a/b" path="bg/a.png"/>)"), R"(hash="a/b")"},
        {Assets(R"(<asset hash="" path="bg/a.png"/>)"), R"(hash="")"},
        {Assets("<asset hash=\"" + std::string(5000, 'f') + "\" path=\"bg/a.png\"/>"), "(5000 bytes)"},
        // Fits as a hash, not once a video's extension is added.
        {Assets("<asset hash=\"" + std::string(250, 'f') + "\" path=\"v.webm\"/>"), "(256 bytes)"},
    };
    for (const auto& [xml, part] : cases) {
        // The name passed along stands for the file in messages, which is what the unclosed
        // document is checked for.
        EXPECT_THAT(ErrorOf([&] { QuilloraManifest::Parse(xml, "lamp.xml"); }), HasSubstr(part)) << xml;
    }
    // A root element without content is valid and gives an empty manifest; absence is no error,
    // unlike a bad value.
    const QuilloraManifest empty = QuilloraManifest::Parse("<manifest/>");
    EXPECT_TRUE(empty.Episodes.empty());
    EXPECT_TRUE(empty.GetAssets().empty());
    EXPECT_FALSE(empty.Resolution) << "a drama without a screen shape leaves the screen as it is";
}

using CachedManifest = quillora::test::RuntimeTest;

/// Loads the cached file as a start does, running frames until it has been read.
std::shared_ptr<const QuilloraManifest> LoadNow(const Path& file, const data::ManifestData& descriptor) {
    const Tracked owner;
    std::shared_ptr<const QuilloraManifest> loaded;
    std::optional<std::string> failure;
    // The routine writes to the locals above by reference, so this function has to stay until
    // there is a result or a failure.
    Shared<Scheduler>().Start(owner, MakeRoutine([&]() -> Routine {
                                  try {
                                      loaded = co_await ManifestCache::Load(file, descriptor);
                                  } catch (const std::exception& error) {
                                      // The exception is caught inside the routine and kept as
                                      // text, because it is thrown while the scheduler runs and
                                      // not in this function's own call.
                                      failure = error.what();
                                  }
                              }));
    EXPECT_TRUE(quillora::test::RunUntil([&] { return loaded || failure; }));
    if (failure) {
        // Thrown again here so that callers can expect it as from a plain call. The message goes
        // in as an argument, so braces in it are not read as a format.
        throw Error("{}", *failure);
    }
    return loaded;
}

TEST_F(CachedManifest, TheFileReadLastIsReadAgainOnlyOnceItChangesOrIsForgotten) {
    data::ManifestData descriptor;
    // The descriptor stays the same throughout the test, so a second read can only come from the
    // file having changed.
    descriptor.hash = "0db2d16b1e0909b8bafbeaab77a87bce";
    descriptor.encryption_key = "0123456789abcdef0123456789abcdef";
    const Path file = folder / "manifest";
    const auto store = [&](const std::string& xml) {
        // Encrypted with the master key and the descriptor's own key, the form in which Load
        // expects the file.
        WriteFile(file, content::Crypt::EncryptAES(AsBytes(xml), content::Crypt::MasterKey(), descriptor.encryption_key,
                                                   content::Crypt::CRYPT_TYPE::AES_256));
    };
    std::string xml(MANIFEST);
    store(xml);
    const std::shared_ptr<const QuilloraManifest> first = LoadNow(file, descriptor);
    EXPECT_EQ(first->Name, "The Lamp");
    // Compares the pointers and not the contents: the second load must hand out the very same
    // object.
    EXPECT_EQ(LoadNow(file, descriptor), first) << "the same file was read twice";

    // Replaces the eight characters of the old name within xml itself. The new name is 42
    // characters longer, more than two AES blocks, so the file changes in size as well as in
    // content.
    store(xml.replace(xml.find("The Lamp"), 8, "The Lamp That Was Lit Again In The Cellar At Night"));
    const std::shared_ptr<const QuilloraManifest> second = LoadNow(file, descriptor);
    EXPECT_EQ(second->Name, "The Lamp That Was Lit Again In The Cellar At Night");

    // Forgetting drops the manifest from memory and deletes its file, so the next load has nothing
    // to answer with and must fail.
    ManifestCache::Forget(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_THROW(LoadNow(file, descriptor), Error) << "a forgotten manifest was still answered";
    log.TakeErrors();
}

TEST(ManifestDescriptor, ReadsTheServersKeys) {
    // The first entry has every key and one unknown, which is ignored; the second has the id alone
    // and still unpacks, with its other fields at their defaults.
    const MsgPack list = MsgPack::Array({
        MsgPack::Map({{"drama_id", 4},
                      {"url", "u"},
                      {"hash", "h"},
                      {"key", "k"},
                      {"version", "v"},
                      {"serial", 2},
                      {"extra", true}}),
        MsgPack::Map({{"drama_id", 4}}),
    });
    const std::vector<data::ManifestData> descriptors = data::ManifestData::Unpack(list);
    ASSERT_EQ(descriptors.size(), 2u);
    // The server's short name key ends up in encryption_key.
    EXPECT_EQ(descriptors[0].encryption_key, "k");
    EXPECT_EQ(descriptors[0].serial, 2);
    EXPECT_EQ(descriptors[1].serial, 0);
}

}  // namespace
}  // namespace quillora::episode::test
