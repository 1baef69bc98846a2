/*
 * Checks when the content caches load, keep, evict and destroy what they hold. Two kinds of
 * ownership are covered: Things hands out shared pointers, so an evicted resource can be found
 * again while a caller holds it, and CountedThings hands out holders whose count must be lowered
 * by hand, the last RefDec emptying the holder. The texture, animation and video caches are then
 * run on files installed in a drama, and PictureBudget on pictures in a temporary folder. The
 * order of loads matters throughout, since it decides which entry is evicted next.
 */
#include <set>

#include <gmock/gmock.h>

#include "content/cache/picture_budget.h"
#include "content/cache/shared_animations.h"
#include "content/cache/shared_resources.h"
#include "content/cache/shared_resources2.h"
#include "content/cache/shared_sounds.h"
#include "content/cache/shared_textures.h"
#include "content/drama_fixture.h"
#include "content/texture_files.h"
#include "platform/core/files.h"
#include "support/pixels.h"

namespace quillora::content {
namespace {

using Caches = quillora::test::RuntimeTest;
using TextureCache = DramaTest;
using quillora::test::IsColor;

struct Thing {
    std::string name;
};

/// Counts its loads; a name in `missing` fails to load.
class Things : public CountLimitedResources<Thing> {
public:
    int loads = 0;
    std::set<std::string> missing;

protected:
    // A missing name leaves res untouched, so the result counts on the cache passing it in empty.
    bool ResourceLoad(const std::string& name, std::shared_ptr<Thing>& res) override {
        ++loads;
        if (!missing.contains(name)) {
            res = std::make_shared<Thing>(name);
        }
        return res != nullptr;
    }
};

/// Full at `limit` entries; remembers what it destroyed.
class CountedThings : public SharedResources2<Thing> {
public:
    size_t limit = 100;
    std::vector<std::string> destroyed;

protected:
    bool IsCacheFull() const override { return Count() >= limit; }
    bool ResourceLoad(const std::string& name, std::shared_ptr<Thing>& res) override {
        // Even a failed load leaves an object in res, so the cache must go by the returned value
        // and not by the pointer.
        res = std::make_shared<Thing>(name);
        return name != "missing";
    }
    void ResourceDestroy(std::shared_ptr<Thing> res) override { destroyed.push_back(res->name); }
};

TEST_F(Caches, ACountedResourceLivesUntilItsLastHolderLetsGo) {
    CountedThings cache;
    EXPECT_FALSE(cache.Load(""));
    EXPECT_FALSE(cache.Load("missing"));
    // Failures are not kept here, unlike in the cache that Things extends.
    EXPECT_EQ(cache.Count(), 0u);

    const auto first = cache.Load("a");
    const auto second = cache.Load("a");
    EXPECT_EQ(first, second);
    // One reference belongs to the cache and one to each of the two loads.
    EXPECT_EQ(first->RefCount(), 3);
    cache.Clear();
    EXPECT_EQ(first->RefCount(), 2);
    first->RefDec();
    EXPECT_TRUE(first->res);
    // first and second are the same holder, so this is its last reference: the resource is
    // destroyed, while the holder itself can still be asked.
    second->RefDec();
    EXPECT_FALSE(first->res);
    EXPECT_EQ(cache.destroyed, std::vector<std::string>{"a"});

    // A cache that is always full gives back its reference to each entry before the next load.
    cache.limit = 0;
    // Loading c finds the cache full and drops its reference to b, leaving only the caller's. c is
    // then added regardless of the limit, so one entry remains.
    const auto b = cache.Load("b");
    const auto c = cache.Load("c");
    EXPECT_EQ(b->RefCount(), 1);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_TRUE(cache.IsCached("c"));
}

TEST_F(Caches, ACountedResourceMayOutliveItsCache) {
    CountedThings::ResourcePtr holder;
    {
        CountedThings cache;
        holder = cache.Load("a");
    }
    EXPECT_TRUE(holder->res);
    // The last reference goes after the cache has been destroyed, so releasing the resource must
    // not depend on the cache.
    holder->RefDec();
    EXPECT_FALSE(holder->res);
}

TEST_F(Caches, AnEvictedResourceThatLivesIsFoundAgainWithoutALoad) {
    Things cache;
    cache.SetLimitCount(2);
    const std::shared_ptr<Thing> kept = cache.Load("a");
    cache.Load("b");
    cache.Load("c");
    EXPECT_FALSE(cache.IsCached("a"));
    // The cache no longer lists it, but kept still owns it, so the same object comes back and the
    // count of loads stays at 3.
    EXPECT_EQ(cache.Load("a"), kept);
    EXPECT_EQ(cache.loads, 3);
    cache.Load("b");  // b was evicted and nobody held it
    EXPECT_EQ(cache.loads, 4);

    // A failure is cached too, until it is evicted.
    cache.missing = {"gone"};
    EXPECT_FALSE(cache.Load("gone"));
    EXPECT_FALSE(cache.Load("gone"));
    // Two requests for the missing name cost one load, from 4 to 5.
    EXPECT_EQ(cache.loads, 5);
    cache.SetLimitCount(1);  // full at one entry, so it empties
    EXPECT_EQ(cache.Count(), 0u);
    cache.Load("x");
    cache.Load("gone");
    // x and the name that was evicted with its failure are each loaded again from nothing, which
    // adds two.
    EXPECT_EQ(cache.loads, 7);
}

TEST_F(Caches, ClearAllEmptiesOnlyTheCachesOfItsType) {
    Things things;
    CountedThings counted;
    things.Load("a");
    // Gives the caller's reference back at once, so that the cache holds the only one and clearing
    // it destroys the resource.
    counted.Load("a")->RefDec();
    Things::ClearAll();
    EXPECT_EQ(things.Count(), 0u);
    EXPECT_EQ(counted.Count(), 1u);
    CountedThings::ClearAll();
    EXPECT_EQ(counted.Count(), 0u);
    EXPECT_EQ(counted.destroyed, std::vector<std::string>{"a"});
}

TEST_F(TextureCache, RecognisesEachFileByItsBytes) {
    // The picture has no symmetry, so a decoder that flips it or turns it round is noticed. The
    // files carry no extension, which leaves only their bytes to go by.
    const Bitmap picture = test::Asymmetric(4, 4);
    const Bytes jpeg = ReadFile(quillora::test::Fixture("content/quadrants.jpg"));
    Install("png", picture.EncodePng());
    Install("bmp", test::Bmp(picture));
    Install("tga", test::Tga(picture, 24));
    InstallPacked("dds", test::Dds(test::DDS_RGB, 4, 4, test::PixelBytes(picture, "RGB")));
    InstallPacked("ktx", test::KtxOf(6408, "RGBA", picture));
    Install("jpeg", jpeg);
    Install("garbage", AsBytes("not a picture"));

    SharedTextures cache;
    cache.SetLimitCount(-1);
    for (const std::string name : {"png", "bmp", "tga", "dds", "ktx"}) {
        const auto holder = cache.Load(name);
        ASSERT_TRUE(holder) << name;
        EXPECT_EQ(holder->res->Name(), name);
        EXPECT_EQ(holder->res->ReadPixels(), picture) << name;
    }
    const Bitmap quadrants = cache.Load("jpeg")->res->ReadPixels();
    // JPEG is lossy, hence the tolerance of 8; the points lie well inside their quadrants, away
    // from the blurred edges.
    EXPECT_THAT(quadrants.At(2, 2), IsColor("#FF0000", 8));
    EXPECT_THAT(quadrants.At(13, 2), IsColor("#00FF00", 8));
    EXPECT_THAT(quadrants.At(2, 13), IsColor("#0000FF", 8));
    EXPECT_THAT(quadrants.At(13, 13), IsColor("#FFFFFF", 8));

    EXPECT_FALSE(cache.Load("garbage"));
    EXPECT_FALSE(cache.Load("absent"));
    EXPECT_TRUE(log.Contains("garbage"));
    // A file that is taken for a TGA does not go on to the image decoder.
    Bytes grey = test::Tga(picture, 24);
    // Byte 16 of a TGA header is the number of bits per pixel, so the file now claims 8 while its
    // type and data are still those of 24.
    grey[16] = 8;
    Install("grey", grey);
    EXPECT_FALSE(cache.Load("grey"));
    log.TakeErrors();
}

TEST_F(TextureCache, LimitsEntriesAndEstimatedMemory) {
    for (const std::string name : {"a", "b", "c", "d", "e", "f"}) {
        Install(name, Bitmap(2, 2).EncodePng());
    }
    Install("large", test::KtxOf(6408, "RGBA", Bitmap(1024, 1024)));

    SharedTextures cache;
    const auto a = cache.Load("a");
    cache.Load("b");
    EXPECT_EQ(cache.Count(), 1u);  // a limit of 0 keeps the last one
    EXPECT_FALSE(cache.IsCached("a"));
    EXPECT_TRUE(a->res);  // its caller still holds a reference

    cache.SetLimitCount(5);
    // Loading b again makes it recent, so when a arrives at a full cache, c is the oldest and
    // goes.
    for (const std::string name : {"c", "d", "e", "f", "b", "a"}) {
        cache.Load(name);
    }
    EXPECT_EQ(cache.Count(), 5u);
    EXPECT_FALSE(cache.IsCached("c"));  // b was used again after c
    EXPECT_TRUE(cache.IsCached("b"));
    cache.SetLimitCount(2);
    // Lowering the limit evicts until the cache is no longer full, which leaves one entry fewer
    // than the limit.
    EXPECT_EQ(cache.Count(), 1u);

    cache.SetLimitCount(8);
    cache.SetMemLimitCount(1048576);
    const auto large = cache.Load("large");
    // 1024 x 1024 pixels of 4 bytes, four times the memory limit. It is accepted all the same and
    // goes only when the next texture is loaded.
    EXPECT_EQ(SharedTextures::GetMemSize(large->res), 4194304);
    cache.Load("c");
    EXPECT_FALSE(cache.IsCached("large"));
    EXPECT_TRUE(large->res);
    // The cache has already let go, so this is the last reference and it frees the texture.
    large->RefDec();
    EXPECT_FALSE(large->res);
}

/// Takes any text that begins with "<Animation".
struct Animation {
    bool LoadXML(const std::string& text) {
        // Stored before the verdict, so that refused text can be recognised afterwards.
        loaded = text;
        return text.starts_with("<Animation");
    }
    std::string loaded;
};

TEST_F(TextureCache, AnimationsAreCachedAsTheyWereLeftAndVideosNever) {
    Install("anim/good", AsBytes("<Animation/>"));
    Install("anim/bad", AsBytes("<Other/>"));
    Install("anim/empty", AsBytes(""));
    Install("video/clip", AsBytes("video"));

    SharedAnimations<Animation> animations;
    EXPECT_EQ(animations.Load("anim/good")->loaded, "<Animation/>");
    // Refused text is kept all the same; nothing at all gives none.
    EXPECT_EQ(animations.Load("anim/bad")->loaded, "<Other/>");
    EXPECT_FALSE(animations.Load("anim/empty"));
    EXPECT_FALSE(animations.Load("anim/absent"));
    // The empty and the absent file are remembered as failures and count as entries too.
    EXPECT_EQ(animations.Count(), 4u);

    SharedVideos<Thing> videos;
    EXPECT_FALSE(videos.Load("video/clip"));
    // The load gave nothing, yet the name is kept, as with any other failed load.
    EXPECT_TRUE(videos.IsCached("video/clip"));
}

TEST_F(Caches, ListPicturesStayUnderOneBudgetAndComeBackFromTheirFiles) {
    const quillora::test::TemporaryFolder folder;
    std::vector<Path> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(folder / fmt::format("{}.png", i));
        // The red value tells the files apart: 0, 60, 120 and 180.
        WriteFile(files.back(), Bitmap(1000, 1000, {static_cast<std::uint8_t>(i * 60), 0, 0, 255}).EncodePng());
    }
    PictureBudget budget;
    // Each picture, fitted within 100 x 100, weighs 40,000 bytes: two fit in the budget, not three.
    budget.SetBudget(90'000);
    const TexturePtr first = budget.Load(files[0], 100, 100);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Size(), Vec2(100, 100));
    EXPECT_EQ(budget.Load(files[0], 100, 100), first) << "held, not decoded again";
    ASSERT_TRUE(budget.Load(files[1], 100, 100));
    EXPECT_EQ(budget.Load(files[0], 100, 100), first) << "used again, so the second is the least recent";
    ASSERT_TRUE(budget.Load(files[2], 100, 100));
    EXPECT_EQ(budget.Count(), 2u);
    EXPECT_EQ(budget.HeldBytes(), 80'000);
    // The key joins the path with the size asked for, so one file wanted at two sizes makes two
    // entries.
    EXPECT_TRUE(budget.IsCached(fmt::format("{}@100x100", files[0].string())));
    EXPECT_FALSE(budget.IsCached(fmt::format("{}@100x100", files[1].string())));
    // What was let go comes back from its file, as another texture.
    const TexturePtr again = budget.Load(files[1], 100, 100);
    ASSERT_TRUE(again);
    // A red value of 60 proves that this is the second file and not a picture left from another
    // entry.
    EXPECT_EQ(again->ReadPixels().At(5, 5), (Pixel{60, 0, 0, 255}));
    // A picture larger than the whole budget is still held, alone.
    ASSERT_TRUE(budget.Load(files[3], 400, 400));
    EXPECT_EQ(budget.Count(), 1u);
    EXPECT_FALSE(budget.Load(folder / "missing.png", 100, 100));
    budget.Clear();
    EXPECT_EQ(budget.HeldBytes(), 0);
}

TEST(TextureEstimates, FollowTheFormatAndTheDevice) {
    using enum TextureFormat;
    // RGB24 at 5 x 3 packs into 45 bytes but is padded to 48. DXT1 has 8 bytes for a block of 4 x
    // 4: 6 x 6 counts as one block, as does 2 x 2, while ETC rounds up, so 5 x 5 makes four blocks
    // and 32 bytes. PVRTC never counts less than 8 x 8. An unsupported format is reckoned
    // unpacked, at 3 bytes a pixel, or 4 with alpha: DXT1 at 8 x 8 gives 192 and DXT5 gives 256.
    const struct {
        TextureFormat format;
        int w, h;
        bool supported;
        std::int64_t bytes;
    } cases[] = {
        {RGB24, 5, 3, true, 48},       {RGB565, 5, 3, true, 30},   {DXT1, 2, 2, true, 8},
        {DXT1, 6, 6, true, 8},         {DXT1, 8, 8, true, 32},     {DXT5, 8, 8, true, 64},
        {PVRTC_RGB4, 4, 4, true, 32},  {ETC_RGB4, 5, 5, true, 32}, {ETC2_RGBA8, 5, 5, true, 64},
        {RGBA32, 5, 3, true, 60},      {DXT1, 8, 8, false, 192},   {DXT5, 8, 8, false, 256},
        {PVRTC_RGB4, 4, 4, false, 48},
    };
    for (const auto& [format, w, h, supported, bytes] : cases) {
        EXPECT_EQ(SharedTextures::GetMip0Size(format, w, h, supported), bytes) << static_cast<int>(format) << " " << w;
    }
}

}  // namespace
}  // namespace quillora::content
