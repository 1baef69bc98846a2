/*
 * Loads a clip from an XML resource, turning Track elements into bindings with a curve each and
 * Event elements into timed method calls. A resource that is not found gives null, while a file or
 * key that cannot be read throws.
 */
#include "platform/animation/clip.h"

#include <algorithm>

#include <pugixml.hpp>

#include "platform/scene/field.h"

namespace quillora::inline platform {
namespace {

/// "0 1, 0.5 1.2 OutBack": a time, a value and optionally the ease that leads to it.
Curve ReadKeys(std::string_view text, Ease defaultEase) {
    Curve curve;
    for (const std::string& key : Split(text, ',')) {
        const std::vector<std::string> words = SplitWords(key);
        const std::optional<float> time = words.size() >= 2 ? ParseFloat(words[0]) : std::nullopt;
        const std::optional<float> value = time ? ParseFloat(words[1]) : std::nullopt;
        // Evaluation searches the keys by time, so they may not go back: after a key at 0.5,
        // another at 0.5 passes and one at 0.4 throws. An empty curve ends at 0, which rules out a
        // negative first time.
        if (!value || *time < curve.EndTime()) {
            throw Error("'{}' is not a key that can follow here", key);
        }
        curve.keys.push_back(
            {.time = *time, .value = *value, .ease = words.size() > 2 ? ParseEase(words[2]) : defaultEase});
    }
    return curve;
}

}  // namespace

std::shared_ptr<Clip> Clip::LoadResource(const std::string& path) {
    const std::optional<Path> file = Resources::Find(path, {".xml"});
    if (!file) {
        return nullptr;
    }
    pugi::xml_document document;
    if (const pugi::xml_parse_result result = document.load_file(file->c_str()); !result) {
        throw Error(result.description());
    }
    const pugi::xml_node root = document.document_element();
    auto clip = std::make_shared<Clip>();
    clip->name = root.attribute("name").as_string(file->stem().c_str());
    clip->loop = root.attribute("loop").as_bool();
    for (const pugi::xml_node track : root.children("Track")) {
        const std::string_view target = track.attribute("path").value();
        // An empty path becomes an empty list, so the animator looks for no child and drives its
        // own object.
        clip->bindings.push_back(
            {target.empty() ? std::vector<std::string>() : Split(target, '/'), track.attribute("property").value(),
             ReadKeys(track.attribute("keys").value(), ParseEase(track.attribute("ease").as_string("Linear")))});
    }
    for (const pugi::xml_node event : root.children("Event")) {
        const pugi::xml_attribute argument = event.attribute("argument");
        // Events stay in file order, and those passed in one step fire in that order, not by time.
        clip->events.push_back({event.attribute("time").as_float(), event.attribute("method").value(),
                                argument ? std::optional<std::string>(argument.value()) : std::nullopt});
    }
    return clip;
}

float Clip::Length() const {
    float length = 0.0f;
    for (const Binding& binding : bindings) {
        length = std::max(length, binding.curve.EndTime());
    }
    // Events count too, so one placed after the last key is still reached before the clip ends.
    for (const Event& event : events) {
        length = std::max(length, event.time);
    }
    return length;
}

}  // namespace quillora::inline platform
