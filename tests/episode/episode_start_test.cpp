#include <gmock/gmock.h>

#include "content/resources/asset_pack.h"
#include "content/storage/file_util.h"
#include "episode/dialogs/chapter_dialogs.h"
#include "episode/dialogs/game_end_dialog.h"
#include "episode/dialogs/season_dialog.h"
#include "episode/signed_in_play.h"
#include "foundation/extensions/objects.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text.h"
#include "server/drama/content.h"
#include "support/pixels.h"
#include "ui/hosts/modal_interface.h"
#include "ui/templates/template_paths.h"

namespace quillora::episode::test {
namespace {

using quillora::test::RunFrames;
using quillora::test::RunUntil;
using Status = engine::CommandThread::Status;

constexpr std::int32_t PROLOGUE = 101;
constexpr std::int32_t KEEPER = 102;
/// The tiny drama's catalogue lacks this text: the app's own stands in.
constexpr const char* DOWNLOAD_FAILED = "The story could not be downloaded. Check your connection and try again.";

/// The last registered dialog host: it notes the messages and confirms none by itself.
class NotingHost : public Component, public ui::IModalInterface {
public:
    void ShowMessageModal(const std::string& message, const std::string&, Action cbOk, Action, bool) override {
        messages.push_back({message, std::move(cbOk)});
    }
    void ShowShop(ui::Params) override {}
    Handle<ui::KSUIBase> ShowLoading(bool) override { return {}; }
    /// Builds the dialogs of the episode play from their templates; others are only noted.
    Handle<ui::KSUIBase> ShowModal(const std::string& name, ui::Params param, ui::ResultCallback callback,
                                   bool) override {
        modals.push_back(name);
        if (name != ui::ModalName::MODAL_CHAPTER_END() && name != ui::ModalName::MODAL_CHAPTER_START() &&
            name != ui::ModalName::MODAL_EPISODE_SELECT() && name != ui::ModalName::MODAL_GAME_END()) {
            return {};
        }
        // On the story scene's modal layer, so that the dialog is drawn.
        const Handle<Object> layer = FindObject("Modals");
        const Handle<ui::KSUIBase> modal =
            ui::KSUIManager::LoadUIBase(name, layer ? layer : Handle<Object>(Owner()), {}, false);
        if (modal) {
            ui::KSUIManager::InitialiseUI(*modal, std::move(param), std::move(callback));
            opened.push_back(modal);
        }
        return modal;
    }

    std::vector<std::pair<std::string, Action>> messages;
    std::vector<std::string> modals;
    std::vector<Handle<ui::KSUIBase>> opened;
};

/// The play's managers against a real local server on a copy of the tiny drama.
class EpisodeStart : public SignedInPlay<NotingHost> {
protected:
    EpisodeStart() {
        std::filesystem::copy(quillora::test::Fixture("dramas/tiny"), folder / "drama",
                              std::filesystem::copy_options::recursive);
        ServeFolder(folder / "drama");
    }

    /// Starts an episode and runs until the play asks something of the player: a message or a dialog. The stage
    /// modules are not in this scene, so a chapter's script runs straight through to its end.
    /// Closes the dialogs that an earlier play left open, such as the episode list after the prologue, which would go
    /// on loading its pictures.
    void CloseOpenedDialogs() {
        for (const Handle<ui::KSUIBase>& dialog : host->opened) {
            if (dialog) {
                Destroy(dialog->Owner());
            }
        }
        host->opened.clear();
        RunFrames(1);
    }

    std::string Play(std::int32_t episodeId) {
        CloseOpenedDialogs();
        host->messages.clear();
        host->modals.clear();
        game->RequestGameStart(DRAMA, episodeId, GameManager::DEFAULT_SAVE_SLOT);
        EXPECT_TRUE(RunUntil([&] { return !host->messages.empty() || !host->modals.empty(); }));
        return host->messages.empty() ? (host->modals.empty() ? "" : host->modals.front())
                                      : host->messages.front().first;
    }

