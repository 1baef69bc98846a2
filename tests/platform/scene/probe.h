#pragma once

#include <string>
#include <vector>

#include "platform/scene/template.h"
#include "platform/scene/world.h"

namespace quillora::test {

/// A component that writes down what happens to it.
class Probe : public Component {
public:
    enum class Mood { CALM, TENSE };

    static void Describe(ComponentType<Probe>& type);
    /// What all probes wrote since the last call.
    static std::string TakeNotes();

    void Note(const std::string& what);
    void Rate(int stars) { Note("rated " + std::to_string(stars)); }

    Action onUpdate;
    Action onDestroy;
    float weight = 0.0f;
    Color color;
    Mood mood = Mood::CALM;
    Handle<Probe> friendly;
    Signal<> onPoke;

protected:
    void OnCreate() override;
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { CallIfSet(onUpdate); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override;
};

}  // namespace quillora::test
