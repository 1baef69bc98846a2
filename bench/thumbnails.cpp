// What the episode list holds: a drama of 100 episodes whose pictures are each a one-colour 4096 x 4096 PNG, the list
// opened at the first start and scrolled by the wheel to its end and back, in a process of its own. The figures are
// the peak of its resident memory and how many rows showed their picture on the way.
#include <set>
#include <string>

#include <fmt/format.h>
#include <unistd.h>

#include "bench/support/figures.h"
#include "bench/support/own_process.h"
#include "driver/app_driver.h"
#include "driver/story_steps.h"
#include "episode/dialogs/season_dialog.h"
#include "platform/codec/deflate.h"
#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/scene/world.h"
#include "platform/widgets/image.h"
#include "support/controls.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::bench {
namespace {

constexpr int EPISODES = 100;
constexpr int SIDE = 4096;
constexpr int FIRST_ADDED_ID = 1001;
constexpr double LOAD_SECONDS = 300.0;

/// A 4096 x 4096 PNG of one colour, with a palette of that one colour: every such picture shares its compressed pixels,
/// so a hundred of them are made in moments, and each still decodes to 64 MB of plain pixels.
Bytes OneColourPng(std::uint8_t r, std::uint8_t g, std::uint8_t b, const Bytes& pixels) {
    // Eight bits of palette index a pixel.
    Bytes png = test::PngStart(SIDE, SIDE, 8, 3);
    test::AppendPngChunk(png, "PLTE", Bytes{r, g, b});
    test::AppendPngChunk(png, "IDAT", pixels);
    test::AppendPngChunk(png, "IEND", {});
    return png;
}

/// The sample with 97 more episodes, and every episode's picture made a large one.
void MakeWideCatalogue(const Path& drama) {
    std::filesystem::copy(ProgramFolder() / "sample", drama, std::filesystem::copy_options::recursive);
    // Every row of palette index 0, each after its filter byte of 0.
    const Bytes pixels = Deflate(Bytes(static_cast<size_t>(SIDE) * (SIDE + 1), 0));
    int made = 0;
    const auto picture = [&](const std::string& file) {
        ++made;
        WriteFile(drama / "assets" / file,
                  OneColourPng(static_cast<std::uint8_t>(made * 37), static_cast<std::uint8_t>(made * 11), 90, pixels));
    };
    for (const char* file : {"thumbnails/prologue.png", "thumbnails/two_cups.png", "thumbnails/the_bell.png"}) {
        picture(file);
    }
    std::string added;
    for (int id = FIRST_ADDED_ID; id < FIRST_ADDED_ID + EPISODES - 3; ++id) {
        const std::string file = fmt::format("thumbnails/wide_{}.png", id);
        picture(file);
        added += fmt::format(
            R"({{"id": {0}, "title": {{"en": "Episode {0}", "ja": "第{0}話"}}, "description": {{"en": "More.", "ja": "続き。"}},
  "thumbnail": "{1}", "chapters": [{{"name": {{"en": "One", "ja": "一"}}, "script": "scripts/the_bell_1.txt",
  "canvas": "scenes/stage.xml", "assets": []}}]}},
)",
            id, file);
    }
    std::string description = ReadTextFile(drama / "drama.json");
    const std::string list = R"("episodes": [)";
    const size_t at = description.find(list);
    if (at == std::string::npos) {
        throw Error("the sample's drama.json has no episode list");
    }
    description.insert(at + list.size(), "\n" + added);
    WriteFile(drama / "drama.json", description);
}

struct Figures {
    double peakMb = -1.0;
    double rowsPictured = 0.0;
    double firstRowPicturedAgain = 0.0;
};

/// Opens the list at a first start, wheels it to its end and back, and notes every row seen with its picture.
Figures ScrollTheList(const Path& drama) {
    test::AppDriver app;
    app.options.dramaFolder = drama;
    test::StartAndTakeTheOfferedLanguage(app);
    if (!app.RunUntil([&] { return app.IsShown("m_item"); }, LOAD_SECONDS)) {
        throw Error("the episode list did not open");
    }
    const Handle<episode::ModalSeason> list = FindComponent<episode::ModalSeason>();
    const Handle<Object> view = test::FindShownControl("m_scroll");
    const std::optional<Rect> area = view ? test::ScreenRectOf(*view) : std::nullopt;
    if (!list || !area) {
        throw Error("the episode list has no scrolled view");
    }
    std::set<const Object*> pictured;
    const auto note = [&] {
        for (const Handle<Object>& row : list->m_itemList->Children()) {
            const Handle<Object> image = row->FindByName(episode::ModalSeason::M_ITEM_IMAGE);
            const Handle<Image> picture = image ? image->GetComponent<Image>() : nullptr;
            if (picture && picture->sprite) {
                pictured.insert(row.Get());
            }
        }
    };
    const Vec2 middle = area->Center();
    for (int turn = 0; turn < 4 * EPISODES && pictured.size() < EPISODES; ++turn) {
        app.TurnWheel(middle, -2.0f);
        app.RunFrames(2);
        note();
    }
    Figures figures;
    figures.rowsPictured = static_cast<double>(pictured.size());
    const Object* first = list->m_itemList->Children().front().Get();
    for (int turn = 0; turn < 4 * EPISODES; ++turn) {
        app.TurnWheel(middle, 4.0f);
        app.RunFrames(2);
    }
    app.RunFrames(10);
    pictured.clear();
    note();
    figures.firstRowPicturedAgain = pictured.contains(first) ? 1.0 : 0.0;
    figures.peakMb = PeakResidentMb(getpid());
    return figures;
}

}  // namespace

void Measure() {
    const test::TemporaryFolder folder;
    const Path drama = folder / "wide_catalogue";
    MakeWideCatalogue(drama);
    const std::optional<Figures> figures = InOwnProcess<Figures>([&] { return ScrollTheList(drama); });
    if (!figures || figures->peakMb < 0.0) {
        throw Error("the episode list could not be measured");
    }
    Report("thumbnails_100_peak_rss_mb", figures->peakMb, "MB");
    Report("thumbnails_100_rows_pictured", figures->rowsPictured, "rows");
    Report("thumbnails_first_row_pictured_again", figures->firstRowPicturedAgain, "yes");
}

}  // namespace quillora::bench
