/*
 * Builds DragonBones and Spine figures for a group and changes their look. Both builders release
 * the old figure, find the layer's object, read and parse the files, and only then create a scene
 * object, so a failure on the way leaves no half-built figure on the stage. The new figure is
 * stored in the group before tags, skin or speech are applied, because those steps work through
 * the stored handle. Its listener feeds OnFigureEvent, which is how the end of an animation
 * reaches the caller's action.
 */
#include "canvas/figures/figure_renderer.h"
#include "canvas/runtime/canvas_manager.h"
#include "canvas/runtime/slot_tags.h"
#include "content/resources/resources_provider.h"
#include "platform/core/log.h"

// Skeletal figures on the canvas, and how their look is chosen: slot tags for DragonBones, skins for Spine.
namespace quillora::canvas {
namespace {

constexpr std::string_view SKELETON_SUFFIX = "_ske.json";
constexpr float TAGS_SETTLE_SECONDS = 0.001f;

/// The page image of a DragonBones atlas, as the canvas names it beside the skeleton file.
std::string AtlasImageName(std::string name, const std::string& imagePath) {
    // Names that still carry the folder the art was exported from are cut after it.
    constexpr std::string_view FOLDER = "Resources";
    // "art/Resources/figures/hero_tex" becomes "figures/hero_tex". The min covers a name that ends
    // with the folder, where substr would otherwise start past the end and throw.
    if (const size_t first = name.find(FOLDER); first != std::string::npos && first > 0) {
        name = name.substr(std::min(name.rfind(FOLDER) + FOLDER.size() + 1, name.size()));
    }
    // The atlas's own image name replaces the file part and the folder stays: "figures/hero_tex"
    // with "page.png" gives "figures/page.png", and the extension is cut below.
    if (const size_t slash = name.find('/'); slash != std::string::npos && slash > 0) {
        name = name.substr(0, name.rfind('/') + 1) + imagePath;
    } else {
        name = imagePath;
    }
    if (const size_t dot = name.find('.'); dot != std::string::npos && dot > 0) {
        name = name.substr(0, name.rfind('.'));
    }
    return name;
}

std::string Stem(std::string_view fileName) {
    if (const size_t slash = fileName.rfind('/'); slash != std::string_view::npos) {
        fileName.remove_prefix(slash + 1);
    }
    // Without a dot, rfind gives npos and substr keeps the whole name; "figures/hero.png" gives
    // "hero".
    return std::string(fileName.substr(0, fileName.rfind('.')));
}

void AttachFigure(Object& figure, Object& layerObject) {
    figure.SetParent(layerObject);
    figure.SetLocalPosition(Vec3(0.0f));
    // The whole subtree needs the render layer, since setting it on the figure's object alone
    // would leave out what already hangs below.
    for (const Handle<Object>& below : figure.Subtree()) {
        below->SetLayer(layerObject.Layer());
    }
}

}  // namespace

void CanvasGroup::BuildDragonBones(const DragonBonesNode& node, const std::string& layer, bool /*shown*/) {
    // A line spoken by the figure that this one replaces goes on in the new figure's mouth; it ends with no figure.
    std::unique_ptr<SpeechData> speech = std::move(m_speech);
    // From here on the old speech lives only in the local variable, so each early return below
    // also drops it.
    ReleaseFigures();
    const Handle<Object> layerObject = m_root->GetOrAdd(layer);
    const size_t suffix = node.path.rfind(SKELETON_SUFFIX);
    if (node.path.empty() || !layerObject) {
        return;
    }
    // Each of these is an authoring mistake that would otherwise leave an empty stage and no clue.
    if (suffix == std::string::npos) {
        Log::Warning("The DragonBones figure {} is not built: its skeleton file must be named *{}", node.path,
                     SKELETON_SUFFIX);
        return;
    }
    // "figures/hero_ske.json" gives the base "figures/hero" and the atlas "figures/hero_tex.json".
    const std::string base = node.path.substr(0, suffix);
    const std::string atlasName = base + "_tex.json";
    const std::optional<std::string> skeletonText = content::ResourcesProvider::LoadText(node.path);
    const std::optional<std::string> atlasText = content::ResourcesProvider::LoadText(atlasName);
    if (!skeletonText || !atlasText) {
        Log::Warning("The DragonBones figure {} is not built: there is no file {}", node.path,
                     skeletonText ? atlasName : node.path);
        return;
    }
    std::unique_ptr<skeletal::dragonbones::Armature> armature;
    TexturePtr texture;
    // The readers report malformed files by throwing; caught here, that becomes a warning and a
    // missing figure instead of stopping the whole load.
    try {
        skeletal::Atlas atlas = skeletal::dragonbones::ReadAtlas(*atlasText, atlasName);
        const std::string imageName = AtlasImageName(base + "_tex", atlas.pages[0].image);
        texture = LoadTexture(imageName + ".png");
        if (!texture) {
            Log::Warning("The DragonBones figure {} is not built: there is no picture {}.png", node.path, imageName);
            return;
        }
        atlas.pages[0].image = imageName;
        Vec2& size = atlas.pages[0].size;
        // A size of 1 or less counts as not given, for each axis by itself: a page of 0 by 512
        // takes just its width from the texture. This must come before the document is read,
        // because the reader is handed the atlas.
        size.x = size.x <= 1.0f ? texture->Size().x : size.x;
        size.y = size.y <= 1.0f ? texture->Size().y : size.y;
        armature = std::make_unique<skeletal::dragonbones::Armature>(
            skeletal::dragonbones::ReadDocument(*skeletonText, atlas, node.path), node.armature);
    } catch (const std::exception& failure) {
        Log::Warning("The DragonBones figure {} cannot be built: {}", node.path, failure.what());
        return;
    }
    MaterialPtr material = Material::Create("UIDefault");
    material->SetName(texture->Name() + "_UI_Mat");
    material->SetMainTexture(texture);

    Object& object = Object::Create(node.name, layerObject);
    DragonBonesFigure& figure = object.AddComponent<DragonBonesFigure>();
    figure.Load(std::move(armature));
    figure.pages = {texture};
    figure.SetMaterial(material);
    m_dragonBones = figure;
    m_ownVisuals.emplace_back(object);
    ApplyDragonbonesTags(node.slotTags);
    // Set after the tags, because applying them advances the armature and the group should not
    // hear of events from that.
    figure.listener = Guard([this](const skeletal::AnimationEvent& event) { OnFigureEvent(event); });
    if (!node.animation.empty()) {
        figure.Armature().Play(node.animation, {.times = 0});
    }
    if (std::abs(node.a - 1.0f) > 0.001f) {
        figure.Armature().SetAlpha(node.a);
    }
    AttachFigure(object, *layerObject);
    // The mouth needs both animations. If the new figure lacks either one, the line's speech data
    // is dropped when this function returns.
    if (speech && figure.Armature().HasAnimation("speak_min") && figure.Armature().HasAnimation("speak_max")) {
        // Put back before RestartSpeech, which writes the new play ids into it.
        m_speech = std::move(speech);
        RestartSpeech();
    }
    figure.Refresh();
}

void CanvasGroup::BuildSpine(const SpineNode& node, const std::string& layer, bool /*shown*/) {
    ReleaseFigures();
    const Handle<Object> layerObject = m_root->GetOrAdd(layer);
    if (!layerObject) {
        return;
    }
    const std::optional<std::string> skeletonText = content::ResourcesProvider::LoadText(node.path);
    const std::optional<std::string> atlasText = content::ResourcesProvider::LoadText(node.atlas);
    if (!skeletonText || !atlasText) {
        Log::Warning("The Spine figure {} is not built: there is no file {}", node.path,
                     skeletonText ? node.atlas : node.path);
        return;
    }
    std::vector<TexturePtr> loaded;
    for (const std::string& page : SpineAtlasPages(node.atlas, *atlasText)) {
        if (TexturePtr texture = LoadTexture(page)) {
            // Renamed to the bare file name so that the search by stem below can find it.
            texture->SetName(Stem(page));
            loaded.push_back(std::move(texture));
        }
    }
    std::unique_ptr<skeletal::spine::Skeleton> skeleton;
    std::vector<TexturePtr> pages;
    try {
        skeletal::Atlas atlas = skeletal::spine::ReadAtlas(*atlasText, node.atlas);
        for (skeletal::Atlas::Page& page : atlas.pages) {
            // The figure finds each page's texture by its file name.
            const std::string stem = Stem(page.image);
            const auto found = std::ranges::find_if(loaded, [&](const TexturePtr& t) { return t->Name() == stem; });
            // A page without a texture still gets a null entry, so that pages keeps the same
            // indexes as atlas.pages.
            pages.push_back(found == loaded.end() ? nullptr : *found);
            if (pages.back() && (page.size.x <= 0.0f || page.size.y <= 0.0f)) {
                // Filled in before the skeleton is read, since that reader works from the atlas.
                page.size = pages.back()->Size();
            }
        }
        skeleton =
            std::make_unique<skeletal::spine::Skeleton>(skeletal::spine::ReadSkeleton(*skeletonText, atlas, node.path));
    } catch (const std::exception& failure) {
        Log::Warning("The Spine figure {} cannot be built: {}", node.path, failure.what());
        return;
    }
    Object& object = Object::Create(node.id, layerObject);
    SpineFigure& figure = object.AddComponent<SpineFigure>();
    figure.Load(std::move(skeleton));
    figure.pages = std::move(pages);
    figure.SetMaterial(CanvasManager::Material("Spine"));
    figure.listener = Guard([this](const skeletal::AnimationEvent& event) { OnFigureEvent(event); });
    // Has to be stored before the skin is applied, because ApplySpineSkin does nothing without it.
    m_spine = figure;
    m_ownVisuals.emplace_back(object);
    AttachFigure(object, *layerObject);
    if (!node.skin.empty()) {
        ApplySpineSkin(node.skin);
    }
    if (!node.animation.empty()) {
        figure.Skeleton().Play(node.animation, {.track = 0, .loop = true});
    }
    figure.Refresh();
}

void CanvasGroup::ApplyDragonbonesTags(const std::string& tags) {
    if (!m_dragonBones || tags.empty()) {
        return;
    }
    const SlotTags parsed = ParseSlotTags(tags);
    skeletal::dragonbones::Armature& armature = m_dragonBones->Armature();
    const auto& slots = armature.Data().slots;
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        for (const auto& [key, values] : parsed) {
            // Keys match by prefix, so "arm" reaches both "arm_l" and "arm_r". When several keys
            // fit one slot, the last in parsed order decides; slots that no key fits are left as
            // they are.
            if (!slots[slot].name.starts_with(key)) {
                continue;
            }
            // Stays -1 when the key has no values or no display fits, which in DragonBones means
            // that the slot shows nothing.
            int chosen = -1;
            for (size_t display = 0; display < slots[slot].displays.size() && chosen < 0 && !values.empty();
                 ++display) {
                const std::string& displayName = slots[slot].displays[display].name;
                // The values match anywhere in the name, and the order of the displays decides,
                // not that of the values. With displays "face_smile" and "face_sad", the value
                // "sad" chooses 1, while "face" chooses 0.
                if (std::ranges::any_of(values, [&](const std::string& value) {
                        return displayName.find(value) != std::string::npos;
                    })) {
                    chosen = static_cast<int>(display);
                }
            }
            armature.SetDisplayIndex(static_cast<int>(slot), chosen);
        }
    }
    // Steps the armature once after all slots are set, so a running animation also moves on by
    // that millisecond.
    m_dragonBones->Advance(TAGS_SETTLE_SECONDS);
}

void CanvasGroup::ApplySpineSkin(const std::string& skin) {
    if (!m_spine) {
        return;
    }
    // The slots go back to their setup attachments of the new skin; the tracks play on.
    m_spine->Skeleton().SetSkin(skin);
    m_spine->Refresh();
}

}  // namespace quillora::canvas
