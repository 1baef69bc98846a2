/*
 * Exercises the two providers that can stand behind the static calls of
 * content::ResourcesProvider: one that a Start message installs for a zip pack, and one that reads
 * files or HTTP under a prefix. The tests send JSON messages to an EditorInteractManager
 * component, then read assets back through ResourcesProvider by their game paths. The installed
 * provider and the prefix are static state shared between tests, so the fixture puts both back
 * when a test ends.
 */
#include <gtest/gtest.h>

#include "content/resources/asset_pack.h"
#include "devtools/editor/editor_interact_manager.h"
#include "devtools/editor/editor_res_provider.h"
#include "platform/codec/zip.h"
#include "platform/core/files.h"
#include "support/http_server.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

using content::AssetPack;
using devtools::EditorInteractManager;
using devtools::EditorResProvider;
using devtools::ZipResProvider;

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

/// A Truv pack of the text, with one metadata entry.
Bytes Packed(std::string_view name, std::string_view text) {
    ByteWriter writer;
    AssetPack::WriteOptions options;
    options.meta.insert({"kind", "voice"});
    EXPECT_TRUE(AssetPack::Write(writer, name, AsBytes(text), options));
    return writer.Release();
}

class EditorProviders : public RuntimeTest {
protected:
    // Runs before the base class is torn down, so the provider is let go while the runtime of the
    // test still exists.
    ~EditorProviders() override {
        content::ResourcesProvider::SetProvider(nullptr);
        EditorResProvider::SetURLPrefix("");
    }
};

TEST_F(EditorProviders, APackStartInstallsTheZipAndReadsItsManifest) {
    const Path pack = folder.Root() / "pack.zip";
    WriteZip(pack, {{"Manifest.XML", ToBytes("<drama package=\"p\"/>")},
                    {"scripts/one.txt", ToBytes("(Mio)Hi")},
                    {"voice/a01.truv", Packed("a01", "wave data")}});
    Object& object = Object::Create("EditorInteractManager");
    const Handle<EditorInteractManager> link = object.AddComponent<EditorInteractManager>();

    // A file that is no archive installs nothing and starts nothing.
    WriteFile(folder.Root() / "bad.zip", "not a zip");
    link->InstantMessage(R"({"cmd_":"Start","pack":")" + (folder.Root() / "bad.zip").string() + R"("})");
    EXPECT_FALSE(content::ResourcesProvider::Provider());
    EXPECT_EQ(link->Manifest(), "");

    link->InstantMessage(R"({"cmd_":"Start","pack":")" + pack.string() + R"("})");
    // An ASSERT, because the last check of this test calls through the provider's pointer.
    ASSERT_TRUE(content::ResourcesProvider::Provider());
    EXPECT_EQ(link->Manifest(), "<drama package=\"p\"/>");
    // The lookup ignores case: the entry is stored as scripts/one.txt and asked for as
    // SCRIPTS/one.txt.
    EXPECT_EQ(content::ResourcesProvider::LoadText("SCRIPTS/one.txt"), "(Mio)Hi");
    // The entry holds a whole pack, yet the load gives only the payload, without the header and
    // its metadata.
    EXPECT_EQ(content::ResourcesProvider::LoadText("voice/a01.truv"), "wave data");
    EXPECT_FALSE(content::ResourcesProvider::LoadData("voice/a02.truv"));
    // An entry inside the archive has no URL or file of its own, so both lookups give nothing
    // although the text itself loads.
    EXPECT_FALSE(content::ResourcesProvider::ResolveURL("scripts/one.txt"));
    EXPECT_FALSE(content::ResourcesProvider::Provider()->GetResourcePath("scripts/one.txt"));
}

TEST_F(EditorProviders, TheEditorProviderReadsUnderItsPrefixAndFallsBackToTheTruvName) {
    std::string path = "bg/sky.PNG";
    // The path is rewritten in place and the result tells whether it changed: .PNG becomes .truv,
    // a second call finds nothing to do, and a name without an extension stays as it is.
    EXPECT_TRUE(EditorResProvider::FixAssetExtension(path));
    EXPECT_EQ(path, "bg/sky.truv");
    EXPECT_FALSE(EditorResProvider::FixAssetExtension(path));
    std::string bare = "bg/sky";
    EXPECT_FALSE(EditorResProvider::FixAssetExtension(bare));

    // A local folder: only the pack is on disk, and its header is recorded.
    WriteFile(folder.Root() / "voice" / "a01.truv", Packed("a01", "wave"));
    WriteFile(folder.Root() / "plain.txt", "text");
    auto provider = std::make_shared<EditorResProvider>();
    content::ResourcesProvider::SetProvider(provider);
    Object::Create("EditorInteractManager")
        .AddComponent<EditorInteractManager>()
        .InstantMessage(R"({"cmd_":"SetURLPrefix","prefix":")" + folder.Root().string() + R"(/"})");
    EXPECT_EQ(content::ResourcesProvider::LoadText("voice/a01.ogg"), "wave");
    // The metadata is kept under the name that was asked for, a01.ogg, not under a01.truv, which
    // was read.
    EXPECT_EQ(provider->GetMeta("voice/a01.ogg")->meta->at("kind"), "voice");
    EXPECT_EQ(content::ResourcesProvider::LoadText("plain.txt"), "text");
    EXPECT_TRUE(provider->GetMeta("plain.txt"));
    EXPECT_FALSE(content::ResourcesProvider::LoadData("missing.png"));
    EXPECT_FALSE(provider->GetMeta("missing.png"));
    EXPECT_EQ(content::ResourcesProvider::ResolveURL("voice/a01.ogg"), (folder.Root() / "voice" / "a01.truv").string());

    // Over HTTP the request blocks, and a failure is tried again under the Truv name.
    HttpServer server([](const HttpServer::Request& request) {
        return request.path == "/bg/sky.truv" ? HttpServer::Reply{.body = "sky"} : HttpServer::Reply{.status = 404};
    });
    EditorResProvider::SetURLPrefix(server.Url("/"));
    EXPECT_EQ(content::ResourcesProvider::LoadText("bg/sky.png"), "sky");
    // Two requests make one load: bg/sky.png gets the 404, then bg/sky.truv gets the body. The
    // ASSERT guards the index below.
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0].path, "/bg/sky.png");
    // Over HTTP the URL keeps the .png name, while the local folder above resolved to the .truv
    // file that exists.
    EXPECT_EQ(content::ResourcesProvider::ResolveURL("bg/sky.png"), server.Url("/") + "bg/sky.png");
}

}  // namespace
}  // namespace quillora::test
