/*
 * Fits a sprite to the camera's view, throws particles at pointer presses, and turns the text of
 * animation events into messages and repeated sounds. The three components share no state.
 * ScreenFit works when it is created and whenever Fit is called, TouchParticles polls the pointer
 * on each update, and AnimationEvents waits for calls to the methods that it registers by name.
 */
#include "canvas/stage/stage_components.h"

#include "foundation/screen_util.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/device/input.h"
#include "platform/render/components/particle_system.h"
#include "platform/scene/component_type.h"
#include "platform/scene/world.h"

namespace quillora::canvas {

// The position of a name in the list becomes the enum value, so the list must keep the enum's
// order: "SHOWALL" is at index 2, the value of FitType::SHOWALL.
void ReadField(ScreenFit::FitType& value, std::string_view text, const FieldContext&) {
    value = static_cast<ScreenFit::FitType>(
        ParseChoice(text, {"NOBORDER", "EXACTFIT", "SHOWALL", "WIDTHFIT", "HEIGHTFIT"}));
}

// RIGHT comes before LEFT here as in the enum; "LEFT" gives 2.
void ReadField(ScreenFit::X_Pivot& value, std::string_view text, const FieldContext&) {
    value = static_cast<ScreenFit::X_Pivot>(ParseChoice(text, {"CENTER", "RIGHT", "LEFT"}));
}

void ReadField(ScreenFit::Y_Pivot& value, std::string_view text, const FieldContext&) {
    value = static_cast<ScreenFit::Y_Pivot>(ParseChoice(text, {"CENTER", "BOTTOM", "TOP"}));
}

REGISTER_COMPONENT(ScreenFit, Component);
REGISTER_COMPONENT(TouchParticles, Component);
REGISTER_COMPONENT(AnimationEvents, Component);

void ScreenFit::Describe(ComponentType<ScreenFit>& type) {
    type.Field("Type", &ScreenFit::Type)
        .Field("xPivot", &ScreenFit::xPivot)
        .Field("yPivot", &ScreenFit::yPivot)
        .Method("Fit", &ScreenFit::Fit);
}

void ScreenFit::Fit() {
    // The scale is reset before the checks, so an object without a sprite, or with one of no size,
    // ends at scale 1 and keeps its position.
    Owner().SetLocalScale(Vec3(1.0f));
    if (!m_renderer) {
        m_renderer = Owner().GetComponent<SpriteRenderer>();
    }
    if (!m_renderer || !m_renderer->sprite) {
        return;
    }
    const Vec2 size = m_renderer->sprite->Size();
    if (size.x == 0.0f || size.y == 0.0f) {
        return;
    }
    const Handle<Camera> camera = Camera::Main();
    // orthographicSize is half the height of the view. Without a main camera the height is 10.
    const float height = 2.0f * (camera ? camera->orthographicSize : 5.0f);
    const float aspect = ScreenUtil::aspect();
    // These factors fill each axis by itself. For a view of 16 by 10 and a sprite of 8 by 8, sx is
    // 2 and sy is 1.25: NOBORDER takes 2 for both and overflows vertically, SHOWALL takes 1.25 and
    // leaves gaps at the sides.
    float sx = height * aspect / size.x;
    float sy = height / size.y;
    switch (Type) {
        case FitType::NOBORDER:
            sx = sy = std::max(sx, sy);
            break;
        case FitType::SHOWALL:
            sx = sy = std::min(sx, sy);
            break;
        case FitType::WIDTHFIT:
            sy = sx;
            break;
        case FitType::HEIGHTFIT:
            sx = sy;
            break;
        case FitType::EXACTFIT:
            break;
    }
    float gx = 0.0f;
    float gy = 0.0f;
    // EXACTFIT fills both axes and leaves no margin, so the pivots do not apply.
    if (Type != FitType::EXACTFIT) {
        // A margin is half the gap between view and sprite, negative when the sprite overflows. In
        // the SHOWALL example marginX is (16 - 10) / 2 = 3, and RIGHT moves the centre to 3, which
        // puts the sprite's right edge at 8, the edge of the view. With NOBORDER marginY is -3,
        // and TOP aligns the upper edges.
        const float marginX = (height * aspect - size.x * sx) / 2.0f;
        const float marginY = (height - size.y * sy) / 2.0f;
        gx = xPivot == X_Pivot::RIGHT ? marginX : xPivot == X_Pivot::LEFT ? -marginX : 0.0f;
        gy = yPivot == Y_Pivot::TOP ? marginY : yPivot == Y_Pivot::BOTTOM ? -marginY : 0.0f;
    }
    Owner().SetLocalPosition({gx, gy, Owner().LocalPosition().z});
    Owner().SetLocalScale({sx, sy, 1.0f});
}

void ScreenFit::Clear() {
    // Only a renderer that Fit has already found is cleared. A later Fit then stops at the missing
    // sprite.
    if (m_renderer) {
        m_renderer->sprite = nullptr;
    }
}

void TouchParticles::Describe(ComponentType<TouchParticles>& type) {
    type.Field("myCanvas", &TouchParticles::myCanvas).Field("particlesAsset", &TouchParticles::particlesAsset);
}

void TouchParticles::OnUpdate() {
    if (!myCanvas || !particlesAsset || !Input::PointerDown()) {
        return;
    }
    Vec3 world = myCanvas->ScreenToWorld(Vec3(Input::PointerPosition(), 0.0f));
    // The depth comes from this object, not from the converted pointer position, so the particles
    // appear in its plane.
    world.z = Owner().Position().z;
    const Handle<Object> spark = particlesAsset->Instantiate(Owner());
    if (!spark) {
        return;
    }
    spark->SetPosition(world);
    const Handle<ParticleSystem> particles = spark->GetComponentInChildren<ParticleSystem>(Search::IncludeInactive);
    // The first particle system found sets the delay; a template without one gets a delay of 0.
    DestroyAfter(spark, particles ? particles->startLifetime : 0.0);
}

void AnimationEvents::Describe(ComponentType<AnimationEvents>& type) {
    // The cast picks the text overload of PlaySound, since the name alone is ambiguous.
    type.Field("SFXs", &AnimationEvents::SFXs)
        .Method("CallFunc", &AnimationEvents::CallFunc)
        .Method("PlaySound", static_cast<void (AnimationEvents::*)(std::string_view)>(&AnimationEvents::PlaySound));
}

void AnimationEvents::OnCreate() {
    audioSource = Owner().GetComponent<AudioSource>();
}

// "Door;Open;fast" sends Open to the object Door with the argument "fast"; "Door;Open" sends it
// without an argument. An object that is not found leaves only the log line.
void AnimationEvents::CallFunc(std::string_view data) {
    const std::vector<std::string> parts = Split(data, ';');
    const std::string objectName = parts.empty() ? std::string() : parts[0];
    const std::string method = parts.size() > 1 ? parts[1] : std::string();
    const std::string parameter = parts.size() > 2 ? parts[2] : std::string();
    Log::Info("Animation event - data:{} goName:{} functionName:{} param:{}", data, objectName, method, parameter);
    if (const Handle<Object> target = FindObject(objectName)) {
        target->SendMessage(method, parts.size() > 2 ? Argument(parameter) : Argument());
    }
}

void AnimationEvents::PlaySound(std::string_view data) {
    const std::vector<std::string> parts = Split(data, ';');
    const std::string clipName = parts.empty() ? std::string() : parts[0];
    const std::string countText = parts.size() > 1 ? parts[1] : "1";
    const std::string intervalText = parts.size() > 2 ? parts[2] : "1";
    // Both numbers are checked before the clip is looked up, so bad text raises even when the clip
    // is unknown.
    const std::optional<int> count = ParseInt(countText);
    const std::optional<float> interval = ParseFloat(intervalText);
    if (!count || !interval) {
        throw Error("The sound event \"{}\" needs a whole count and an interval in seconds", data);
    }
    AudioClipPtr clip;
    // The first clip of that name wins. With no match the clip stays null, and the routine ends
    // without a sound.
    for (const AudioClipPtr& candidate : SFXs) {
        if (candidate && candidate->Name() == clipName) {
            clip = candidate;
            break;
        }
    }
    Log::Info("AE - data:{} - clip:{} - amount:{} - time:{}", data, clipName, *count, *interval);
    StartTask(PlaySound(std::move(clip), *count, *interval));
}

// "bell;3;0.5" arrives here as three plays with half a second between their starts. The interval
// does not wait for the clip to end, so a longer clip overlaps itself. A count of 0 or less plays
// nothing.
Routine AnimationEvents::PlaySound(AudioClipPtr clip, int amount, float secsInterval) {
    while (clip && amount > 0) {
        if (audioSource) {
            audioSource->PlayOneShot(clip);
        }
        co_await Seconds(secsInterval);
        co_await EndOfFrame();
        --amount;
    }
}

}  // namespace quillora::canvas
