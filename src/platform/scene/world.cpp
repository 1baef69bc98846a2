/*
 * Owns the roots of the loaded scenes and runs the hooks of their components, phase by phase, from
 * one flat list in order of creation. Destruction takes two steps: Remove moves an object or
 * component to the graveyard and dooms the components concerned, and FreeDestroyed later runs
 * their farewells and releases the memory. The flat list holds plain pointers, which stay good
 * because dead entries are dropped before their owners are freed. Hooks may add or remove things
 * while a loop runs, which shapes most of the loops here.
 */
#include "platform/scene/world.h"

#include <algorithm>

#include "platform/scene/resources.h"
#include "platform/scene/template.h"

namespace quillora::inline platform {
namespace {

std::string ScenePath(const std::string& name) {
    return "Scenes/" + name;
}

template <class T>
std::unique_ptr<T> Extract(std::vector<std::unique_ptr<T>>& owners, const T& item) {
    // Matches by address, and `item` must be in `owners`, since the result is used without a
    // check.
    const auto place = std::ranges::find(owners, &item, &std::unique_ptr<T>::get);
    std::unique_ptr<T> extracted = std::move(*place);
    owners.erase(place);
    return extracted;
}

}  // namespace

World::World() {
    Shared<Scheduler>();
    Runtime::Current().onPause.Connect(*this, [this](bool paused) {
        // The count is fixed beforehand, so components added by a hook are not told of this
        // change. Indexing goes on working if the vector reallocates.
        for (size_t i = 0, count = m_components.size(); i < count; ++i) {
            if (m_components[i]->m_created && m_components[i]->IsActiveAndEnabled()) {
                CatchAndLog([&] { m_components[i]->OnApplicationPause(paused); });
            }
        }
    });
}

bool World::CanLoadScene(const std::string& name) {
    return Resources::Find(ScenePath(name), {".xml"}).has_value();
}

bool World::LoadScene(const std::string& name) {
    // Loaded before a root is made, so a missing file leaves the list of scenes and the active
    // scene as they were.
    const auto source = Resources::Load<Template>(ScenePath(name));
    if (!source) {
        Log::Error("The scene {} cannot be loaded", name);
        return false;
    }
    Object& scene = *m_scenes.emplace_back(NewObject(name));
    if (!m_activeScene) {
        m_activeScene = scene;
    }
    return source->BuildInto(scene);
}

RoutineHandle World::LoadSceneAsync(std::string name) {
    // The closure owns the name, as the caller's string may be gone by the time the load runs.
    return Shared<Scheduler>().Start(*this, MakeRoutine([this, name = std::move(name)]() -> Routine {
        co_await SoonestFrame();
        LoadScene(name);
        // Whoever awaits the load hears of it in the next frame, which need not wait its turn either.
        Runtime::RequestFrame();
    }));
}

bool World::ReplaceScenes(const std::string& name) {
    // Unloads the newest scene first. The loop relies on each call taking its root out of
    // `m_scenes`.
    while (!m_scenes.empty()) {
        DestroyImmediate(*m_scenes.back());
    }
    return LoadScene(name);
}

void World::UnloadScene(std::string_view name) {
    DestroyImmediate(FindScene(name));
}

Handle<Object> World::FindScene(std::string_view name) const {
    const auto found = std::ranges::find_if(m_scenes, [&](const auto& scene) { return scene->Name() == name; });
    return found == m_scenes.end() ? nullptr : found->get();
}

Object& World::ActiveScene() {
    // Without an active scene, the oldest loaded one takes over. If there is none, a nameless root
    // joins `m_scenes` and is from then on a scene like the others.
    if (!m_activeScene) {
        m_activeScene = m_scenes.empty() ? *m_scenes.emplace_back(NewObject("")) : *m_scenes.front();
    }
    return *m_activeScene;
}

bool World::SetActiveScene(std::string_view name) {
    const Handle<Object> scene = FindScene(name);
    // An unknown name leaves the active scene unchanged.
    if (scene) {
        m_activeScene = scene;
    }
    return static_cast<bool>(scene);
}

std::vector<Handle<Object>> World::Scenes() const {
    std::vector<Handle<Object>> scenes;
    scenes.reserve(m_scenes.size());
    for (const auto& scene : m_scenes) {
        scenes.emplace_back(*scene);
    }
    return scenes;
}

void World::OnPhase(Phase phase) {
    switch (phase) {
        case Phase::Start:
        case Phase::Animation:
            // Twice a frame, so that what an update or a routine makes has started before it is first drawn.
            StartNewComponents();
            break;
        case Phase::Update:
            RunHook(&Component::OnUpdate);
            break;
        case Phase::LateUpdate:
            RunHook(&Component::OnLateUpdate);
            break;
        case Phase::Destruction:
            FreeDestroyed();
            break;
        default:
            break;
    }
}

void World::OnShutdown() {
    while (!m_scenes.empty()) {
        Remove(*m_scenes.back());
    }
    // Forgetting the doomed components means that FreeDestroyed runs no OnDestroy for them at
    // shutdown; it still gives the scheduler its turn before freeing the objects.
    m_doomed.clear();
    FreeDestroyed();
}

std::unique_ptr<Object> World::NewObject(std::string name) {
    return std::unique_ptr<Object>(new Object(std::move(name), ++m_lastId));
}

void World::Enlist(Component& component) {
    NoteChange();
    m_components.push_back(&component);
    // An object already removed has had its components doomed, so one that joins it afterwards
    // must be doomed here.
    if (!component.Owner().IsAlive()) {
        Doom(component);
    }
}

void World::Remove(Object& object) {
    NoteChange();
    // The graveyard takes ownership first, from the parent or from the scene list, so `object`
    // stays valid while its members are marked below.
    m_graveyard.push_back(object.m_parent ? object.Detach() : Extract(m_scenes, object));
    object.Visit(Search::IncludeInactive, [&](Object& member) {
        member.MarkDestroyed();
        member.m_active = false;
        for (const auto& component : member.m_components) {
            Doom(*component);
        }
        return false;
    });
}

void World::Remove(Component& component) {
    NoteChange();
    m_graveyard.push_back(Extract(component.Owner().m_components, component));
    Doom(component);
}

void World::Doom(Component& component) {
    // Only queues the component; OnDestroy waits for RunFarewells.
    m_doomed.emplace_back(component);
    component.MarkDestroyed();
    component.StopAllRoutines();
}

void World::RunFarewells(const std::vector<Handle<Component>>& components) {
    for (const Handle<Component>& component : components) {
        component->SyncRunning();
        // The flag is cleared before the hook runs, so OnDestroy is called at most once, and not
        // at all for a component that was never created.
        if (std::exchange(component->m_created, false)) {
            CatchAndLog([&] { component->OnDestroy(); });
        }
    }
}

void World::StartNewComponents() {
    // By index: a hook may add components, which then start in this same pass.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& component = *m_components[i];
        if (!component.m_started && component.m_running && component.IsAlive()) {
            // Set before the call, so an OnStart that throws is not tried again in the next pass.
            component.m_started = true;
            CatchAndLog([&] { component.OnStart(); });
        }
    }
}

