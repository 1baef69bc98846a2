/*
 * Shows a line of story dialogue with its speaker, either at once or letter by letter. An animated
 * line goes from SetContext into a RichParser; StartTypeAnimation then hands the label the whole
 * line, and a named tween raises the number of visible characters through OnTypeLetter and Reveal
 * until OnTypeLetterEnd lifts the limit. typeWriting and m_revealed hold the progress of that run
 * and DisplayedText depends on them, so code that stops the tween on a live box also has to settle
 * typeWriting. Widget handles may be empty, and each use of one is guarded.
 */
#include "gameui/text/game_text_ui.h"

#include <algorithm>

#include "data/user/user_data_manager.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "platform/animation/tween.h"
#include "platform/device/preferences.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"

namespace quillora::gameui {
namespace {

// Init hides the name plate before it searches, so inactive children have to be included. The
// first match wins, and an empty handle means that no image has the name.
Handle<Image> FindImageNamed(Object& root, std::string_view name) {
    for (const Handle<Image>& image : root.GetComponentsInChildren<Image>(Search::IncludeInactive)) {
        if (image->Owner().Name() == name) {
            return image;
        }
    }
    return {};
}

void SetAlphaOf(const Handle<Image>& image, float alpha) {
    if (image) {
        image->color.a = std::clamp(alpha, 0.0f, 1.0f);
        image->SetVerticesDirty();
    }
}

}  // namespace

void GameTextUI::Describe(ComponentType<GameTextUI>& type) {
    type.Field("speakerBox", &GameTextUI::speakerBox)
        .Field("speakerName", &GameTextUI::speakerName)
        .Field("context", &GameTextUI::context)
        .Field("UseTypeAnimation", &GameTextUI::UseTypeAnimation)
        .Field("normalFont", &GameTextUI::normalFont)
        .Field("asianFont", &GameTextUI::asianFont)
        .Field("textbg", &GameTextUI::textbg)
        .Field("speakerbg", &GameTextUI::speakerbg)
        .Method("OnPause", &GameTextUI::OnPause);
}
REGISTER_COMPONENT(GameTextUI, ui::KSUIGameComponent);

void GameTextUI::Init() {
    SetSpeakerName("");
    SetContext("", false, 0.01f);
    if (!textbg) {
        textbg = FindImageNamed(Owner(), TXT_BG);
    }
    if (!speakerbg) {
        speakerbg = FindImageNamed(Owner(), SPEAKER_BG);
    }
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    // Without a user data manager the backgrounds are fully opaque.
    SetDialogBoxAlpha(user ? user->UserLocal().DialogBoxAlpha : 1.0f);
    if (context) {
        context->fontSize = useBigFont() ? bigFontSize : smallFontSize;
        context->SetVerticesDirty();
    }
}

void GameTextUI::SetContext(const std::string& text, bool animated, float speed) {
    if (UseTypeAnimation && animated) {
        // The parser is kept after the run ends, so that RestartAnimation can type the line again
        // at m_lastSpeed.
        m_richParser.emplace(text);
        m_lastSpeed = speed;
        StartTypeAnimation(speed);
        return;
    }
    StopTweens(Owner(), TYPE_TWEEN);
    // A line shown at once ends the typing too; otherwise the next tap would only complete a run that is gone.
    typeWriting = false;
    if (context) {
        // -1 lifts the limit that an interrupted run leaves behind; with it still in place the new
        // line would be cut at the old count.
        context->maxVisibleCharacters = -1;
    }
    SetDisplayed(text);
}

void GameTextUI::SetSpeakerName(const std::string& name) {
    if (!speakerBox) {
        return;
    }
    if (name.empty()) {
        speakerBox->Owner().SetActive(false);
        return;
    }
    speakerBox->Owner().SetActive(true);
    if (speakerName) {
        speakerName->SetText(name);
        // Measured after SetText, so that the width belongs to the new name and not to the
        // previous one.
        speakerBox->SetSizeWithCurrentAnchors(Axis::Horizontal, speakerName->PreferredWidth());
    }
}

void GameTextUI::StartTypeAnimation(float speed) {
    if (!m_richParser) {
        return;
    }
    StopTweens(Owner(), TYPE_TWEEN);
    typeWriting = true;
    const int length = m_richParser->Length();
    // The whole line is laid out once and only revealed, so that no word moves while it types: a line broken anew
    // for each part would send a growing word down a line, and a last word up to the line before.
    Reveal(0);
    SetDisplayed(m_richParser->GetText(length));
    // The tweened value is the number of characters shown: 40 characters at 0.05 seconds each take
    // 2 seconds. The cast drops the fraction, so a character appears once the value has fully
    // reached it.
    TweenValue(
        *this, 0.0f, static_cast<float>(length), [this](float value) { OnTypeLetter(static_cast<int>(value)); },
        {.seconds = static_cast<float>(length) * speed, .ease = Ease::Linear, .name = TYPE_TWEEN, .onComplete = [this] {
             OnTypeLetterEnd();
         }});
}

void GameTextUI::OnTypeLetter(int index) {
    if (!m_richParser) {
        return;
    }
    if (m_richParser->Length() == 0 || index >= m_richParser->Length()) {
        OnTypeLetterEnd();
        return;
    }
    Reveal(index);
}

// Reached from the last tween step, from the tween's completion and from CompleteTypeAnimation, so
// it may run twice for one line. Everything here must therefore stay harmless when repeated.
void GameTextUI::OnTypeLetterEnd() {
    if (m_richParser) {
        Reveal(m_richParser->Length());
        SetDisplayed(m_richParser->GetText(m_richParser->Length()));
    }
    typeWriting = false;
}

void GameTextUI::Reveal(int index) {
    // Recorded even without a label, because DisplayedText cuts the parser's text at this
    // position.
    m_revealed = index;
    if (context && m_richParser) {
        // The parser counts UTF-16 units of its own plain text; the text counts the characters of what it shows.
        context->maxVisibleCharacters =
            index >= m_richParser->Length() ? -1 : context->CharacterCount(m_richParser->Typed(index));
    }
}

void GameTextUI::CompleteTypeAnimation() {
    // The tween has to stop first; a later step of it would cut the completed line back to its own
    // index.
    StopTweens(Owner(), TYPE_TWEEN);
    OnTypeLetterEnd();
}

void GameTextUI::RestartAnimation() {
    if (UseTypeAnimation) {
        StartTypeAnimation(m_lastSpeed);
    }
}

std::string GameTextUI::DisplayedText() const {
    // While typing, the label already holds the whole line and merely hides the end, so the
    // visible part has to come from the parser.
    if (typeWriting && m_richParser) {
        return m_richParser->GetText(m_revealed);
    }
    return context ? context->GetText() : std::string();
}

std::string GameTextUI::DisplayedSpeaker() const {
    // SetSpeakerName hides the plate for an empty name but leaves the old name in the label, hence
    // the test of the plate's own active state.
    if (!speakerBox || !speakerName || !speakerBox->Owner().IsActiveSelf()) {
        return {};
    }
    return speakerName->GetText();
}

void GameTextUI::SetDisplayed(const std::string& text) {
    if (context) {
        context->SetText(text);
    }
}

void GameTextUI::SetDialogBoxAlpha(float alpha) {
    _alpha = alpha;
    SetAlphaOf(textbg, alpha);
    SetAlphaOf(speakerbg, alpha);
}

void GameTextUI::SetVisible(bool value) {
    _visible = value;
    Owner().SetActive(value);
}

bool GameTextUI::useBigFont() {
    Preferences& preferences = Shared<Preferences>();
    if (!preferences.HasKey(BIG_FONT_KEY)) {
        preferences.SetInt(BIG_FONT_KEY, 0);
        preferences.Save();
        return false;
    }
    return preferences.GetInt(BIG_FONT_KEY) == 1;
}

// This stores the preference and leaves the label alone; Init and SetUseAsianFont are what turn it
// into a font size.
void GameTextUI::SetUseBigFont(bool value) {
    Shared<Preferences>().SetInt(BIG_FONT_KEY, value ? 1 : 0);
    Shared<Preferences>().Save();
}

bool GameTextUI::useAsianFont() const {
    // An unset asianFont would equal the font of a label that has none, so an empty name is ruled
    // out first.
    return context && !asianFont.empty() && context->font == asianFont;
}

void GameTextUI::SetUseAsianFont(bool value) {
    const std::string& font = value ? asianFont : normalFont;
    if (context) {
        context->font = font;
        // The size has to follow the font: with the large setting on, the Asian font gets 28 and
        // the other 34. The name plate below changes its font and keeps its size.
        context->fontSize = FontSizeFor(value, useBigFont());
        context->SetVerticesDirty();
    }
    if (speakerName) {
        speakerName->font = font;
        speakerName->SetVerticesDirty();
    }
}

bool GameTextUI::useBestFit() const {
    return context && context->resizeTextForBestFit;
}

void GameTextUI::SetUseBestFit(bool value) {
    if (context) {
        context->resizeTextForBestFit = value;
        context->SetVerticesDirty();
    }
}

void GameTextUI::OnPause() {
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->Pause();
    }
}

void GameTextUI::OnDestroy() {
    // The tween's callbacks capture this, so the tween must not outlive the component.
    StopTweens(Owner(), TYPE_TWEEN);
}

}  // namespace quillora::gameui
