/*
 * Checks how a list of custom resources redirects the paths of dialogs and components, first in
 * the path tables alone and then in a running lobby. The list is stored as Custom/resList.xml, and
 * ConfigureTemplates points the tables at its entries, while names that it lacks keep their
 * standard path. It has to be in place before the manager starts, which is why the lobby fixtures
 * hand it to their base constructor.
 */
#include <gmock/gmock.h>

#include "app/standalone_config_asset.h"
#include "platform/widgets/canvas.h"
#include "support/runtime_test.h"
#include "ui/dialogs/modal_message.h"
#include "ui/lobby_test.h"
#include "ui/templates/template_manager.h"

namespace quillora::test {
namespace {

using testing::HasSubstr;
using ui::ENGINE_V1_COMPONENT;
using ui::ENGINE_V2_COMPONENT;
using ui::ModalName;
using ui::TemplateManager;

// Names and paths go into the markup unescaped, so they must not contain characters that XML
// reserves. A name may occur more than once, and an empty list gives just the root element.
std::string ResourceList(std::initializer_list<std::pair<const char*, const char*>> files) {
    std::string xml = "<ArrayOfResFile>";
    for (const auto& [name, path] : files) {
        xml += fmt::format("<ResFile><fileName>{}</fileName><filePath>{}</filePath><langCode/></ResFile>", name, path);
    }
    return xml + "</ArrayOfResFile>";
}

class Templates : public RuntimeTest {
protected:
    // The order matters: the list is added, the restart puts the path tables back to their
    // standard values, and only then is a new manager made. The loop over languages relies on this
    // to start each round from standard paths.
    void Start(const std::string& resourceList) {
        AddResource("Custom/resList.xml", resourceList);
        Restart();
        Object::Create("Managers").AddComponent<TemplateManager>();
    }
};

TEST_F(Templates, TheTablesPointAtCustomCopiesAndThenAtTheLanguagesOwn) {
    const std::string list = ResourceList({{"ModalMessage", "Custom/Looks/ModalMessage"},
                                           {"ModalInput", "Custom/localized/de/ModalInput"},
                                           {"ModalInput", "Custom/localized/fr/ModalInput"},
                                           {"GameUI", "Custom/Looks/GameUI"}});
    struct Case {
        const char* language;
        const char* input;
    };
    // "fr" finds its own entry although the "de" one stands before it. "en" has no entry and the
    // last case names no language, so both get the "de" entry, which is listed first.
    for (const Case c : {Case{"fr", "Custom/localized/fr/ModalInput"}, Case{"en", "Custom/localized/de/ModalInput"},
                         Case{"", "Custom/localized/de/ModalInput"}}) {
        Start(list);
        EXPECT_EQ(ModalName::MODAL_MESSAGE(), "Prefabs/Game/EngineV2/ModalMessage");
        TemplateManager::ConfigureTemplates("com.quillora.lamp", c.language);
        EXPECT_EQ(ModalName::MODAL_MESSAGE(), "Custom/Looks/ModalMessage") << c.language;
        EXPECT_EQ(ModalName::MODAL_INPUT(), c.input) << c.language;
        EXPECT_EQ(ModalName::MODAL_SHOP(), "Prefabs/Game/EngineV2/ModalShop");
        // The same entry name changes only the first of these two tables; the second keeps its
        // standard path.
        EXPECT_EQ(ENGINE_V1_COMPONENT::GAME_UI(), "Custom/Looks/GameUI");
        EXPECT_EQ(ENGINE_V2_COMPONENT::GAME_UI(), "Prefabs/Game/EngineV2/GameUI");
    }
    // Both entries for ModalInput count, not just the one chosen.
    EXPECT_TRUE(log.Contains("4 assets loaded from the resourcesList"));
}

TEST_F(Templates, AMissingOrMalformedResourceListCountsAsEmpty) {
    // The elements are never closed, so the list can't be parsed. That is logged with its path,
    // and configuring goes on with the standard paths.
    Start("<ArrayOfResFile><ResFile>");
    TemplateManager::ConfigureTemplates("com.quillora.lamp", "ja");
    EXPECT_EQ(ModalName::MODAL_MESSAGE(), "Prefabs/Game/EngineV2/ModalMessage");
    EXPECT_THAT(log.TakeErrors(), HasSubstr("Custom/resList"));
    EXPECT_TRUE(TemplateManager::ResourcesList().empty());
}

TEST_F(Templates, APathOutsideCustomAndPrefabsIsLookedForInPrefabs) {
    Start(ResourceList({}));
    // Returns the name of the loaded object, which tells the two files called LineItem apart, or
    // "none" for an empty handle.
    const auto load = [](const std::string& path) {
        const Handle<Object> copy = TemplateManager::LoadTemplate(path, {});
        return copy ? copy->Name() : std::string("none");
    };
    AddResource("Prefabs/Items/LineItem.xml", R"(<Object name="Line"/>)");
    AddResource("Custom/Items/LineItem.xml", R"(<Object name="Custom line"/>)");
    // Becomes "Prefabs/Items/LineItem". A path that already begins with Prefabs or Custom is used
    // as it stands, as the next two show.
    EXPECT_EQ(load("Items/LineItem"), "Line");
    EXPECT_EQ(load("Prefabs/Items/LineItem"), "Line");
    EXPECT_EQ(load("Custom/Items/LineItem"), "Custom line");

    EXPECT_EQ(load("Items/Nowhere"), "none");
    EXPECT_THAT(log.TakeErrors(), HasSubstr("Prefab not found: Prefabs/Items/Nowhere"));
}

// The custom look includes the standard message and adds a ribbon to its window. Finding "Ribbon"
// therefore shows that the custom file was used, and finding "ok" that the standard content is
// still in it.
class CustomLooks : public LobbyTest {
protected:
    CustomLooks()
        : LobbyTest({{"Custom/resList.xml", ResourceList({{"ModalMessage", "Custom/Looks/ModalMessage"}})},
                     {"Custom/Looks/ModalMessage.xml", R"(
            <Include template="Prefabs/Game/EngineV2/ModalMessage">
              <Override target="Window"><Widget name="Ribbon" anchorMin="0 1" anchorMax="1 1" sizeDelta="0 12"
                pivot="0.5 1"><Image sprite="Sprites/UI/white" color="@ruby"/><LayoutElement ignoreLayout="true"/>
              </Widget></Override>
            </Include>)"}}) {}
};

TEST_F(CustomLooks, ATemplateAndAnEntryInTheResourceListChangeADialogsLook) {
    // The play manager points the templates at the custom looks when the app starts, and again at each play.
    ui::ModalMessage::Show("With a ribbon", {}, {});
    RunSeconds(0.5);
    Screenshot("modal_message_custom");
    EXPECT_TRUE(FindShownControl("Ribbon"));
    EXPECT_TRUE(FindShownControl("ok"));
}

// The "config" entry redirects the path of the configuration file itself, in the same way as that
// of a dialog.
class CustomConfiguration : public LobbyTest {
protected:
    CustomConfiguration()
        : LobbyTest(
              {{"Custom/resList.xml", ResourceList({{"config", "Custom/Looks/config"}})},
               {"Custom/Looks/config.json",
                R"({"applicationIdentifier": "com.quillora.wide", "defaultResolution": {"x": 1600, "y": 900}})"}}) {}
};

TEST_F(CustomConfiguration, ABuildsOwnConfigurationShapesTheLobbyButNotTheDramaItPlays) {
    EXPECT_EQ(ENGINE_V1_COMPONENT::INDIVIDUAL_CNF_FILE(), "Custom/Looks/config");
    // Inactive objects are searched too, so that scalers on hidden parts of the lobby are checked
    // as well.
    const std::vector<Handle<CanvasScaler>> scalers =
        Lobby().Owner().GetComponentsInChildren<CanvasScaler>(Search::IncludeInactive);
    // Without this an empty result would skip the loop and the test would pass with nothing
    // checked.
    ASSERT_FALSE(scalers.empty());
    for (const Handle<CanvasScaler>& scaler : scalers) {
        EXPECT_EQ(scaler->referenceResolution, Vec2(1600, 900));
        EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
    }
    // The drama is still the one that the build's own configuration names.
    EXPECT_NE(app::StandaloneConfigAsset::ApplicationIdentifier(), "com.quillora.wide");
}

}  // namespace
}  // namespace quillora::test
