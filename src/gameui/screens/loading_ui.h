#pragma once

#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Slider;
class Text;
}  // namespace quillora::inline platform

namespace quillora::gameui {

/// The window shown while an episode's content is prepared: a percentage, a bar, the size fetched so far and an
/// animation.
class LoadingUI : public ui::KSUIGameWindow {
public:
    static constexpr const char* PERCENT_TEXT = "PercentText";
    static constexpr const char* DATA_SIZE = "DataSize";
    static constexpr const char* PROGRESS_BAR = "ProgressBar";
    static constexpr const char* LOADING_OBJ = "LoadingAnimatedObj";

    static void Describe(ComponentType<LoadingUI>& type);

    void Init() override;
    void Remap() override;

    /// From 0 to 1: whole percent, rounded down, and the bar.
    void Progress(float rate);
    /// Kilobytes fetched of the total, shown in megabytes with two decimals.
    void DataProgress(int kb, int total);
    void SwitchProgressBar();
    void SwitchLoadingAnimation();

    Handle<Text> DataSize;
    Handle<Text> PercentText;
    Handle<Slider> ProgressBar;
    Handle<Object> LoadingObj;
};

}  // namespace quillora::gameui
