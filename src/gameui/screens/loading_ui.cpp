/*
 * Finds the window's widgets by name and writes the progress of a download into them. Each setter
 * passes over a widget that was not found, so a template may leave some out.
 */
#include "gameui/screens/loading_ui.h"

#include <cmath>

#include "foundation/extensions/objects.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"

namespace quillora::gameui {
namespace {

std::string Megabytes(int kb) {
    // 1234 KB is 1.205 MB; times 100 and rounded that is 121, so 1.21 is shown.
    const double megabytes = static_cast<double>(static_cast<float>(kb)) * (1.0 / 1024.0);
    return FormatNumber(std::round(megabytes * 100.0) / 100.0);
}

}  // namespace

void LoadingUI::Describe(ComponentType<LoadingUI>& type) {
    type.Field("DataSize", &LoadingUI::DataSize).Field("LoadingObj", &LoadingUI::LoadingObj);
}
REGISTER_COMPONENT(LoadingUI, ui::KSUIGameWindow);

void LoadingUI::Init() {
    // The widgets have to be found first, or the reset to zero would have nothing to write to.
    Remap();
    Progress(0.0f);
}

void LoadingUI::Remap() {
    if (!DataSize) {
        DataSize = Child<Text>(Owner(), DATA_SIZE);
    }
    PercentText = Child<Text>(Owner(), PERCENT_TEXT);
    ProgressBar = Child<Slider>(Owner(), PROGRESS_BAR);
    // A child of this name replaces the object set in the template; without one, that object
    // stays. DataSize above goes the other way and keeps what is already set.
    if (const Handle<Object> animated = Child(Owner(), LOADING_OBJ)) {
        LoadingObj = animated;
    }
}

void LoadingUI::Progress(float rate) {
    if (PercentText) {
        // Rounding down keeps 0.999 at 99%, so 100% does not show before the rate reaches 1.
        PercentText->SetText(fmt::format("{}%", static_cast<int>(std::floor(rate * 100.0f))));
    }
    if (ProgressBar) {
        ProgressBar->SetValue(rate);
    }
}

void LoadingUI::DataProgress(int kb, int total) {
    if (DataSize) {
        DataSize->SetText(Megabytes(kb) + "MB / " + Megabytes(total) + "MB");
    }
}

void LoadingUI::SwitchProgressBar() {
    if (LoadingObj) {
        LoadingObj->SetActive(true);
    }
    if (ProgressBar) {
        ProgressBar->Owner().SetActive(true);
    }
}

void LoadingUI::SwitchLoadingAnimation() {
    if (LoadingObj) {
        LoadingObj->SetActive(true);
    }
    if (ProgressBar) {
        ProgressBar->Owner().SetActive(false);
    }
}

}  // namespace quillora::gameui
