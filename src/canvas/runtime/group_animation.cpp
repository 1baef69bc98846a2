/*
 * Starts, advances and ends animations for a tree of groups. A named animation is offered to the
 * skeletal figures first, and when none of them has it, a keyframe file of that name is played
 * instead. Keyframe files and timed moves are steps, and a group holds one step at a time in
 * m_animation, so starting one replaces the other. Steps report their end from Run, figures
 * through OnFigureEvent, and both then call the action given by the caller.
 */
#include <cmath>

#include "canvas/figures/figure_renderer.h"
#include "canvas/runtime/canvas_manager.h"
#include "platform/render/components/render_group.h"
#include "platform/render/components/renderer.h"

// How groups play named figure animations, keyframe files and timed moves, and how they end them early.
namespace quillora::canvas {
namespace {

/// How far the player's skip moves a group's own step.
constexpr int FINISH_STEP_MS = 9000;

/// Calls the action the first time only, however many figures report the end of one request.
Action Once(Action action) {
    // An empty action stays empty instead of becoming a wrapper, so a test of the result still
    // tells whether there is anything to call.
    if (!action) {
        return nullptr;
    }
    // Copies of the returned function share this one action, so the first figure to finish uses it
    // up for the others.
    auto pending = std::make_shared<Action>(std::move(action));
    return [pending] {
        if (*pending) {
            // Emptied before the call, so a completion reported while the action runs does not
            // call it again.
            const Action run = std::exchange(*pending, nullptr);
            run();
        }
    };
}

/// Gives the group and everything below it this alpha as one picture: its parts draw opaque, each layer's object of
/// the group draws them into a picture of its own, and that picture fades, so no part shows through another.
void FadeAsOne(CanvasGroup& group, float alpha) {
    group.ForEach([](CanvasGroup& part) {
        for (const Handle<Renderer>& renderer : part.Visuals<Renderer>()) {
            Material& material = renderer->OwnMaterial();
            material.SetColor(material.GetColor().WithAlpha(1.0f));
        }
    });
    for (const auto& [layer, object] : group.Node().Layers()) {
        if (object) {
            object->GetOrAddComponent<RenderGroup>().alpha = alpha;
        }
    }
}

class KeyframeStep : public GroupStep {
public:
    KeyframeStep(CanvasGroup& group, std::shared_ptr<Animation> animation, Action onFinish, int count)
        : m_group(group), m_anim(std::move(animation)), m_onFinish(std::move(onFinish)), m_count(count) {
        m_posC = m_anim->GetCurve<Vec2>("pos");
        m_rotC = m_anim->GetCurve<float>("rot");
        m_scaleC = m_anim->GetCurve<float>("scale");
        m_alphaC = m_anim->GetCurve<float>("alpha");
        // The position curve is added to this starting position and the scale curve multiplies the
        // starting scale, while rotation and alpha are set outright. Starting at x = 100, a curve
        // value of 20 gives 120.
        m_currPos = group.Node().Pos();
        m_currScale = group.Node().Scale();
    }

    void Run(int dt) override {
        // Judged by the time before this run's dt is added, so the end is noticed one run after
        // the time passes the length. With a length of 1000 and runs of 600, the third run ends
        // the step.
        const bool ended = !m_anim->looped && m_anim->length < m_animTime;
        // A counted looped file goes on looping; its caller hears once, after that many periods.
        const bool periodsDone = m_anim->looped && m_count > 0 && m_onFinish &&
                                 m_animTime > static_cast<std::int64_t>(m_anim->length) * m_count;
        m_animTime += dt;
        ApplyPose();
        if (ended || periodsDone) {
            // The final pose first and the callback last, so that a placement the callback makes stays.
            const Action onFinish = std::exchange(m_onFinish, nullptr);
            // Another step may have taken this one's place, and that one must not be cleared.
            // Clearing comes before the callback, so an animation the callback starts is kept.
            if (ended && m_group.IsStep(this)) {
                m_group.SetStep(nullptr);
            }
            if (onFinish) {
                onFinish();
            }
        }
    }

private:
    void ApplyPose() {
        // The time is counted in 64 bits and capped here, because the curves take an int.
        const int time = static_cast<int>(std::min<std::int64_t>(m_animTime, INT32_MAX));
        CanvasNode& node = m_group.Node();
        if (m_posC) {
            node.SetPos(m_currPos + m_posC->Get(time));
        }
        if (m_rotC) {
            node.SetRot(m_rotC->Get(time));
        }
        if (m_scaleC) {
            node.SetScale(m_currScale * m_scaleC->Get(time));
        }
        if (m_alphaC) {
            FadeAsOne(m_group, m_alphaC->Get(time));
        }
    }

