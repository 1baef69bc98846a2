/*
 * Pins down how saved data looks as bytes and as files, and how its readers behave when either is
 * damaged. The Records tests run in memory: a writer lambda fills a BinaryWriter, a reader lambda
 * takes the same items back in the same order, and hex strings fix the layout so that existing
 * saves stay readable. The Storage tests use the runtime fixture, whose folder, log and settings
 * they work on, for scene objects, JSON files, replacing and deleting files, and encryption. Bad
 * input is expected to end in false, an empty optional or an Error, depending on the layer called.
 */
#include <gmock/gmock.h>

#include "content/storage/binary_buffer.h"
#include "content/storage/binary_values.h"
#include "content/storage/crypt.h"
#include "content/storage/file_io_manager.h"
#include "content/storage/file_util.h"
#include "platform/core/error.h"
#include "platform/device/settings.h"
#include "platform/scene/object.h"
#include "platform/widgets/rect_transform.h"
#include "support/expect_error.h"
#include "support/runtime_test.h"

namespace quillora::content {
namespace {

using namespace BinaryIOExtensions;
using namespace std::string_view_literals;
using testing::HasSubstr;
using Storage = test::RuntimeTest;

/// A record kept as JSON.
struct Profile : JsonItem {
    Json ToJson() const override { return Json::Map({{"name", name}, {"level", level}}); }
    void FromJson(const Json& json) override {
        // Each field passes its current value as the fallback, so a key absent from the JSON
        // leaves that field as it was.
        name = json.GetString("name", name);
        level = json.GetInt32("level", level);
    }
    std::string name = "Mio";
    int level = 1;
};

TEST(Records, MatchBytesWrittenByHand) {
    BinaryWriter writer;
    // The four characters land in the file in reading order: 59 6d 62 72 is "Ymbr".
    writer.WriteInt32(FileIOManager::ToMagicID('Y', 'm', 'b', 'r'));
    // A block is a 32-bit little-endian length followed by its content. The outer length is 12:
    // three bytes for the string (its length 2 and the two UTF-8 bytes of é), four for the empty
    // block's length, and five for the block holding one bool.
    WriteBuffer(writer, [](BinaryWriter& outer) {
        outer.WriteString("é");
        WriteBuffer(outer, [](BinaryWriter&) {});
        WriteBuffer(outer, [](BinaryWriter& inner) { inner.WriteBool(true); });
    });
    writer.WriteFloat(1.0f);
    EXPECT_EQ(ToHex(writer.Data()),
              "596d6272"
              "0c000000"
              "02c3a9"
              "00000000"
              "0100000001"
              "0000803f");
    // A null string has no stored form, unlike an empty one, so writing it must throw.
    EXPECT_THROW(writer.WriteString(std::nullopt), Error);

    // String lengths take seven bits a byte, lowest first, with the high bit meaning that more
    // follows. So 127 fits in 7f and is followed at once by an x (78), 128 becomes 80 01, and
    // 16384, which is 2 to the 14th, starts with two bytes of 80.
    for (const auto& [size, prefix] : {std::pair{127, "7f78"}, {128, "8001"}, {16384, "8080"}}) {
        const std::string text(size, 'x');
        const Bytes bytes = BinaryUtil::BinaryWrite([&](BinaryWriter& out) { out.WriteString(text); });
        EXPECT_THAT(ToHex(bytes), testing::StartsWith(prefix));
        EXPECT_EQ(BinaryReader(bytes).ReadString(), text);
    }
}

TEST(Records, ABlockThatIsHalfReadOrFailsLeavesTheReaderOnTheNext) {
    // Four blocks: two bytes, one byte, one byte, and a last one that claims 100 bytes although
    // two remain.
    const Bytes bytes{2, 0, 0, 0, 1, 1, 1, 0, 0, 0, 9, 1, 0, 0, 0, 9, 100, 0, 0, 0, 7, 8};
    BinaryReader reader(bytes);
    // Reads one of the block's two bytes. The next call works only if the reader is moved to the
    // block's end, not left where the lambda stopped.
    ReadBuffer(reader, [](BinaryReader& block) { block.ReadBool(); });
    // The exception stays inside ReadBuffer, and the reader still passes the block.
    ReadBuffer(reader, [](BinaryReader&) { throw Error("damaged"); });
    SkipBuffer(reader);
    // The overlong length is cut to what is left, so the last two bytes come back instead of an
    // error.
    EXPECT_EQ(ReadBuffer(reader), (Bytes{7, 8}));
}

TEST(Records, HostileLengthsAreReadErrors) {
    // The length is -4 as a signed number. Taken as a step, it would bring the reader back to the
    // start of the same length.
    const Bytes negative{0xFC, 0xFF, 0xFF, 0xFF, 0};
    EXPECT_FALSE(FileIOManager::ReadBinary(negative, SkipBuffer));
    EXPECT_FALSE(FileIOManager::ReadBinary(negative, [](BinaryReader& reader) { ReadBuffer(reader, [](auto&) {}); }));
    // The first prefix still asks for more after five bytes, which is as many as a 32-bit length
    // can need. The second decodes to 2147483647 with a single byte of text behind it, so the
    // length has to be compared with the data that is left.
    for (const Bytes& prefix : {Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'x'}}) {
        EXPECT_THROW(BinaryReader(prefix).ReadString(), Error);
    }
}

TEST(Records, ABufferReplaysTheFirstStateOfEachKey) {
    struct Counter : IBinaryIO {
        Counter(std::string name, int start) : key(std::move(name)), value(start) {}
        std::string SaveKey() const override { return key; }
        void OnWrite(BinaryWriter& writer) const override { writer.WriteInt32(value); }
        void OnRead(BinaryReader& reader) override { value = reader.ReadInt32(); }
        std::string key;
        int value;
    };
    // first and second share the key "a" on purpose, while "b" is never written.
    Counter first("a", 1), second("a", 2), unsaved("b", 3);
    const std::string text = BinaryUtil::BinaryWriteToString([&](BinaryWriter& writer) {
        BinaryBuffer().Write(writer, std::vector<IBinaryIO*>{&first, &second});
    });
    EXPECT_EQ(text, "AQAAAAFhBAAAAAEAAAA=");
    BinaryUtil::BinaryReadFromString(text, [&](BinaryReader& reader) {
        // second takes the value saved by first, since the first item written under a key wins.
        // unsaved finds no entry and keeps its 3.
        BinaryBuffer().Read(reader, std::vector<IBinaryIO*>{&second, &unsaved});
    });
    EXPECT_EQ(second.value, 1);
    EXPECT_EQ(unsaved.value, 3);
}

TEST(Records, SceneValuesAreFloatsInTheirFieldOrder) {
    BinaryWriter writer;
    Write(writer, Vec2(1, 2));
    // A Rect is built from two corners but stored as a corner and a size: (1, 2) to (4, 6) becomes
    // 1, 2, 3, 4.
    Write(writer, Rect{Vec2(1, 2), Vec2(4, 6)});
    // The constructor takes w first, while the stored order is x, y, z, w, hence 1, 2, 3, 4 again.
    Write(writer, Quat(4, 1, 2, 3));
    EXPECT_EQ(ToHex(writer.Data()),
              "0000803f00000040"
              "0000803f000000400000404000008040"
              "0000803f000000400000404000008040");
    Write(writer, Vec3(1, 2, 3));
    Write(writer, Vec4(1, 2, 3, 4));
    Write(writer, Color{0.1f, 0.2f, 0.3f, 0.4f});
    Write(writer, Bounds{Vec3(1, 2, 3), Vec3(4, 5, 6)});
    WriteJson(writer, Profile{});
    // A Curve is refused. The AtEnd check at the end of the test also shows that the refusal left
    // no bytes behind.
    EXPECT_THAT(test::ErrorOf([&] { Write(writer, Curve{}); }), HasSubstr("curve"));

    BinaryReader reader(writer.Data());
    EXPECT_EQ(ReadVector2(reader), Vec2(1, 2));
    EXPECT_EQ(ReadRect(reader), (Rect{Vec2(1, 2), Vec2(4, 6)}));
    EXPECT_EQ(ReadQuaternion(reader), Quat(4, 1, 2, 3));
    EXPECT_EQ(ReadVector3(reader), Vec3(1, 2, 3));
    EXPECT_EQ(ReadVector4(reader), Vec4(1, 2, 3, 4));
    EXPECT_EQ(ReadColor(reader), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(ReadBounds(reader), (Bounds{Vec3(1, 2, 3), Vec3(4, 5, 6)}));
    // Reads through a temporary copy, so that reader itself stays in front of the JSON for
    // ReadJson below.
    EXPECT_EQ(BinaryReader(reader).ReadString(), R"({"name":"Mio","level":1})");
    Profile read;
    // The default name equals the stored one, so it is changed first; otherwise a read that did
    // nothing would pass.
    read.name = "Ren";
    ReadJson(reader, read);
    EXPECT_EQ(read.name, "Mio");
    EXPECT_TRUE(reader.AtEnd());
}

TEST_F(Storage, TransformsAreStoredAndPlacedAgain) {
    Object& source = Object::Create("Source");
    auto& rect = source.AddComponent<RectTransform>();
    rect.SetAnchors(Vec2(0.1f, 0.2f), Vec2(0.9f, 0.8f));
    rect.SetPivot(Vec2(0.0f, 1.0f));
    rect.SetSizeDelta(Vec2(30, 40));
    rect.SetAnchoredPosition(Vec2(5, 6));
    // Only z is new. x and y are passed back as they are, because they follow from the anchored
    // position set just before.
    source.SetLocalPosition(Vec3(source.LocalPosition().x, source.LocalPosition().y, 7));
    source.SetLocalEulerAngles(Vec3(0, 0, 90));
    source.SetLocalScale(Vec3(2, 3, 1));
    const Bytes bytes = BinaryUtil::BinaryWrite([&](BinaryWriter& writer) {
        WriteLocalTransform(writer, source);
        WriteRectTransfom(writer, rect);
    });
    // 29 floats of four bytes, 116 in all. The records have no length of their own, so they must
    // be read in the order in which they were written.
    ASSERT_EQ(bytes.size(), (9 + 9 + 3 + 8) * sizeof(float));

    Object& plain = Object::Create("Plain");
    auto& copy = Object::Create("Copy").AddComponent<RectTransform>();
    BinaryUtil::BinaryRead(bytes, [&](BinaryReader& reader) {
        ReadLocalTransform(reader, plain);
        ReadRectTransfom(reader, copy);
    });
    EXPECT_EQ(plain.LocalPosition(), source.LocalPosition());
    // The angle may pass through a rotation and back, so it is compared with a tolerance.
    EXPECT_NEAR(plain.LocalEulerAngles().z, 90.0f, 1e-4f);
    EXPECT_EQ(plain.LocalScale(), Vec3(2, 3, 1));
    EXPECT_EQ(copy.AnchorMin(), rect.AnchorMin());
    EXPECT_EQ(copy.AnchorMax(), rect.AnchorMax());
    EXPECT_EQ(copy.Pivot(), rect.Pivot());
    EXPECT_EQ(copy.SizeDelta(), rect.SizeDelta());
    EXPECT_EQ(copy.AnchoredPosition(), rect.AnchoredPosition());
    // copy was filled by ReadRectTransfom alone, so the rect record must carry the plain transform
    // too, including the z of 7.
    EXPECT_EQ(copy.Owner().LocalPosition(), source.LocalPosition());
    EXPECT_EQ(copy.Owner().LocalScale(), Vec3(2, 3, 1));
}

TEST_F(Storage, ObjectsAreKeptAsJsonAfterAByteOrderMark) {
    const Path file = folder / "profiles/mio.json";
    EXPECT_FALSE(FileUtil::ReadClassData<Profile>(file));
    Profile profile;
    profile.level = 7;
    ASSERT_TRUE(FileUtil::WriteClassData(profile, file));
    EXPECT_EQ(ReadTextFile(file),
              "\xEF\xBB\xBF"
              R"({"name":"Mio","level":7})");
    const std::optional<Profile> read = FileUtil::ReadClassData<Profile>(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->level, 7);

    // The first text breaks off in mid-object. The second is valid JSON with a string where a
    // number belongs, which must fail instead of falling back to the default level.
    for (const std::string_view damaged : {"{\"name\":", "{\"level\":\"high\"}"}) {
        WriteFile(file, damaged);
        EXPECT_FALSE(FileUtil::ReadClassData<Profile>(file)) << damaged;
        EXPECT_TRUE(log.Contains(file.string()));
    }
    // A directory already holds the target name, so the file cannot be put there.
    std::filesystem::create_directory(folder / "blocked");
    EXPECT_FALSE(FileUtil::WriteClassData(profile, folder / "blocked"));
}

TEST_F(Storage, AFailedWriteLeavesTheOldFileWhole) {
    const Path save = FileIOManager::PersistentDataPath() / "data/1/save";
    // For a missing file the callback must not run at all.
    EXPECT_FALSE(FileIOManager::ReadBinary(save, [](BinaryReader&) { FAIL(); }));
    // One byte more than two full work buffers, so a copy made in buffer-sized pieces has to
    // handle a short last one.
    const Bytes old(FileIOManager::maxWorkBufferSize * 2 + 1, 7);
    ASSERT_TRUE(FileIOManager::Write(save, old));

    // The callback throws halfway. That becomes a false result, and the save is not touched.
    EXPECT_FALSE(FileIOManager::WriteBinary(save, [](BinaryWriter& writer) { writer.WriteString(std::nullopt); }));
    // A directory under the .part name blocks the temporary file. Write has to give up then, not
    // write over the save directly.
    std::filesystem::create_directory(save.string() + ".part");
    EXPECT_FALSE(FileIOManager::Write(save, ToBytes("new")));
    EXPECT_EQ(ReadFile(save), old);
}

TEST_F(Storage, DeletesReadOnlyTreesWithoutFollowingLinks) {
    WriteFile(folder / "tree/z.png", "");
    WriteFile(folder / "tree/b.PNG", "");
    WriteFile(folder / "tree/.png", "");
    WriteFile(folder / "tree/c.", "");
    WriteFile(folder / "tree/a/deep.png", "");
    WriteFile(folder / "outside/keep.png", "");
    std::filesystem::create_directory_symlink(folder / "outside", folder / "tree/link");
    // Without write permission on the folder, deep.png cannot be removed until the permission is
    // changed.
    std::filesystem::permissions(folder / "tree/a", std::filesystem::perms(0500));
    // Extensions match by case, so b.PNG is left out, and "." does not match "c.". A folder's own
    // files come sorted before those of its subfolders, and the link is not entered.
    EXPECT_THAT(FileUtil::GetFiles(folder / "tree", {".png", "."}),
                testing::ElementsAre(folder / "tree/.png", folder / "tree/z.png", folder / "tree/a/deep.png"));

    // The last part of the path is dropped and its parent deleted, so the name need not exist.
    EXPECT_TRUE(FileIOManager::DeleteDirectory(folder / "tree/any-name"));
    EXPECT_FALSE(std::filesystem::exists(folder / "tree"));
    EXPECT_TRUE(FileIOManager::Exists(folder / "outside/keep.png"));
}

TEST(FileUtil, SplitsAndJoinsPaths) {
    EXPECT_EQ(FileUtil::GetDirectoryPath("a/b\\c.txt"), "a/b");
    EXPECT_EQ(FileUtil::GetDirectoryPath("file.txt"), "");
    // With no separator, a name without a dot counts as a directory, whereas "file.txt" above
    // counts as a file in none.
    EXPECT_EQ(FileUtil::GetDirectoryPath("folder"), "folder");
    EXPECT_EQ(FileUtil::GetPathWithoutExtension(".hidden"), ".hidden");
    // The cut is made at the last dot anywhere in the path, even one in a folder name.
    EXPECT_EQ(FileUtil::GetPathWithoutExtension("a.b/c"), "a");
    // Null and empty parts add no separator. A part that starts with a slash, as in the next
    // check, discards what came before it.
    EXPECT_EQ(FileUtil::CombinePath({"a", std::nullopt, "b", ""}), "a/b");
    EXPECT_EQ(FileUtil::CombinePath({"a", "/b"}), "/b");
}

TEST(FileUtil, DecodesTextByItsMarkAndDropsPadding) {
    // The cases are UTF-8 without and with a mark, then UTF-16 and UTF-32, each little-endian
    // before big-endian. The UTF-32 little-endian mark begins with the UTF-16 one, so the longer
    // mark must be tried first. The sv suffix keeps the embedded zeros, and \x41 is spelled out
    // because a plain A would be read as part of the hex escape before it.
    for (const auto bytes : {"A\0\0"sv, "\xEF\xBB\xBF\x41\0"sv, "\xFF\xFE\x41\0\0\0"sv, "\xFE\xFF\0A"sv,
                             "\xFF\xFE\0\0A\0\0\0"sv, "\0\0\xFE\xFF\0\0\0A"sv}) {
        EXPECT_EQ(FileUtil::GetTextWithoutBOM(bytes), "A") << ToHex(AsBytes(bytes));
    }
}

TEST_F(Storage, MasterKeysComeFromTheSettingsAndAreNeverQuoted) {
    using enum Crypt::CRYPT_TYPE;
    const std::string key(32, 'k');
    // 33 bytes grow to 64, so AES_256 pads to steps of 32 here, while AES_128 below turns one byte
    // into 16. GetTextWithoutBOM drops any zeros that the padding leaves after decryption.
    const Bytes cipher = Crypt::EncryptAES(Bytes(33, 'x'), Crypt::MasterKey(), key, AES_256);
    EXPECT_EQ(cipher.size(), 64u);
    EXPECT_EQ(FileUtil::GetTextWithoutBOM(Crypt::DecryptAES(cipher, Crypt::MasterKey(), key, AES_256)),
              std::string(33, 'x'));
    EXPECT_EQ(Crypt::EncryptAES(Bytes(1), Crypt::AES128MasterKey(), key.substr(16), AES_128).size(), 16u);

    // MasterKey worked a moment ago and must fail now, so the setting has to be read again on each
    // call. The error may name the setting but not repeat its value.
    Shared<Settings>().Set("master_key", "TOO-SHORT");
    EXPECT_THAT(test::ErrorOf(Crypt::MasterKey), AllOf(HasSubstr("master_key"), Not(HasSubstr("TOO-SHORT"))));
}

}  // namespace
}  // namespace quillora::content