    /// Confirms the first message and runs until the play asks something again.
    std::string Retry() {
        const Action retry = host->messages.front().second;
        CloseOpenedDialogs();
        host->messages.clear();
        host->modals.clear();
        retry();
        EXPECT_TRUE(RunUntil([&] { return !host->messages.empty() || !host->modals.empty(); }));
        return host->messages.empty() ? (host->modals.empty() ? "" : host->modals.front())
                                      : host->messages.front().first;
    }

    /// What the end of the prologue opens: the list of the episodes to go on with.
    static std::string PrologueEnd() { return ui::ModalName::MODAL_EPISODE_SELECT(); }

    Path CachedManifest() const {
        const data::DramaMasterDataPtr drama = master->GetDramaMasterData(DRAMA);
        return *SaveFiles::GetDramaManifestPath(drama->PackageName, drama->GetManifestData(drama->Serial)->hash);
    }

    Path StoredAsset(const char* asset) const {
        const std::string hash = content::FileUtil::CalcMd5(folder / "drama/assets" / asset);
        return *SaveFiles::ToDramaAssetPath(hash, master->GetDramaMasterData(DRAMA)->PackageName);
    }

    /// Puts a pack in the place of one of the drama's files, whose one deflated piece declares 16 bytes and unfolds
    /// into `unfolded`, and starts the server and the app again on it.
    Bytes ServePackThatUnfoldsBeyondItsSize(const char* asset, size_t unfolded) {
        constexpr size_t UNPACKED_SIZE_AT = 39;
        ByteWriter bomb;
        EXPECT_TRUE(content::AssetPack::Write(bomb, "n", Bytes(unfolded),
                                              {.compressionType = content::AssetPack::CompressionType::DEFLATE}));
        bomb.Patch<std::uint32_t>(UNPACKED_SIZE_AT, 16);
        WriteFile(folder / "drama/assets" / asset, bomb.Data());
        server->Restart();
        Restart();
        StartApp();
        return ToBytes(bomb.Data());
    }

