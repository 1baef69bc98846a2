/*
 * Registers a component whose hooks write notes, each led by its owner's name, to one list shared
 * by all probes.
 */
#include "platform/scene/probe.h"

#include "platform/scene/component_type.h"

namespace quillora::test {
namespace {

struct Notes {
    std::vector<std::string> lines;
};

}  // namespace

void Probe::Describe(ComponentType<Probe>& type) {
    type.Field("weight", &Probe::weight)
        .Field("color", &Probe::color)
        .Enum("mood", &Probe::mood, {"CALM", "TENSE"})
        .Field("friendly", &Probe::friendly)
        .Field("onPoke", &Probe::onPoke)
        .Method("Note", &Probe::Note)
        .Method("Rate", &Probe::Rate);
}
REGISTER_COMPONENT(Probe, Component);

std::string Probe::TakeNotes() {
    // The exchange empties the list, so a note is reported once.
    return Join(std::exchange(Shared<Notes>().lines, {}), ", ");
}

void Probe::Note(const std::string& what) {
    Shared<Notes>().lines.push_back(Owner().Name() + " " + what);
}

void Probe::OnCreate() {
    Note(friendly ? "create with " + friendly->Owner().Name() : "create");
}

void Probe::OnDestroy() {
    Note("destroy");
    // Comes after the note, so whatever the callback writes follows "destroy".
    CallIfSet(onDestroy);
}

}  // namespace quillora::test
