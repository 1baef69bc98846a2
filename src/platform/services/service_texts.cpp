/*
 * Finds the words for the simulated services: Get asks the app's lookup and falls back to the
 * given English, and a ServiceWord applies that once to a text when it starts.
 */
#include "platform/services/service_texts.h"

#include "platform/scene/object.h"
#include "platform/widgets/text.h"

namespace quillora::inline platform {

std::string ServiceTexts::Get(std::string_view key, std::string_view english) const {
    // An unset lookup must not be called, as an empty std::function throws. An empty string from
    // the lookup counts as a text and is used; only nullopt leads to the English.
    std::optional<std::string> text = lookup ? lookup(key) : std::nullopt;
    return text ? std::move(*text) : std::string(english);
}

void ServiceWord::Describe(ComponentType<ServiceWord>& type) {
    type.Field("key", &ServiceWord::key);
}
REGISTER_COMPONENT(ServiceWord, Component);

void ServiceWord::OnStart() {
    if (const Handle<Text> text = Owner().GetComponentInChildren<Text>(Search::IncludeInactive)) {
        // The text already in the widget is the fallback, so an unknown key leaves the words as
        // they were.
        text->SetText(Shared<ServiceTexts>().Get(key, text->GetText()));
    }
}

}  // namespace quillora::inline platform