void World::RunHook(void (Component::*hook)()) {
    // The size is read afresh each round, so a component added by a hook is reached too, but it is
    // skipped until StartNewComponents has marked it as started.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& component = *m_components[i];
        if (component.m_started && component.m_running && component.IsAlive()) {
            CatchAndLog([&] { (component.*hook)(); });
        }
    }
}

void World::FreeDestroyed() {
    while (!m_graveyard.empty()) {
        while (!m_doomed.empty()) {
            // The list is swapped out first, because an OnDestroy may doom more components while
            // this batch is being walked. The inner loop repeats until no more turn up.
            RunFarewells(std::exchange(m_doomed, {}));
        }
        // A routine's locals may refer to its component, so routines go first.
        Shared<Scheduler>().OnPhase(Phase::Destruction);
        // Ending routines can doom further components. Nothing is freed then, and the outer loop
        // goes round again for their farewells.
        if (m_doomed.empty()) {
            // This must come before the graveyard is emptied, as it reads each component to see
            // whether it is alive.
            std::erase_if(m_components, [](const Component* component) { return !component->IsAlive(); });
            // The member is emptied before the destructors run, so anything they add to the
            // graveyard lands in a fresh list for the next round.
            std::exchange(m_graveyard, {}).clear();
        }
    }
}

Handle<Object> FindObject(std::string_view name) {
    for (const Handle<Object>& scene : Shared<World>().Scenes()) {
        // The search starts below the root, so the name of a scene itself is not matched.
        for (const Handle<Object>& top : scene->Children()) {
            if (Handle<Object> found = top->FindByName(name, Search::ActiveOnly)) {
                return found;
            }
        }
    }
    return {};
}

}  // namespace quillora::inline platform
