/*
 * Checks how I18nComponent turns the keys placed in labels, and the names of sprites, into the
 * chosen language's texts and pictures. The fixture installs a small Japanese table and selects
 * that language; a test then builds a widget tree, adds the component to its root and loads it.
 * Loading is called by hand except in the first test, where running frames must set it off. The
 * component remembers the labels it found with their keys, so the order of setting a text, loading
 * and resetting decides what is shown.
 */
#include "data/i18n/i18n_component.h"

#include <gmock/gmock.h>

#include "data_test.h"
#include "platform/render/texture/bitmap.h"
#include "platform/scene/object.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"

namespace quillora::data::test {
namespace {

/// A widget object under `parent`, or at the top level without one.
Object& AddWidget(const char* name, Object* parent = nullptr) {
    Object& object = Object::Create(name, parent ? Handle<Object>(*parent) : Handle<Object>());
    object.AddComponent<RectTransform>();
    return object;
}

// The label's starting text is its key. The component reads it from there, so it has to be set
// before loading.
Text& AddText(Object& object, const char* key) {
    Text& label = object.AddComponent<Text>();
    label.SetText(key);
    return label;
}

// The sprite has a name, which is what the resource list is searched for, but no texture. A
// texture found later therefore proves that the sprite was replaced.
Image& AddImage(Object& object, const char* spriteName) {
    Image& image = object.AddComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->name = spriteName;
    image.sprite = std::move(sprite);
    return image;
}

class Localising : public DataTest {
protected:
    Localising() {
        StartStores();
        // The iso code ja leads from language 8 to the entries under localized/ja.
        master->ResponseLanguageList(MsgPack::Array({MsgPack::Map({{"id", 8}, {"version", "1"}, {"iso", "ja"}})}));
        master->ResponseI18NList(MsgPack::Map({{"language_id", 8},
                                               {"version", "1"},
                                               {"i18n", MsgPack::Array({
                                                            MsgPack::Array({"TITLE", "題名"}),
                                                            MsgPack::Array({"BODY", "本文"}),
                                                            MsgPack::Array({"DEEP", "深い"}),
                                                            MsgPack::Array({"EARN_POINTS", "ポイント"}),
                                                            MsgPack::Array({"Option A", "選択肢"}),
                                                        })}}));
        // Until a language is chosen, lookups answer with the key itself, even with the table
        // installed.
        user->UserStatus().LanguageId = 8;
    }

