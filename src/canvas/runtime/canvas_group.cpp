/*
 * Builds and keeps the visuals of one described scene node and, through child groups, of the nodes
 * below it. Load serves both the first build and later refreshes: it looks up the owner's variable
 * named after the node and, if its value has not changed, usually just passes the refresh to the
 * children; otherwise it rebuilds by the node's kind. Update then drives the animation step, the
 * children and the speech. Clear takes everything down and gives back the counted textures, after
 * which Load can build the group again.
 */
#include "canvas/runtime/canvas_group.h"

#include "canvas/figures/figure_renderer.h"
#include "canvas/runtime/canvas_manager.h"
#include "content/resources/resources_provider.h"
#include "content/video/native_video_player.h"
#include "platform/core/log.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/render/components/text_mesh.h"

namespace quillora::canvas {
namespace {

/// World text is this many of its object's units to a point of its size, before the layer's own scale is undone.
constexpr float TEXT_UNITS_PER_POINT = 0.05f;

/// A new visual under a node's object in one layer: at its origin, unscaled, in its render layer.
Object& AddVisual(std::string name, Object& parent) {
    Object& child = Object::Create(std::move(name), parent);
    child.SetLayer(parent.Layer());
    return child;
}

}  // namespace

CanvasGroup::CanvasGroup(SceneNodePtr desc, CanvasNode* parent)
    : m_root(std::make_unique<CanvasNode>(parent)), m_desc(std::move(desc)) {}

// The texture references are counted by hand. Clear empties this list after releasing it, so a
// group that was cleared first has nothing left to give back here.
CanvasGroup::~CanvasGroup() {
    for (const auto& holder : m_textures) {
        holder->RefDec();
    }
}

// The node's own layer wins over everything. Without one, the name passed down by the parent is
// used, then the node's type if a layer has that name, then the last layer in the list. With
// "front" passed down, a node whose layer is "hud" goes to "hud", and one without a layer stays in
// "front". The result is empty when none of these applies.
std::string CanvasGroup::ChooseLayer(const std::string& layerName) const {
    std::string chosen = layerName;
    if (chosen.empty() && !m_desc->type.empty() && CanvasManager::GetLayer(m_desc->type)) {
        chosen = m_desc->type;
    }
    const auto& layers = CanvasManager::State().layers;
    if (chosen.empty() && !layers.empty()) {
        chosen = layers.back()->Name();
    }
    if (!m_desc->layer.empty()) {
        chosen = m_desc->layer;
    }
    return chosen;
}

// False means that the group has no description, and LoadChildren then drops it. A visual that
// could not be built still answers true, so the group stays and its children are loaded.
bool CanvasGroup::Load(CanvasObject& owner, bool visible, const std::string& layerName) {
    if (!m_desc) {
        return false;
    }
    const std::string layer = ChooseLayer(layerName);
    std::optional<std::string> value = owner.GetVar(m_desc->name);
    const std::string_view kind = m_desc->Kind();
    // Two absent values compare equal, so a node without a variable is built once and later only
    // passes the refresh on. A breath node is let through because its animation is applied again
    // on each load.
    if (m_loaded && value == m_value && kind != "breath") {
        for (size_t i = 0; i < m_children.size(); ++i) {
            m_children[i]->Load(owner, visible && m_root->Visible(), layer);
        }
        return true;
    }
    m_loaded = true;
    m_value = std::move(value);
    const bool shown = visible && m_desc->visible;
    m_root->SetName(std::string(kind));
    // Position and scale return to the description at each build, so a move made by SetPos lasts
    // only until the node's value changes. Visibility, below, is treated differently.
    m_root->SetPos(m_desc->GetPos());
    m_root->SetScale(m_desc->scale);
    // Only the node's own flag hides it: what hides an ancestor hides everything below it already, and a rebuild must
    // not hide what a sequence or the stage has shown since.
    if (!m_visibilitySet) {
        m_root->SetVisible(m_desc->visible);
        m_visibilitySet = true;
    }

    if (kind == "image") {
        BuildImage(static_cast<const ImageNode&>(*m_desc), layer, shown);
    } else if (kind == "text") {
        BuildText(static_cast<const TextNode&>(*m_desc), layer, shown);
    } else if (kind == "video") {
        BuildVideo(static_cast<const VideoNode&>(*m_desc), layer);
    } else if (kind == "dragonbones") {
        BuildDragonBones(static_cast<const DragonBonesNode&>(*m_desc), layer, shown);
    } else if (kind == "spine") {
        BuildSpine(static_cast<const SpineNode&>(*m_desc), layer, shown);
    } else if (kind == "dragonbonestags") {
        const auto& tags = static_cast<const DragonBonesTagsNode&>(*m_desc);
        // The search covers the owner's whole tree and not just this node's branch. An empty
        // target matches every group, and several groups of the same name all receive the tags.
        owner.ForEach([&](CanvasGroup& group) {
            if (tags.target.empty() || group.Name() == tags.target) {
                group.ApplyDragonbonesTags(tags.tags);
            }
        });
    } else if (kind == "spineskin") {
        const auto& skin = static_cast<const SpineSkinNode&>(*m_desc);
        owner.ForEach([&](CanvasGroup& group) {
            if (skin.target.empty() || group.Name() == skin.target) {
                group.ApplySpineSkin(skin.skin);
            }
        });
    } else if (kind == "animationvariant") {
        const auto& variant = static_cast<const AnimationVariantNode&>(*m_desc);
        owner.SetAnim(variant.animation, variant.loop ? 0 : 1, variant.track, variant.speed, variant.mix, Action());
    } else if (kind == "animation") {
        // The children are loaded first because the animation is set on them and not on this
        // group. Each direct child gets the same path.
        LoadChildren(owner, shown, layer);
        const std::string path = static_cast<const AnimationNode&>(*m_desc).path;
        for (size_t i = 0; i < m_children.size(); ++i) {
            m_children[i]->SetAnim(path, Action());
        }
        return true;
    } else if (kind == "variants") {
        return BuildVariants(owner, shown, layer);
    } else if (kind == "sequence") {
        BuildSequence(owner, shown, layer);
        return true;
    } else if (kind == "scroll") {
        BuildScroll(owner, shown, layer);
        return true;
    } else if (kind == "breath") {
        LoadChildren(owner, shown, layer);
        ApplyBreathAnim();
        return true;
    } else if (kind == "cameraalpha") {
        BuildCameraAlpha(owner, shown, layer);
        return true;
    }
    // Kinds that returned above do not come here. For an image, a text or a video, the node's own
    // visual is thus attempted before its children are built.
    LoadChildren(owner, shown, layer);
    return true;
}

void CanvasGroup::LoadChildren(CanvasObject& owner, bool visible, const std::string& layerName) {
    if (!m_desc->children || m_desc->children->empty()) {
        return;
    }
    if (!m_childrenBuilt) {
        m_childrenBuilt = true;
        for (const SceneNodePtr& childNode : *m_desc->children) {
            // Linked before it loads, so that the tags and skins of its subtree find the figures built so far.
            m_children.push_back(std::make_unique<CanvasGroup>(childNode, m_root.get()));
            CanvasGroup& child = *m_children.back();
            // A refused child is removed by address, so m_children can be shorter than the
            // description's list. Do not use an index from one in the other.
            if (!child.Load(owner, visible, layerName)) {
                std::erase_if(m_children, [&](const auto& entry) { return entry.get() == &child; });
            }
        }
        return;
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->Load(owner, visible, layerName);
    }
}

// The returned texture is backed by a counted holder that stays in m_textures. ReleaseFigures does
// not touch that list, so the reference lasts until Clear or the destructor. Null means that there
// is no texture store or that the store had nothing under the name.
TexturePtr CanvasGroup::LoadTexture(const std::string& name) {
    CanvasState& state = CanvasManager::State();
    if (!state.textures) {
        return nullptr;
    }
    content::SharedTextures::ResourcePtr holder = state.textures->Load(name);
    if (!holder) {
        return nullptr;
    }
    TexturePtr texture = holder->res;
    m_textures.push_back(std::move(holder));
    return texture;
}

// A lighter teardown than Clear, for rebuilding this node alone: the children, the textures and
// the loaded state stay. The handles are tested because an object may have been destroyed
// elsewhere already.
void CanvasGroup::ReleaseFigures() {
    for (const Handle<Object>& visual : m_ownVisuals) {
        if (visual) {
            Destroy(visual);
        }
    }
    m_ownVisuals.clear();
    m_dragonBones = {};
    m_spine = {};
    if (m_videoPlayer) {
        m_videoPlayer->Unload();
        m_videoPlayer.reset();
    }
}

void CanvasGroup::BuildImage(const ImageNode& image, const std::string& layer, bool /*shown*/) {
    ReleaseFigures();
    // An empty path is a plain rectangle: the white texture takes on the node's colour.
    const TexturePtr texture = image.path.empty() ? Texture::White() : LoadTexture(image.path);
    const Handle<Object> layerObject = m_root->GetOrAdd(layer);
    if (!texture || !layerObject) {
        return;
    }
    Object& object = AddVisual(image.path, *layerObject);
    object.SetName(image.id);
    texture->SetWrap(WrapMode::Clamp, WrapMode::Clamp);
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Create(texture, image.GetPivot(), 1.0f);
    sprite.color = image.GetColor();
    const Vec2 size = sprite.sprite->Size();
    // The scale stretches the sprite to the node's size whatever the texture measures. A sprite of
    // 512 by 256 for a node of 256 by 256 gets 0.5 by 1.
    object.SetLocalScale({image.w / size.x, image.h / size.y, 1.0f});
    m_ownVisuals.emplace_back(object);
}

void CanvasGroup::BuildText(const TextNode& node, const std::string& layer, bool /*shown*/) {
    // The variable's value takes precedence over the described text. Meshes that already exist
    // only have their text replaced, so they keep the scale and lift worked out when they were
    // made.
    const std::string text = m_value.value_or(node.text);
    if (node.size < 1) {
        return;
    }
    const std::vector<Handle<TextMesh>> existing = Visuals<TextMesh>();
    for (const Handle<TextMesh>& mesh : existing) {
        mesh->text = text;
    }
    const Handle<Object> layerObject = m_root->GetOrAdd(layer);
    if (!existing.empty() || text.empty() || !layerObject) {
        return;
    }
    Object& object = AddVisual("Text", *layerObject);
    auto& mesh = object.AddComponent<TextMesh>();
    mesh.text = text;
    mesh.fontSize = static_cast<float>(node.size);
    mesh.unitsPerPoint = TEXT_UNITS_PER_POINT;
    mesh.color = node.GetColor();
    const CanvasLayer* canvasLayer = CanvasManager::GetLayer(layer);
    const Vec3 layerScale = canvasLayer && canvasLayer->Root() ? canvasLayer->Root()->LocalScale() : Vec3(1.0f);
    // Dividing by the layer's scale undoes it: in a layer scaled to 0.01 the object gets 50. This
    // must come before the height is measured, since the world bounds depend on the scale.
    object.SetLocalScale({0.5f / layerScale.x, 0.5f / layerScale.y, 1.0f});
    // The text hangs from its top; lifted by its height, it stands on the node.
    const float height = mesh.WorldBounds().Height();
    // The height is in world units and the position in local ones. A height of 3 with a layer
    // scale of 0.5 and a camera scale of 4 lifts the text by 1.5.
    object.SetLocalPosition({0.0f, height / (layerScale.y * CanvasManager::CameraScale()), 0.0f});
    object.SetName(node.id);
}

void CanvasGroup::BuildVideo(const VideoNode& video, const std::string& layer) {
    const Handle<Object> layerObject = m_root->GetOrAdd(layer);
    if (!layerObject) {
        Log::Warning("Invalid layer in image");
        return;
    }
    Log::Info("videoNode.path: {}", video.path);
    // Released only after the layer check, so a missing layer leaves the earlier video in place,
    // while data that cannot be loaded leaves the node empty.
    ReleaseFigures();
    const std::optional<Bytes> bytes = content::ResourcesProvider::LoadData(video.path);
    if (!bytes) {
        return;
    }
    Object& object = AddVisual(video.path, *layerObject);
    m_ownVisuals.emplace_back(object);
    // The shared SeparateAlpha material is cloned because the callback below sets this video's
    // texture and colour on it.
    MaterialPtr material = video.separateAlpha && CanvasManager::Material("SeparateAlpha")
                               ? CanvasManager::Material("SeparateAlpha")->Clone()
                               : Material::Create("Sprite");
    // Stored before Load is called, because the callback compares its player with this member. A
    // callback from a player that has since been replaced finds another pointer and does nothing.
    m_videoPlayer = std::make_unique<content::NativeVideoPlayer>();
    content::NativeVideoPlayer* player = m_videoPlayer.get();
    const Handle<Object> quad(object);
    const bool loaded = player->Load(bytes, video.loop, Guard([this, player, quad, material, &video] {
                                         if (player != m_videoPlayer.get() || !player->Texture() || !quad) {
                                             return;
                                         }
                                         MeshData data;
                                         const float w = video.w;
                                         const float h = video.h;
                                         // The pivot is the fraction of the size that lies left of
                                         // and below the origin. With w 200 and px 0.5, x runs
                                         // from -100 to 100; with h 100 and py 0, y runs from 0 to
                                         // 100.
                                         data.positions = {{-w * video.px, -h * video.py, 0.0f},
                                                           {w * (1.0f - video.px), -h * video.py, 0.0f},
                                                           {-w * video.px, h * (1.0f - video.py), 0.0f},
                                                           {w * (1.0f - video.px), h * (1.0f - video.py), 0.0f}};
                                         data.uv = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
                                         data.submeshes = {{0, 2, 1, 2, 3, 1}};
                                         material->SetMainTexture(player->Texture());
                                         material->SetColor(video.GetColor());
                                         auto& renderer = quad->AddComponent<MeshRenderer>();
                                         renderer.mesh = Mesh::Create(std::move(data));
                                         renderer.SetMaterial(material);
                                     }));
    if (loaded) {
        player->Play();
    }
}

bool CanvasGroup::BuildVariants(CanvasObject& owner, bool shown, const std::string& layer) {
    std::optional<std::string> value = m_value;
    // Clear removes the variant shown so far and also marks the group as unloaded, so the flag is
    // set again straight after it.
    Clear();
    m_loaded = true;
    // Only an absent variable falls back to the default choice. One that is set but empty selects
    // nothing, and the node then shows no variant.
    m_value = value ? value : std::optional(static_cast<const VariantsNode&>(*m_desc).defaultChoice);
    if (m_value->empty() || !m_desc->children) {
        return true;
    }
    m_childrenBuilt = true;
    // Every child with the chosen name is built, so several can make up one variant. A name that
    // matches none leaves the node empty.
    for (const SceneNodePtr& childNode : *m_desc->children) {
        if (childNode->name != *m_value) {
            continue;
        }
        m_children.push_back(std::make_unique<CanvasGroup>(childNode, m_root.get()));
        CanvasGroup& child = *m_children.back();
        if (!child.Load(owner, shown, layer)) {
            std::erase_if(m_children, [&](const auto& entry) { return entry.get() == &child; });
        }
    }
    return true;
}

void CanvasGroup::Show(bool show, const std::string& part) {
    if (part.empty()) {
        m_root->SetVisible(show);
        return;
    }
    // The walk includes this group, so a part may also be its own name. Without a match nothing
    // changes.
    ForEach([&](CanvasGroup& group) {
        if (group.Name() == part) {
            group.m_root->SetVisible(show);
        }
    });
}

void CanvasGroup::SetPos(Vec2 pos, float scale) {
    m_root->SetPos(pos);
    m_root->SetScale(scale);
}

Vec2 CanvasGroup::GetPos() const {
    // Before a load, and again after Clear, the root has not been placed from the description, so
    // the description answers instead.
    return m_loaded || !m_desc ? m_root->Pos() : m_desc->GetPos();
}

float CanvasGroup::GetScale() const {
    return m_loaded || !m_desc ? m_root->Scale() : m_desc->scale;
}

// Visits this group before its children, depth first. The size is read again at each step, so an
// action that adds children does not leave a stale iterator.
void CanvasGroup::ForEach(const std::function<void(CanvasGroup&)>& action) {
    action(*this);
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->ForEach(action);
    }
}

void CanvasGroup::Update(int dt) {
    if (m_animation) {
        // Held while it runs: its callback may replace it or clear the group.
        const std::shared_ptr<GroupStep> held = m_animation;
        held->Run(dt);
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->Update(dt);
    }
    UpdateSpeak(dt);
}

// The m_visibilitySet flag is deliberately absent from the resets here: the next Load does not
// apply the description's visible flag a second time.
void CanvasGroup::Clear() {
    for (const auto& child : m_children) {
        child->Clear();
    }
    m_children.clear();
    m_childrenBuilt = false;
    m_root->Clear();
    m_ownVisuals.clear();
    m_dragonBones = {};
    m_spine = {};
    m_animation.reset();
    m_loaded = false;
    // The speech refers to the figure's plays, which go with it.
    m_speech.reset();
    if (m_videoPlayer) {
        m_videoPlayer->Unload();
        m_videoPlayer.reset();
    }
    // Textures are released after the visuals and the video have been dropped, and the list is
    // emptied so that the destructor does not release them twice.
    for (const auto& holder : m_textures) {
        holder->RefDec();
    }
    m_textures.clear();
}

}  // namespace quillora::canvas