    /// The manifest as the server makes it, with one more asset in the prologue's chapter.
    std::string ManifestWith(const std::string& asset) const {
        const server::Drama drama = server::LoadDrama(folder / "drama");
        std::string xml = server::Content(drama).Manifest(drama.serial, "en").madeBody;
        const size_t assets = xml.find("<assets>", xml.find("<chapter "));
        EXPECT_NE(assets, std::string::npos) << xml;
        return xml.insert(assets + std::string_view("<assets>").size(), asset);
    }
};

TEST_F(EpisodeStart, ColdStartFetchesEncryptsAndPlaysThePrologueToItsEnd) {
    EXPECT_EQ(Play(PROLOGUE), PrologueEnd());
    EXPECT_EQ(Count("050008"), 1);
    EXPECT_EQ(Count("manifest.xml"), 1);
    EXPECT_EQ(Count("020002"), 1);
    // The prologue of a drama with several episodes ends on the server and is reset there and here.
    EXPECT_EQ(Count("050017"), 1);
    EXPECT_EQ(Count("050006"), 1);
    EXPECT_FALSE(SaveFiles::ExistsSaveData(DRAMA, PROLOGUE, 1));
    EXPECT_FALSE(std::filesystem::exists(SaveFiles::ToBackupDirectory(DRAMA, PROLOGUE)));

    // The cached manifest is ciphertext, not the XML that the store served.
    const data::DramaMasterDataPtr drama = master->GetDramaMasterData(DRAMA);
    ASSERT_TRUE(drama);
    const data::ManifestData* descriptor = drama->GetManifestData(drama->Serial);
    ASSERT_TRUE(descriptor);
    const std::string stored = ReadTextFile(*SaveFiles::GetDramaManifestPath(drama->PackageName, descriptor->hash));
    EXPECT_EQ(stored.find("manifest"), std::string::npos);
    EXPECT_EQ(stored.size() % 32, 0u);

    // No message comes first: the episode selection itself says that the prologue is over, since the drama has an
    // ordinary episode to go on with.
    EXPECT_TRUE(host->messages.empty());
    EXPECT_NE(GameManager::FirstUnreadEpisode(*drama), PROLOGUE) << "Play goes on past the prologue that was read";
    EXPECT_THAT(host->modals, testing::ElementsAre(ui::ModalName::MODAL_EPISODE_SELECT()));
    ASSERT_EQ(host->opened.size(), 1u);
    // Its way home leads out of the finished prologue, so the player is never left on an empty stage.
    const Handle<Button> home = Child<Button>(host->opened.front()->Owner(), ModalSeason::M_HOME);
    ASSERT_TRUE(home);
    RunFrames(2);
    home->onClick.Emit();
    EXPECT_TRUE(RunUntil([&] { return !game->IsInGame(); }));

    Restart();
    StartApp();
    server->ClearRequests();
    EXPECT_EQ(Play(PROLOGUE), PrologueEnd());
    EXPECT_EQ(Count("050008"), 1);
    EXPECT_EQ(Count("manifest.xml"), 0);
    EXPECT_EQ(Count("020002"), 0);
}

TEST_F(EpisodeStart, ACorruptCachedManifestIsDeletedAndFetchedAgainOnTheRetry) {
    Play(PROLOGUE);
    const data::DramaMasterDataPtr drama = master->GetDramaMasterData(DRAMA);
    const Path cached =
        *SaveFiles::GetDramaManifestPath(drama->PackageName, drama->GetManifestData(drama->Serial)->hash);
    WriteFile(cached, std::string(64, 'x'));
    server->ClearRequests();

    EXPECT_EQ(Play(PROLOGUE), DOWNLOAD_FAILED);
    EXPECT_FALSE(std::filesystem::exists(cached));
    EXPECT_EQ(Count("manifest.xml"), 0);

    EXPECT_EQ(Retry(), PrologueEnd());
    EXPECT_EQ(Count("manifest.xml"), 1);
    EXPECT_EQ(Count("020002"), 0) << "the chapter's files were all still there";
}

TEST_F(EpisodeStart, AStoredFileCutShortIsRemovedWhenTheChapterFailsAndFetchedAgainOnTheRetry) {
    Play(PROLOGUE);
    const std::string package = master->GetDramaMasterData(DRAMA)->PackageName;
    // A scene that no longer parses, and a script that still does but has lost its lines.
    for (const char* asset : {"scenes/main.xml", "scripts/prologue.txt"}) {
        SCOPED_TRACE(asset);
        const std::string hash = content::FileUtil::CalcMd5(folder / "drama/assets" / asset);
        const Path stored = *SaveFiles::ToDramaAssetPath(hash, package);
        ASSERT_TRUE(std::filesystem::exists(stored));
        std::filesystem::resize_file(stored, 0);
        server->ClearRequests();

        EXPECT_EQ(Play(PROLOGUE), DOWNLOAD_FAILED);
        EXPECT_FALSE(std::filesystem::exists(stored));
        log.TakeErrors();
        EXPECT_EQ(Retry(), PrologueEnd());
        EXPECT_EQ(content::FileUtil::CalcMd5(stored), hash);
        EXPECT_EQ(Count("020002"), 1) << "only the cut file is asked for";
    }
}

TEST_F(EpisodeStart, AManifestThatNamesAFileOutsideItsFolderIsRefusedWithTheRetryDialogAndFetchedAgain) {
    // Also as a video, which is moved to a name of its own once fetched; the resource reply leaves each out.
    const std::pair<std::string, const char*> assets[] = {{"..", "movies/evil.mp4"},
                                                          {".", "movies/evil.mp4"},
                                                          {"a/b", "bg/evil.txt"},
                                                          {std::string(5000, 'f'), "bg/evil.txt"}};
    for (const auto& [hash, path] : assets) {
        SCOPED_TRACE(hash.substr(0, 8));
        std::filesystem::remove_all(content::FileIOManager::TemporaryCachePath() / "manifests");
        const std::string hostile = ManifestWith(fmt::format(R"(<asset hash="{}" path="{}"/>)", hash, path));
        server->Inject({.target = "manifest.xml",
                        .headers = {{"x-amz-meta-customhash", content::FileUtil::CalcMd5(AsBytes(hostile))}},
                        .body = hostile});
        server->ClearRequests();
        EXPECT_EQ(Play(PROLOGUE), DOWNLOAD_FAILED);
        EXPECT_TRUE(log.Contains("is no plain file name"));
        EXPECT_FALSE(std::filesystem::exists(CachedManifest())) << "the next start must not read it again";
        EXPECT_EQ(Count("020002"), 0) << "nothing is asked for on the word of that manifest";

        // The retry fetches the manifest again, from a server that is honest now.
        EXPECT_EQ(Retry(), PrologueEnd());
        EXPECT_EQ(Count("manifest.xml"), 2);
    }
}

TEST_F(EpisodeStart, AManifestThatLeadsTheStartAstrayIsFetchedAgainSoTheFirstRetryAgainstAnHonestServerPlays) {
    // Another chapter's script becomes a damaged pack, which the server then has and serves.
    const Bytes bomb = ServePackThatUnfoldsBeyondItsSize("scripts/lamp.txt", 1 << 20);

    const server::Drama drama = server::LoadDrama(folder / "drama");
    const std::string honest = server::Content(drama).Manifest(drama.serial, "en").madeBody;
    const std::string script = content::FileUtil::CalcMd5(folder / "drama/assets/scripts/prologue.txt");
    ASSERT_NE(honest.find(script), std::string::npos);
    const std::pair<const char*, std::string> tampered[] = {
        {"a script the server does not know", ReplaceAll(honest, script, std::string(32, '0'))},
        // The reader takes the hash up to the NUL, which leaves one that the server does not know.
        {"a script hash cut by a NUL", ReplaceAll(honest, script, script.substr(0, 8) + "&#0;" + script.substr(8))},
        {"a script that is a damaged pack", ReplaceAll(honest, script, content::FileUtil::CalcMd5(bomb))},
        {"no chapter where the save is",
         ReplaceAll(ReplaceAll(honest, "<chapter ", "<part "), "</chapter>", "</part>")},
    };
    for (const auto& [what, manifest] : tampered) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(content::FileIOManager::TemporaryCachePath() / "manifests");
        server->Inject({.target = "manifest.xml",
                        .headers = {{"x-amz-meta-customhash", content::FileUtil::CalcMd5(AsBytes(manifest))}},
                        .body = manifest});
        server->ClearRequests();
        EXPECT_EQ(Play(PROLOGUE), DOWNLOAD_FAILED);
        EXPECT_FALSE(std::filesystem::exists(CachedManifest())) << "the retry would read it again";
        log.TakeErrors();

        // The server is honest again: the one fault was used up.
        EXPECT_EQ(Retry(), PrologueEnd());
        EXPECT_EQ(Count("manifest.xml"), 2);
    }
}

TEST_F(EpisodeStart, AFolderInThePlaceOfAStoredFileIsRemovedAndTheFileFetchedAgain) {
    Play(PROLOGUE);
    const Path stored[] = {StoredAsset("scripts/prologue.txt"), StoredAsset("scenes/main.xml"), CachedManifest()};
    for (const Path& file : stored) {
        std::filesystem::remove(file);
        WriteFile(file / "inside", "x");
    }
    server->ClearRequests();

    EXPECT_EQ(Play(PROLOGUE), PrologueEnd());
    for (const Path& file : stored) {
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
    EXPECT_EQ(Count("manifest.xml"), 1);
    EXPECT_EQ(Count("020002"), 1);
}

TEST_F(EpisodeStart, AScriptPackThatUnfoldsBeyondItsSizeIsRefusedRemovedAndFetchedAgain) {
    // Some kilobytes that unfold into 64 MB.
    const Bytes bomb = ServePackThatUnfoldsBeyondItsSize("scripts/prologue.txt", 64 << 20);
    const Path stored =
        *SaveFiles::ToDramaAssetPath(content::FileUtil::CalcMd5(bomb), master->GetDramaMasterData(DRAMA)->PackageName);

    EXPECT_EQ(Play(PROLOGUE), DOWNLOAD_FAILED);
    EXPECT_FALSE(std::filesystem::exists(stored));
    log.TakeErrors();
    server->ClearRequests();
    const Action retry = host->messages.front().second;
    host->messages.clear();
    retry();
    ASSERT_TRUE(RunUntil([&] { return !host->messages.empty(); }));
    EXPECT_EQ(host->messages.front().first, DOWNLOAD_FAILED);
    EXPECT_EQ(Count("scripts/prologue.txt"), 1) << "the retry fetches it again";
    EXPECT_FALSE(std::filesystem::exists(stored));
    log.TakeErrors();
}

TEST_F(EpisodeStart, TheSeasonPickersManifestIsDeletedWhenItDoesNotReadAndFetchedOnTheNextTry) {
    const auto fetch = [this] {
        auto result = std::make_shared<std::optional<std::string>>();
        game->StartTask([self = game, result]() -> Routine {
            try {
                const std::shared_ptr<const QuilloraManifest> manifest = co_await self->GetManifest();
                *result = manifest->PackageName;
            } catch (const std::exception& error) {
                *result = std::string("error: ") + error.what();
            }
        });
        EXPECT_TRUE(RunUntil([result] { return result->has_value(); }));
        return result->value_or("");
    };
    EXPECT_EQ(fetch(), server->Package());
    EXPECT_EQ(Count("manifest.xml"), 1);

    const data::DramaMasterDataPtr drama = master->GetDramaMasterData(DRAMA);
    const Path cached =
        *SaveFiles::GetDramaManifestPath(drama->PackageName, drama->GetManifestData(drama->Serial)->hash);
    WriteFile(cached, std::string(64, 'x'));
    EXPECT_THAT(fetch(), testing::StartsWith("error: "));
    EXPECT_FALSE(std::filesystem::exists(cached));
    EXPECT_EQ(fetch(), server->Package());
    EXPECT_EQ(Count("manifest.xml"), 2);
}

TEST_F(EpisodeStart, AStartLeftWhileItsManifestDownloadsEndsQuietly) {
    server->Inject({.target = "manifest.xml", .delay = std::chrono::milliseconds(500)});
    game->RequestGameStart(DRAMA, PROLOGUE, GameManager::DEFAULT_SAVE_SLOT);
    ASSERT_TRUE(RunUntil([&] { return Count("manifest.xml") == 1; }));
    bool home = false;
    game->EndGame([&home] { home = true; });
    ASSERT_TRUE(RunUntil([&home] { return home; }));
    quillora::test::RunSeconds(2.0);
    EXPECT_FALSE(game->ActiveThread());
    EXPECT_FALSE(game->IsInGame());
    EXPECT_TRUE(host->messages.empty());
    EXPECT_EQ(Count("020002"), 0);
}

TEST_F(EpisodeStart, AChapterEndOpensTheChapterDialogAndLeavingUploadsEvenWhenTheServerFails) {
    // The chapter's bonus is announced first; its dialog cannot open here, and the end goes on without it.
    EXPECT_EQ(Play(KEEPER), ui::ModalName::MODAL_RUBY_PRIZE());
    ASSERT_TRUE(RunUntil([&] { return host->modals.size() == 2; }));
    EXPECT_EQ(host->modals.back(), ui::ModalName::MODAL_CHAPTER_END()) << "chapter 1 is below the two released";
    EXPECT_EQ(Count("050017"), 1);
    const std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveData(DRAMA, KEEPER, 1);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->Point, 1);
    EXPECT_TRUE(SaveFiles::ExistsBackupData(DRAMA, KEEPER, 1, 1));

    const int uploads = Count("050004");  // the story end carries the save too
    server->Inject({.target = "050004", .status = 500});
    bool home = false;
    game->EndGame([&home] { home = true; });
    ASSERT_TRUE(RunUntil([&home] { return home; }));
    EXPECT_EQ(Count("050004"), uploads + 1);
    EXPECT_FALSE(game->IsInGame());
    EXPECT_FALSE(game->Engine());
    EXPECT_TRUE(game->LoadedSaveData->IsDirty()) << "a failed upload must go up again";
}

bool Shown(const Handle<ui::KSUIBase>& dialog, std::string_view name) {
    const Handle<Object> child = Child(dialog->Owner(), name);
    return child && child->IsActiveSelf();
}

TEST_F(EpisodeStart, ContinuingCostsATicketAndEndsAtTheLastReleasedChapter) {
    Play(KEEPER);
    ASSERT_TRUE(RunUntil([&] { return host->opened.size() == 1; }));
    const Handle<ModalChapterEnd> end = host->opened.back().As<ModalChapterEnd>();
    ASSERT_TRUE(end);
    RunFrames(2);
    EXPECT_TRUE(Shown(end, ModalChapterEnd::BTN_RESTART_CHP));
    EXPECT_FALSE(Shown(end, ModalChapterEnd::BTN_RESTART_CHP_T));
    EXPECT_FALSE(Shown(end, ModalChapterEnd::BTN_END_GAME));
    quillora::test::RunSeconds(0.5);
    quillora::test::Screenshot("chapter_end");
    const int tickets = data::UserDataManager::Instance()->UserStatus().TicketNum;
    server->ClearRequests();

    end->BtnContinueOn->onClick.Emit();
    ASSERT_TRUE(RunUntil([&] { return host->opened.size() == 2; }));
    EXPECT_EQ(host->modals.back(), ui::ModalName::MODAL_CHAPTER_START());
    EXPECT_EQ(Count("050008"), 1);
    // One ticket for the chapter, and the one that the end of chapter 2 gives back.
    EXPECT_EQ(data::UserDataManager::Instance()->UserStatus().TicketNum, tickets - 1 + 1);
    const std::shared_ptr<UserSaveData> save = SaveFiles::LoadSaveData(DRAMA, KEEPER, 1);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->ChapterId, 2);
    EXPECT_EQ(save->Point, 2);
    EXPECT_TRUE(SaveFiles::ExistsBackupData(DRAMA, KEEPER, 2, 1));

