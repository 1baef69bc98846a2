#pragma once

#include <optional>
#include <string>

#include "gameui/text/rich_parser.h"
#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Image;
class RectTransform;
class Text;
}  // namespace quillora::inline platform

namespace quillora::gameui {

/// The dialogue box of the story: a name plate over the text, each on a background. It shows a line at once or types
/// it out, keeping its markup intact and the word being typed at its final width.
class GameTextUI : public ui::KSUIGameComponent {
public:
    static constexpr const char* TXT_BG = "TextBoxContainerAndBg";
    static constexpr const char* SPEAKER_BG = "speakerContBg";
    static constexpr const char* TYPE_TWEEN = "typeLetters";
    static constexpr const char* BIG_FONT_KEY = "useBigFont";
    static constexpr float bigFontSize = 34.0f;
    static constexpr float smallFontSize = 30.0f;
    static constexpr float asianFontSize = 25.0f;
    /// The large size in the Asian font: as much larger than its normal size as the other font's large size is.
    static constexpr float asianBigFontSize = 28.0f;
    /// The size of the story's lines in the Asian font or the other, at the normal or the large setting.
    static constexpr float FontSizeFor(bool asian, bool big) {
        return asian ? (big ? asianBigFontSize : asianFontSize) : (big ? bigFontSize : smallFontSize);
    }

    static void Describe(ComponentType<GameTextUI>& type);

    void Init() override;

    /// Typed out at `speed` seconds a character when animated and the box types at all; else shown at once.
    void SetContext(const std::string& text, bool animated, float speed);
    /// An empty name hides the plate; otherwise the plate is exactly as wide as the name.
    void SetSpeakerName(const std::string& name);
    /// Types the current line from its start. A running typewriter is stopped first, so that it cannot write into
    /// the new run.
    void StartTypeAnimation(float speed);
    void CompleteTypeAnimation();
    void RestartAnimation();
    bool TypeWriting() const { return typeWriting; }
    /// What the text shows now, markup included: while it types, the part typed so far, with the rest of a word
    /// that is being typed in transparent colour.
    std::string DisplayedText() const;
    /// The name on the plate, or nothing while the plate is hidden.
    std::string DisplayedSpeaker() const;

    float dialogBoxAlpha() const { return _alpha; }
    /// The backgrounds show the value clamped to 0..1; the value itself is kept.
    void SetDialogBoxAlpha(float alpha);
    bool visible() const { return _visible; }
    void SetVisible(bool value);

    /// The large-text preference. Reading it on a fresh install stores 0.
    static bool useBigFont();
    static void SetUseBigFont(bool value);
    bool useAsianFont() const;
    void SetUseAsianFont(bool value);
    bool useBestFit() const;
    void SetUseBestFit(bool value);

    void OnPause();

    Handle<RectTransform> speakerBox;
    Handle<Text> speakerName;
    Handle<Text> context;
    bool UseTypeAnimation = true;
    std::string normalFont;
    std::string asianFont;
    Handle<Image> textbg;
    Handle<Image> speakerbg;

protected:
    void OnDestroy() override;

private:
    void OnTypeLetter(int index);
    void OnTypeLetterEnd();
    void SetDisplayed(const std::string& text);
    /// Shows the first `index` characters of the line being typed.
    void Reveal(int index);

    float _alpha = 1.0f;
    bool typeWriting = false;
    float m_lastSpeed = 0.01f;
    int m_revealed = 0;
    bool _visible = true;
    std::optional<RichParser> m_richParser;
};

}  // namespace quillora::gameui
