#include "data/i18n/i18n_component.h"

#include <gmock/gmock.h>

#include "data_test.h"
#include "platform/render/texture/bitmap.h"
#include "platform/scene/object.h"

namespace quillora::data::test {
namespace {

// Stand-ins for the interface's label, drop-down and image, reached the way the real ones will be.
struct Label : Component {
    std::string text;
};
struct DropDown : Component {};
struct Picture : Component {
    SpritePtr sprite;
};

class Localising : public DataTest {
protected:
    Localising() {
        LocalizableWidgets& widgets = Shared<LocalizableWidgets>();
        widgets.labelText = [](const Component& c) -> std::optional<std::string> {
            const auto* label = dynamic_cast<const Label*>(&c);
            return label ? std::optional(label->text) : std::nullopt;
        };
        widgets.setLabelText = [](Component& c, const std::string& text) { static_cast<Label&>(c).text = text; };
        widgets.isDropDown = [](const Component& c) { return dynamic_cast<const DropDown*>(&c) != nullptr; };
        widgets.imageSprite = [](const Component& c) {
            const auto* picture = dynamic_cast<const Picture*>(&c);
            return picture ? picture->sprite : nullptr;
        };
        widgets.setImageSprite = [](Component& c, SpritePtr sprite) {
            static_cast<Picture&>(c).sprite = std::move(sprite);
        };

        StartStores();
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
        user->UserStatus().LanguageId = 8;
    }

    Label& AddLabel(Object& parent, const char* name, const char* key) {
        Label& label = Object::Create(name, parent).AddComponent<Label>();
        label.text = key;
        return label;
    }
};

TEST_F(Localising, LabelsOfTheWholeTreeTakeTheirTextsButADropDownsCaptionDoesNot) {
    Object& root = Object::Create("Dialog");
    Label& title = root.AddComponent<Label>();
    title.text = "TITLE";
    Object& panel = Object::Create("Panel", root);
    panel.SetActive(false);
    Label& body = AddLabel(panel, "Body", "BODY");
    Object& drop = Object::Create("Drop", root);
    drop.AddComponent<DropDown>();
    Label& caption = AddLabel(drop, "Caption", "Option A");
    Label& deep = AddLabel(caption.Owner(), "Deep", "DEEP");
    Label& unknown = AddLabel(root, "Unknown", "NO_SUCH_KEY");
    I18nComponent& i18n = root.AddComponent<I18nComponent>();
    RunFrames();

    EXPECT_TRUE(i18n.Initialized);
    EXPECT_EQ(title.text, "題名");
    EXPECT_EQ(body.text, "本文");
    EXPECT_EQ(caption.text, "Option A");
    EXPECT_EQ(deep.text, "深い");
    EXPECT_EQ(unknown.text, "NO_SUCH_KEY");
    EXPECT_EQ(i18n.TxtComponents.size(), 4u);
}

TEST_F(Localising, TheKeyIsTakenOnceUntilReset) {
    Object& root = Object::Create("Exchange");
    Label& button = AddLabel(root, "Button", "TITLE");
    Label& gone = AddLabel(root, "Gone", "BODY");
    I18nComponent& i18n = root.AddComponent<I18nComponent>();
    i18n.Load();
    Destroy(gone.Owner());

    button.text = "EARN_POINTS";
    i18n.Load();
    EXPECT_EQ(button.text, "題名");
    button.text = "EARN_POINTS";
    i18n.Reset();
    EXPECT_EQ(button.text, "ポイント");
    EXPECT_EQ(i18n.TxtComponents.size(), 1u);
}

TEST_F(Localising, AttachedOnlyLeavesTheChildrenAlone) {
    Object& root = Object::Create("Row");
    Label& own = root.AddComponent<Label>();
    own.text = "TITLE";
    Label& child = AddLabel(root, "Child", "BODY");
    I18nComponent& i18n = root.AddComponent<I18nComponent>();
    i18n.type = I18nComponent::AdaptType::ATTACHED_COMPONENT_ONLY;
    i18n.Load();
    EXPECT_EQ(own.text, "題名");
    EXPECT_EQ(child.text, "BODY");
}

TEST_F(Localising, ImagesTakeTheLanguagesCopyOfTheirSprite) {
    AddResource("Custom/resList.xml", R"(<ArrayOfResFile>
  <ResFile><fileName>Logo</fileName><filePath>Custom/localized/en/Logo</filePath></ResFile>
  <ResFile><fileName>Logo</fileName><filePath>Custom/localized/ja/Logo</filePath></ResFile>
  <ResFile><fileName>Badge</fileName><filePath>Custom/localized/ja/Badge</filePath></ResFile>
</ArrayOfResFile>)");
    Bitmap(4, 2, {255, 0, 0, 255}).SavePng(folder / "resources/Custom/localized/ja/Logo.png");

    const auto sprite = [](const char* name) {
        auto made = std::make_shared<Sprite>();
        made->name = name;
        return made;
    };
    Object& root = Object::Create("Banner");
    Picture& logo = Object::Create("Logo", root).AddComponent<Picture>();
    logo.sprite = sprite("Logo");
    Object& hidden = Object::Create("Hidden", root);
    hidden.SetActive(false);
    Picture& hiddenLogo = hidden.AddComponent<Picture>();
    hiddenLogo.sprite = sprite("Logo");
    // Listed, but without a file: it keeps its sprite.
    Picture& badge = Object::Create("Badge", root).AddComponent<Picture>();
    const SpritePtr badgeSprite = sprite("Badge");
    badge.sprite = badgeSprite;
    Picture& plain = Object::Create("Plain", root).AddComponent<Picture>();
    const SpritePtr plainSprite = sprite("Plain");
    plain.sprite = plainSprite;

    std::vector<std::string> paths;
    for (const auto& file : I18nComponent::LocalizedResourcesList()) {
        paths.push_back(file.filePath);
    }
    EXPECT_THAT(paths, testing::ElementsAre("Custom/localized/ja/Logo", "Custom/localized/ja/Badge"));

    root.AddComponent<I18nComponent>().Load();
    ASSERT_NE(logo.sprite->texture, nullptr);
    EXPECT_EQ(logo.sprite->texture->Size(), Vec2(4, 2));
    ASSERT_NE(hiddenLogo.sprite->texture, nullptr);
    EXPECT_EQ(badge.sprite, badgeSprite);
    EXPECT_EQ(plain.sprite, plainSprite);

    user->UserStatus().LanguageId = 0;
    EXPECT_TRUE(I18nComponent::LocalizedResourcesList().empty());
}

}  // namespace
}  // namespace quillora::data::test