    // At the last released chapter: a restart costs a ticket, and the title is the episode's.
    const Handle<ModalChapterStart> start = host->opened.back().As<ModalChapterStart>();
    ASSERT_TRUE(start);
    RunFrames(2);
    EXPECT_FALSE(Shown(start, ModalChapterStart::BTN_RESTART_CHP));
    EXPECT_TRUE(Shown(start, ModalChapterStart::BTN_RESTART_CHP_T));
    ASSERT_TRUE(start->m_title);
    EXPECT_EQ(start->m_title->GetText(), master->GetEpisodeMasterData(KEEPER)->title);
    quillora::test::RunSeconds(0.5);
    quillora::test::Screenshot("chapter_start");

    // The backdrop closes it and sends nothing.
    server->ClearRequests();
    Child<Button>(start->Owner(), ModalChapterStart::BTN_BLOCK)->onClick.Emit();
    quillora::test::RunSeconds(1.0);
    EXPECT_FALSE(start);
    EXPECT_EQ(Count("/api"), 0);
}

TEST_F(EpisodeStart, TheGameEndRestartsTheLastChapterWithAnEmptyStoryLog) {
    Play(KEEPER);
    ASSERT_TRUE(RunUntil([&] { return host->opened.size() == 1; }));
    // The script's own episode end, in a chapter that has later ones.
    game->EndChapter(true);
    ASSERT_TRUE(RunUntil([&] { return host->opened.size() == 2; }));
    const Handle<ModalGameEnd> end = host->opened.back().As<ModalGameEnd>();
    ASSERT_TRUE(end);
    RunFrames(2);
    EXPECT_TRUE(Shown(end, ModalGameEnd::BTN_SEASON_SELECT)) << "the drama has two episodes";
    EXPECT_TRUE(Shown(end, ModalGameEnd::BTN_RESTART_CHP));

    // The chapter's backup holds the log of an earlier play; only this restart drops it.
    UserSaveData backup = *SaveFiles::LoadSaveData(DRAMA, KEEPER, 1);
    backup.ChapterId = 1;
    backup.EnableHistoryLog();
    backup.HistoryTextIDs->assign({5, 6});
    SaveFiles::WriteBackupData(backup);
    server->ClearRequests();
    host->messages.clear();
    end->BtnRestartChapter->onClick.Emit();
    ASSERT_EQ(host->messages.size(), 1u);
    host->messages.front().second();
    // The restarted chapter plays through to its end again.
    ASSERT_TRUE(RunUntil([&] { return host->opened.size() == 3; }));
    EXPECT_EQ(Count("050009"), 1);
    ASSERT_TRUE(game->LoadedSaveData->HistoryTextIDs);
    EXPECT_TRUE(game->LoadedSaveData->HistoryTextIDs->empty());
    EXPECT_EQ(game->LoadedSaveData->ChapterId, 1);
}

}  // namespace
}  // namespace quillora::episode::test
