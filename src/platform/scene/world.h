#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/scene/object.h"

namespace quillora::inline platform {

/// The loaded scenes. It runs their components' hooks every frame, and frees what was destroyed.
/// A scene is the template "Scenes/<name>"; objects made before any is loaded go into a nameless one.
class World : public System {
public:
    World();

    static bool CanLoadScene(const std::string& name);
    /// Adds a scene beside the loaded ones. A bad file is logged and answers false.
    bool LoadScene(const std::string& name);
    /// LoadScene, on the next frame.
    RoutineHandle LoadSceneAsync(std::string name);
    /// Unloads every scene, and then loads this one.
    bool ReplaceScenes(const std::string& name);
    void UnloadScene(std::string_view name);

    /// The root above a scene's top-level objects, or an empty handle.
    Handle<Object> FindScene(std::string_view name) const;
    /// The scene that takes objects made without a parent.
    Object& ActiveScene();
    bool SetActiveScene(std::string_view name);
    /// The roots, in the order of loading.
    std::vector<Handle<Object>> Scenes() const;

    /// Changes whenever an object or component is added, removed, moved, activated or enabled.
    std::uint64_t StructureVersion() const { return m_structureVersion; }

    void OnPhase(Phase phase) override;
    void OnShutdown() override;

private:
    friend class Component;
    friend class Object;
    friend void Destroy(Handle<Object>);
    friend void Destroy(Handle<Component>);
    friend void DestroyImmediate(Handle<Object>);
    friend void DestroyImmediate(Handle<Component>);

    void NoteChange() { ++m_structureVersion; }
    std::unique_ptr<Object> NewObject(std::string name);
    void Enlist(Component& component);
    void Remove(Object& object);
    void Remove(Component& component);
    void Doom(Component& component);
    static void RunFarewells(const std::vector<Handle<Component>>& components);
    void StartNewComponents();
    void RunHook(void (Component::*hook)());
    void FreeDestroyed();

    std::vector<std::unique_ptr<Object>> m_scenes;
    Handle<Object> m_activeScene;
    /// In the order of creation. An entry is dropped before its component is freed.
    std::vector<Component*> m_components;
    std::vector<Handle<Component>> m_doomed;
    std::vector<std::unique_ptr<Tracked>> m_graveyard;
    std::uint64_t m_structureVersion = 0;
    int m_lastId = 0;
};

/// The first active object of that name in the loaded scenes.
Handle<Object> FindObject(std::string_view name);

/// The first T, or subclass, on an active object of the loaded scenes.
template <class T>
Handle<T> FindComponent() {
    for (const Handle<Object>& scene : Shared<World>().Scenes()) {
        if (Handle<T> found = scene->GetComponentInChildren<T>()) {
            return found;
        }
    }
    return {};
}

template <class T>
std::vector<Handle<T>> FindComponents(Search search = Search::ActiveOnly) {
    std::vector<Handle<T>> all;
    for (const Handle<Object>& scene : Shared<World>().Scenes()) {
        const std::vector<Handle<T>> found = scene->GetComponentsInChildren<T>(search);
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

}  // namespace quillora::inline platform
