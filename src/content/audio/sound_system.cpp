/*
 * Finds sound groups by name and passes each call on to the one it names. Calls that play or
 * configure go through GetGroupAndCreateIfMissing, while queries and stops use GetGroup and never
 * create anything. The map holds handles to components on child objects, so an entry can outlive
 * its group, and the code tests each handle before use.
 */
#include "content/audio/sound_system.h"

#include "platform/scene/object.h"

namespace quillora::content {

REGISTER_COMPONENT(SoundSystem, Component);

Handle<SoundGroup> SoundSystem::GetGroup(std::string_view name) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    const auto found = groups.find(name);
    return found != groups.end() ? found->second : Handle<SoundGroup>();
}

Handle<SoundGroup> SoundSystem::GetGroupAndCreateIfMissing(const std::string& name) {
    // An empty handle fails this test just like a missing entry, so a group that was destroyed is
    // made anew and its map entry overwritten.
    if (Handle<SoundGroup> group = GetGroup(name)) {
        return group;
    }
    // A child object that already has this name is reused, together with any SoundGroup on it and
    // that group's settings.
    Handle<Object> child = Owner().Find(name);
    if (!child) {
        child = Object::Create(name, Owner());
    }
    SoundGroup& group = child->GetOrAddComponent<SoundGroup>();
    // The name serves as map key, object name and mixer group, so a group called "BGM" plays
    // through the mixer's "BGM" group if there is one.
    group.outputGroup = name;
    return groups[name] = group;
}

void SoundSystem::Play(const std::string& groupName, const std::string& label, SoundData data, float fadeInTime,
                       float fadeOutTime) {
    // The group is made even when data has no clip, since the call may still have to stop the
    // label.
    GetGroupAndCreateIfMissing(groupName)->Play(label, std::move(data), fadeInTime, fadeOutTime);
}

void SoundSystem::Stop(std::string_view groupName, std::string_view label, float fadeTime) {
    if (const Handle<SoundGroup> group = GetGroup(groupName)) {
        group->Stop(label, fadeTime);
    }
}

void SoundSystem::StopGroup(std::string_view groupName, float fadeTime) {
    if (const Handle<SoundGroup> group = GetGroup(groupName)) {
        group->StopAll(fadeTime);
    }
}

void SoundSystem::StopGroupIgnoreLoop(std::string_view groupName, float fadeTime) {
    if (const Handle<SoundGroup> group = GetGroup(groupName)) {
        group->StopIgnoreLoop(fadeTime);
    }
}

void SoundSystem::StopAll(float fadeTime) {
    for (const auto& [name, group] : groups) {
        if (group) {
            group->StopAll(fadeTime);
        }
    }
}

bool SoundSystem::IsPlaying(std::string_view groupName, std::string_view label) const {
    const Handle<SoundGroup> group = GetGroup(groupName);
    return group && group->IsPlaying(label);
}

float SoundSystem::GetSamplesVolume(std::string_view groupName, std::string_view label) const {
    const Handle<SoundGroup> group = GetGroup(groupName);
    return group ? group->GetSamplesVolume(label) : 0.0f;
}

float SoundSystem::GetMasterVolume(std::string_view groupName) const {
    const Handle<SoundGroup> group = GetGroup(groupName);
    // The fallback equals the master volume of a newly made group, so the answer does not change
    // when the group is first created.
    return group ? group->MasterVolume() : 1.0f;
}

void SoundSystem::SetMasterVolume(const std::string& groupName, float volume) {
    // Creates the group so that a volume set before its first sound is kept and applies to that
    // sound.
    GetGroupAndCreateIfMissing(groupName)->SetMasterVolume(volume);
}

bool SoundSystem::IsMultiPlay(std::string_view groupName) const {
    const Handle<SoundGroup> group = GetGroup(groupName);
    return group && group->IsMultiPlay();
}

void SoundSystem::SetMultiPlay(const std::string& groupName, bool multiPlay) {
    GetGroupAndCreateIfMissing(groupName)->SetMultiPlay(multiPlay);
}

bool SoundSystem::IsLoading() const {
    // Entries whose group is gone are skipped, and with no groups at all the answer is false.
    return std::ranges::any_of(groups, [](const auto& entry) { return entry.second && entry.second->IsLoading(); });
}

}  // namespace quillora::content