    Text& AddLabel(Object& parent, const char* name, const char* key) { return AddText(AddWidget(name, &parent), key); }
};

TEST_F(Localising, LabelsOfTheWholeTreeTakeTheirTextsButADropDownsCaptionDoesNot) {
    Object& root = AddWidget("Dialog");
    Text& title = AddText(root, "TITLE");
    Object& panel = AddWidget("Panel", &root);
    // An inactive branch must be translated as well, since it may be shown after loading.
    panel.SetActive(false);
    Text& body = AddLabel(panel, "Body", "BODY");
    Object& drop = AddWidget("Drop", &root);
    drop.AddComponent<Dropdown>();
    // A drop-down's caption holds the selected option, not a key. The table has a text for "Option
    // A" so that a wrong translation would show.
    Text& caption = AddLabel(drop, "Caption", "Option A");
    // The exception covers the caption alone: a label beneath it is translated.
    Text& deep = AddLabel(caption.Owner(), "Deep", "DEEP");
    Text& unknown = AddLabel(root, "Unknown", "NO_SUCH_KEY");
    I18nComponent& i18n = root.AddComponent<I18nComponent>();
    RunFrames();

    EXPECT_TRUE(i18n.Initialized);
    EXPECT_EQ(title.GetText(), "題名");
    EXPECT_EQ(body.GetText(), "本文");
    EXPECT_EQ(caption.GetText(), "Option A");
    EXPECT_EQ(deep.GetText(), "深い");
    EXPECT_EQ(unknown.GetText(), "NO_SUCH_KEY");
    // Five labels exist and the caption is left out. The label with the unknown key counts, though
    // its text stayed as it was.
    EXPECT_EQ(i18n.TxtComponents.size(), 4u);
}

TEST_F(Localising, TheKeyIsTakenOnceUntilReset) {
    Object& root = AddWidget("Exchange");
    Text& button = AddLabel(root, "Button", "TITLE");
    Text& gone = AddLabel(root, "Gone", "BODY");
    I18nComponent& i18n = root.AddComponent<I18nComponent>();
    i18n.Load();
    // The component has already recorded this label, so the next load must cope with an entry
    // whose object is gone.
    Destroy(gone.Owner());

    button.SetText("EARN_POINTS");
    i18n.Load();
    // The recorded key TITLE wins over the text set since, so loading twice does not mistake a
    // shown text for a key.
    EXPECT_EQ(button.GetText(), "題名");
    button.SetText("EARN_POINTS");
    // Reset forgets the recorded keys and reads the labels afresh, which makes EARN_POINTS the key
    // and leaves the destroyed label out.
    i18n.Reset();
    EXPECT_EQ(button.GetText(), "ポイント");
    EXPECT_EQ(i18n.TxtComponents.size(), 1u);
}

TEST_F(Localising, AttachedOnlyLeavesTheChildrenAlone) {
    Object& root = AddWidget("Row");
    Text& own = AddText(root, "TITLE");
    Text& child = AddLabel(root, "Child", "BODY");
    I18nComponent& i18n = root.AddComponent<I18nComponent>();
    // The type has to be set before loading, which is when the tree is searched.
    i18n.type = I18nComponent::AdaptType::ATTACHED_COMPONENT_ONLY;
    i18n.Load();
    EXPECT_EQ(own.GetText(), "題名");
    EXPECT_EQ(child.GetText(), "BODY");
}

TEST_F(Localising, ImagesTakeTheLanguagesCopyOfTheirSprite) {
    AddResource("Custom/resList.xml", R"(<ArrayOfResFile>
  <ResFile><fileName>Logo</fileName><filePath>Custom/localized/en/Logo</filePath></ResFile>
  <ResFile><fileName>Logo</fileName><filePath>Custom/localized/ja/Logo</filePath></ResFile>
  <ResFile><fileName>Badge</fileName><filePath>Custom/localized/ja/Badge</filePath></ResFile>
</ArrayOfResFile>)");
    // Only Logo gets a file. The unusual size of 4 by 2 identifies it later.
    Bitmap(4, 2, {255, 0, 0, 255}).SavePng(folder / "resources/Custom/localized/ja/Logo.png");

    Object& root = AddWidget("Banner");
    Image& logo = AddImage(AddWidget("Logo", &root), "Logo");
    Object& hidden = AddWidget("Hidden", &root);
    hidden.SetActive(false);
    Image& hiddenLogo = AddImage(hidden, "Logo");
    // Listed, but without a file: it keeps its sprite.
    Image& badge = AddImage(AddWidget("Badge", &root), "Badge");
    const SpritePtr badgeSprite = badge.sprite;
    Image& plain = AddImage(AddWidget("Plain", &root), "Plain");
    const SpritePtr plainSprite = plain.sprite;

    std::vector<std::string> paths;
    for (const auto& file : I18nComponent::LocalizedResourcesList()) {
        paths.push_back(file.filePath);
    }
    // The English entry for Logo is filtered out, and the rest keep the order of the list.
    EXPECT_THAT(paths, testing::ElementsAre("Custom/localized/ja/Logo", "Custom/localized/ja/Badge"));

    root.AddComponent<I18nComponent>().Load();
    ASSERT_NE(logo.sprite->texture, nullptr);
    EXPECT_EQ(logo.sprite->texture->Size(), Vec2(4, 2));
    ASSERT_NE(hiddenLogo.sprite->texture, nullptr);
    // Comparing pointers shows that the very same sprite stayed, for a listed name without a file
    // and for a name not listed.
    EXPECT_EQ(badge.sprite, badgeSprite);
    EXPECT_EQ(plain.sprite, plainSprite);

    // With no language chosen, no entry applies.
    user->UserStatus().LanguageId = 0;
    EXPECT_TRUE(I18nComponent::LocalizedResourcesList().empty());
}

}  // namespace
}  // namespace quillora::data::test
