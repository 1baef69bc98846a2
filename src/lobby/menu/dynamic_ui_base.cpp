/*
 * Turns a loaded template into a working menu by sorting its objects by place and name prefix,
 * then wiring each mapped button to a single click handler. Remap has to run first, because
 * clicks, lookups and fades all work on the lists and containers it fills. A click opens a link,
 * changes sub-screen or invokes an operation by name. Changes run as chained fades whose
 * completion callbacks move the current and previous sub-screen along.
 */
#include "lobby/menu/dynamic_ui_base.h"

#include "platform/animation/tween.h"
#include "platform/device/link_opener.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/text.h"

namespace quillora::lobby {
namespace {

/// Every object below `root`, inactive ones too, parents before their children and in template order.
void Walk(const Object& root, std::vector<Handle<Object>>& into) {
    for (const Handle<Object>& child : root.Children()) {
        into.push_back(child);
        Walk(*child, into);
    }
}

const Vec3 PUNCH{0.2f, 0.1f, 0.0f};
constexpr float PUNCH_SECONDS = 0.4f;

}  // namespace

void DynamicUIBase::Describe(ComponentType<DynamicUIBase>& /*type*/) {}
REGISTER_COMPONENT(DynamicUIBase, ui::KSUIWindow);

void DynamicUIBase::ClearMapping() {
    Screens.clear();
    Buttons.clear();
    TextInputs.clear();
    Labels.clear();
}

void DynamicUIBase::Remap() {
    ClearMapping();
    Elements.clear();
    if (!Template) {
        Log::Warning("{} has no template to map", Owner().Name());
        return;
    }
    PortraitCont = Template->Find("Portrait");
    LandscapeCont = Template->Find("Landscape");
    Walk(*Template, Elements);
    for (const Handle<Object>& element : Elements) {
        // Controls deeper inside a sub-screen still reach the prefix checks, since Walk has
        // flattened the whole tree. The test for an empty parent matters because a missing
        // container is an empty handle too, and the two would compare equal.
        const Handle<Object> parent = element->Parent();
        // A container's own child is a sub-screen, whatever its name.
        if (parent && (parent == PortraitCont || parent == LandscapeCont)) {
            Screens.push_back(element);
            continue;
        }
        // The prefixes are three letters each, so this cut can match them whole; a shorter name
        // gives a shorter piece and matches none.
        const std::string_view prefix = std::string_view(element->Name()).substr(0, 3);
        if (prefix == ButtonPrefix) {
            if (const Handle<Button> button = element->GetComponent<Button>()) {
                Buttons.push_back(button);
            }
        } else if (prefix == LabelPrefix) {
            if (const Handle<Text> label = element->GetComponent<Text>()) {
                Labels.push_back(label);
            }
        } else if (prefix == InputPrefix) {
            if (const Handle<InputField> input = element->GetComponent<InputField>()) {
                TextInputs.push_back(input);
            }
        }
    }
    // Fading works on the alpha of a CanvasGroup, so each sub-screen gets one up front.
    for (const Handle<Object>& screen : Screens) {
        screen->GetOrAddComponent<CanvasGroup>();
    }
    for (const Handle<Button>& button : Buttons) {
        button->onClick.Connect(*this, [this, button] { onButtonClick(*button); });
    }
}

Handle<Object> DynamicUIBase::GetScreen(std::string_view ScreenName) const {
    for (const Handle<Object>& screen : Screens) {
        // The test is on the container, not on the sub-screen itself, because a sub-screen about
        // to fade in is usually still switched off.
        if (screen && screen->Name() == ScreenName && screen->Parent() && screen->Parent()->IsActiveSelf()) {
            return screen;
        }
    }
    return {};
}

Handle<Object> DynamicUIBase::ShownContainer() const {
    for (const Handle<Object>& container : {PortraitCont, LandscapeCont}) {
        if (container && container->IsActiveSelf()) {
            return container;
        }
    }
    // Empty when no template is loaded, so callers check Template before using the result.
    return Template;
}

void DynamicUIBase::onButtonClick(Button& btn) {
    PunchScale(btn.Owner(), PUNCH, {.seconds = PUNCH_SECONDS});
    // "BtnGoSettings" becomes "GoSettings" here, and the branch below changes to "Settings". An
    // operation whose name starts with "Go" would therefore be taken for a change of sub-screen.
    const std::string_view name = std::string_view(btn.Owner().Name()).substr(ButtonPrefix.size());
    if (name.starts_with(UrlPrefix)) {
        Shared<LinkOpener>().Open(name.substr(UrlPrefix.size()));
    } else if (name.starts_with(TransitionSufix)) {
        ScreenChange(std::string(name.substr(TransitionSufix.size())));
    } else {
        // Invoke logs a name that matches no operation.
        Invoke(name);
    }
}

void DynamicUIBase::ScreenFade(const std::string& Name, bool FadeIn, Action onComplete) {
    const Handle<Object> screen = GetScreen(Name);
    if (!screen) {
        Log::Warning("{} has no sub-screen {} to fade", Owner().Name(), Name);
        return;
    }
    // Needed before fading in, as the target may be switched off. Fading out leaves the object
    // active at alpha 0; switching it off is up to the caller's onComplete.
    screen->SetActive(true);
    const Handle<CanvasGroup> group = screen->GetOrAddComponent<CanvasGroup>();
    // Fading in runs from 0 to 1 and fading out from 1 to 0, whatever the alpha was before.
    const float from = FadeIn ? 0.0f : 1.0f;
    group->alpha = from;
    TweenValue(*this, from, 1.0f - from, [group](float alpha) { group->alpha = alpha; },
               {.seconds = FADE_SECONDS, .ease = Ease::Linear, .onComplete = std::move(onComplete)});
}

void DynamicUIBase::ScreenChange(const std::string& ScreenName) {
    Log::Info("ScreenChange:{}", ScreenName);
    InputEnabled = false;
    const Handle<Object> to = GetScreen(ScreenName);
    if (!to) {
        return;
    }
    if (!ActualScreen) {
        FadeInStep(ScreenName, to);
        return;
    }
    // One after the other: the old sub-screen is gone before the new one shows.
    const Handle<Object> from = ActualScreen;
    ScreenFade(from->Name(), false, [this, from, ScreenName, to] {
        if (from) {
            from->SetActive(false);
        }
        FadeInStep(ScreenName, to);
    });
}

void DynamicUIBase::FadeInStep(const std::string& ScreenName, Handle<Object> to) {
    // ActualScreen still holds the old sub-screen until the fade-in completes, so this must be
    // read now. Going from A to B sets LastScreen to A at once and ActualScreen to B a quarter of
    // a second later. On the first change LastScreen becomes empty.
    LastScreen = ActualScreen;
    ScreenFade(ScreenName, true, [this, to] {
        ActualScreen = to;
        InputEnabled = true;
    });
}

// Both parameters are taken by value, so the coroutine keeps its own copies while it is suspended.
Routine DynamicUIBase::Delay(Action onFinish, float seconds) {
    co_await Seconds(seconds);
    CallIfSet(onFinish);
}

}  // namespace quillora::lobby