    CanvasGroup& m_group;
    std::shared_ptr<Animation> m_anim;
    Action m_onFinish;
    int m_count;
    std::int64_t m_animTime = 0;
    const Animation::Curve<Vec2>* m_posC = nullptr;
    Vec2 m_currPos{0.0f};
    const Animation::Curve<float>* m_rotC = nullptr;
    const Animation::Curve<float>* m_scaleC = nullptr;
    float m_currScale = 1.0f;
    const Animation::Curve<float>* m_alphaC = nullptr;
};

class MoveStep : public GroupStep {
public:
    // The starting scale is held at 0.001 or more because Run divides by it; a group of scale 0
    // thus grows from 0.001.
    MoveStep(CanvasGroup& group, Vec2 to, float scaleTo, int duration, Action onFinish)
        : m_group(group),
          m_animAll(duration),
          m_posFrom(group.Node().Pos()),
          m_posTo(to),
          m_scaleFrom(std::max(group.Node().Scale(), 0.001f)),
          m_scaleTo(scaleTo),
          m_onFinish(std::move(onFinish)) {}

    void Run(int dt) override {
        m_animCurr += dt;
        // A duration of 0 goes straight to the target instead of dividing by zero.
        const float k =
            m_animAll > 0 ? std::min(static_cast<float>(m_animCurr) / static_cast<float>(m_animAll), 1.0f) : 1.0f;
        CanvasNode& node = m_group.Node();
        node.SetPos(m_posFrom + (m_posTo - m_posFrom) * k);
        // Equal ratios in equal times; a target of no size is reached in a straight line.
        node.SetScale(m_scaleTo > 0.0f ? m_scaleFrom * std::exp2(k * std::log2(m_scaleTo / m_scaleFrom))
                                       : m_scaleFrom + (m_scaleTo - m_scaleFrom) * k);
        // The comparison is strict: a move of 300 in runs of 100 stands at its target after the
        // third run and reports its end on the fourth.
        if (m_animCurr > m_animAll) {
            node.SetPos(m_posTo);
            if (m_group.IsStep(this)) {
                m_group.SetStep(nullptr);
            }
            if (const Action onFinish = std::exchange(m_onFinish, nullptr)) {
                onFinish();
            }
        }
    }

private:
    CanvasGroup& m_group;
    int m_animCurr = 0;
    int m_animAll;
    Vec2 m_posFrom;
    Vec2 m_posTo;
    float m_scaleFrom;
    float m_scaleTo;
    Action m_onFinish;
};

}  // namespace

// A count of 0 loops. When a figure has the animation, onFinish is kept just for layer 0 and a
// count above 0; otherwise it passes to the keyframe file, again on layer 0 only.
void CanvasGroup::SetAnim(const std::string& animName, int count, int layer, float speed, float mixDuration,
                          Action onFinish) {
    bool applied = false;
    if (!animName.empty()) {
        // Copied rather than moved, since the keyframe fallback below may still need onFinish.
        const Action once = Once(onFinish);
        ForEach([&](CanvasGroup& group) {
            if (group.m_spine && group.m_spine->Skeleton().HasAnimation(animName)) {
                applied = true;
                const std::optional<int> play = group.m_spine->Skeleton().Play(
                    animName, {.track = layer, .loop = count == 0, .mixDuration = mixDuration, .timeScale = speed});
                if (layer == 0) {
                    // Remembers which play the action belongs to, so OnFigureEvent can ignore the
                    // completion of another one.
                    group.m_spineFinishPlay = count > 0 ? play : std::nullopt;
                    group.m_animationFinishDelegate = count > 0 ? once : nullptr;
                }
            } else if (group.m_dragonBones && group.m_dragonBones->Armature().HasAnimation(animName)) {
                applied = true;
                if (layer == 0) {
                    group.m_animationFinishDelegate = count > 0 ? once : nullptr;
                }
                if (count < 0) {
                    // A negative count plays the animation once and asks its state to stop at the
                    // end.
                    const std::optional<int> play = group.PlayDragonBonesAnim(animName, 1, layer, {});
                    if (auto* state = play ? group.m_dragonBones->Armature().FindState(*play) : nullptr) {
                        state->StopAtEnd();
                    }
                    group.m_dragonBones->Advance(0.0f);
                } else {
                    group.PlayDragonBonesAnim(animName, count, layer, {});
                }
            }
        });
    }
    if (applied) {
        return;
    }
    if (layer == 0) {
        // An action left from an earlier figure animation would otherwise be called during the new
        // one.
        m_animationFinishDelegate = nullptr;
        SetAnim(animName, std::move(onFinish), count);
    }
}

void CanvasGroup::SetAnim(const std::string& animName, Action onFinish, int count) {
    if (animName.empty()) {
        m_animation.reset();
        if (onFinish) {
            onFinish();
        }
        return;
    }
    const std::shared_ptr<Animation> animation = CanvasManager::GetAnimation(animName);
    if (!animation) {
        // An unknown file counts as finished at once, so a caller that waits for the action is not
        // left waiting.
        if (onFinish) {
            onFinish();
        }
        return;
    }
    auto step = std::make_shared<KeyframeStep>(*this, animation, std::move(onFinish), count);
    m_animation = step;
    // Shows the first pose without waiting for the next update. The step is stored first because
    // Run checks whether it is still the group's current one.
    step->Run(0);
}

void CanvasGroup::SetAnim(const std::string& anim, const std::string& part) {
    // The first match on each way down takes the animation and its children are not asked, but
    // siblings of the same name each play it.
    if (part.empty() || part == Name()) {
        SetAnim(anim, Action());
        return;
    }
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->SetAnim(anim, part);
    }
}

void CanvasGroup::SetPos(Vec2 pos, float scale, float time, Action onFinish) {
    if (time < 0.001f) {
        SetPos(pos, scale);
        if (onFinish) {
            onFinish();
        }
        return;
    }
    // The step replaced here is dropped without its action being called.
    m_animation = std::make_shared<MoveStep>(*this, pos, scale, KeyTime(time), std::move(onFinish));
}

void CanvasGroup::FinishAnim(bool root) {
    if (root) {
        SetSpeak({}, 1.0f);
        if (m_animation) {
            // Run can clear or replace m_animation, so this copy keeps the step alive until it
            // returns.
            const std::shared_ptr<GroupStep> held = m_animation;
            // A move of 5000 ms ends within this one run, while one of 12000 ms only gets further
            // along. Steps of the children are not advanced; only their figures are.
            held->Run(FINISH_STEP_MS);
        }
    }
    // The size is read anew on each turn, because a finish action called on the way may change the
    // children.
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->FinishAnim(false);
    }
    if (m_dragonBones) {
        float longest = 0.0f;
        for (const auto& state : m_dragonBones->Armature().States()) {
            // Endless states have no end to reach, and those fading out are already being
            // replaced.
            if (state.Options().times > 0 && !state.IsFadingOut()) {
                longest = std::max(longest, state.Data().duration - state.CurrentTime());
            }
        }
        if (longest > 0.0f) {
            // The whole armature moves by the longest remainder: with 1.5 s and 0.4 s left, both
            // states advance by 1.5 s.
            m_dragonBones->Advance(longest);
        }
    }
}

std::optional<int> CanvasGroup::PlayDragonBonesAnim(const std::string& name, int count, int layer,
                                                    const std::string& group) {
    if (!m_dragonBones) {
        return std::nullopt;
    }
    skeletal::dragonbones::Armature& armature = m_dragonBones->Armature();
    const std::optional<int> play = armature.Play(name, {.times = count, .layer = layer, .group = group});
    if (layer == 0 && m_speech) {
        // A new main animation must not close the mouth that is speaking.
        RestartSpeech();
    }
    return play;
}

// Needs both m_dragonBones and m_speech, which the callers make sure of. The new play ids replace
// the stored ones; where a play fails, the old id stays.
void CanvasGroup::RestartSpeech() {
    skeletal::dragonbones::Armature& armature = m_dragonBones->Armature();
    if (const std::optional<int> speakMin =
            armature.Play("speak_min", {.times = 0, .layer = 1, .group = "speak_min"})) {
        m_speech->speakMin = *speakMin;
    }
    if (const std::optional<int> speakMax =
            armature.Play("speak_max", {.times = 0, .layer = 1, .group = "speak_max"})) {
        m_speech->speakMax = *speakMax;
    }
    UpdateSpeak(0);
}

void CanvasGroup::OnAnimFinish() {
    if (m_animationFinishDelegate) {
        // The action may start another animation and so replace the delegate, hence the copy. The
        // delegate is not cleared here; Once keeps a second completion from calling the action
        // again.
        const Action held = m_animationFinishDelegate;
        held();
    }
}

void CanvasGroup::OnFigureEvent(const skeletal::AnimationEvent& event) {
    if (event.type != skeletal::AnimationEvent::Type::COMPLETE || event.layer != 0) {
        return;
    }
    if (m_spine && m_spineFinishPlay != event.playId) {
        return;
    }
    OnAnimFinish();
}

}  // namespace quillora::canvas
