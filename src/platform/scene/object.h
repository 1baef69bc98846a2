#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace quillora::inline platform {

/// Whether a search takes in inactive objects.
enum class Search { ActiveOnly, IncludeInactive };

/// Which placement an object keeps when it gets another parent.
enum class Keep { Local, World };

/// A node of a scene: a name, a placement in space, ordered children and components. It owns both.
class Object final : public Tracked {
public:
    /// A new last child of `parent`, on its layer; without a parent, a top-level object of the active scene.
    static Object& Create(std::string name, Handle<Object> parent = {});

    /// A deep copy with the registered components and fields, under `parent` with the same local placement.
    /// References between the copied objects lead to the copies.
    Object& Clone(Handle<Object> parent) const;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// Unique in this run of the app.
    int InstanceId() const { return m_id; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    /// The object's own flag.
    bool IsActiveSelf() const { return m_activeSelf; }
    /// Not destroyed, and active along with all its ancestors.
    bool IsActive() const { return m_active; }
    void SetActive(bool active);

    /// Empty for a top-level object.
    Handle<Object> Parent() const;
    /// An empty parent means the top level of the object's scene. Under a destroyed parent it is destroyed too.
    void SetParent(Handle<Object> parent, Keep keep = Keep::Local);
    /// Whether this is `ancestor` or lies below it.
    bool IsWithin(const Object& ancestor) const;
    const std::string& SceneName() const;

    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Object& ChildAt(int index) const { return *m_children.at(index); }
    /// A snapshot, safe to walk while the tree changes.
    std::vector<Handle<Object>> Children() const;
    int SiblingIndex() const;
    /// Clamped to the siblings that exist.
    void SetSiblingIndex(int index);

    /// Follows "child/grandchild", inactive objects included.
    Handle<Object> Find(std::string_view path) const;
    /// The first object of that name in hierarchy order, this one included.
    Handle<Object> FindByName(std::string_view name, Search search = Search::IncludeInactive);
    /// This object and all below it, in hierarchy order.
    std::vector<Handle<Object>> Subtree(Search search = Search::IncludeInactive);

    const Vec3& LocalPosition() const { return m_position; }
    const Quat& LocalRotation() const { return m_rotation; }
    const Vec3& LocalScale() const { return m_scale; }
    Vec3 LocalEulerAngles() const { return ToEuler(m_rotation); }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

    /// World values are up to date after every write.
    const Mat4& WorldMatrix() const;
    Vec3 Position() const { return WorldMatrix()[3]; }
    Quat Rotation() const;
    /// The product of the local scales, which is exact unless a rotated child is scaled unevenly.
    Vec3 WorldScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix() * Vec4(local, 1.0f); }
    /// An axis that is scaled to nothing gives 0.
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        Component& added = Attach(std::make_unique<T>(std::forward<Args>(args)...));
        Awaken(added);
        return static_cast<T&>(added);
    }

    /// In these, T matches its subclasses too.
    template <class T>
    Handle<T> GetComponent() const {
        for (const auto& component : m_components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return {};
    }

    template <class T>
    T& GetOrAddComponent() {
        const Handle<T> existing = GetComponent<T>();
        return existing ? *existing : AddComponent<T>();
    }

    /// On this object or the nearest ancestor that has one.
    template <class T>
    Handle<T> GetComponentInParent() const {
        const Handle<T> own = GetComponent<T>();
        return own || !m_parent ? own : m_parent->GetComponentInParent<T>();
    }

    /// On this object and below it, in hierarchy order.
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(Search search = Search::ActiveOnly) {
        std::vector<Handle<T>> found;
        VisitComponents(search, [&](Component& component) {
            if (auto* match = dynamic_cast<T*>(&component)) {
                found.emplace_back(match);
            }
            return false;
        });
        return found;
    }

    template <class T>
    Handle<T> GetComponentInChildren(Search search = Search::ActiveOnly) {
        T* found = nullptr;
        VisitComponents(search,
                        [&](Component& component) { return (found = dynamic_cast<T*>(&component)) != nullptr; });
        return found;
    }

    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    Component& ComponentAt(int index) const { return *m_components.at(index); }

    /// Calls the method on every component of this object that has it, and answers whether any did.
    bool SendMessage(std::string_view method, const Argument& argument = {});

    /// For builders of whole trees: Attach adds a component without running its hooks, and Awaken then runs the
    /// creation hooks of everything on and below this object.
    Component& Attach(std::unique_ptr<Component> component);
    void Awaken();

private:
    friend class World;
    Object(std::string name, int id) : m_name(std::move(name)), m_id(id) {}

    static void Awaken(Component& component);
    Object& Root() const;
    std::unique_ptr<Object> Detach();
    void Adopt(std::unique_ptr<Object> child);
    void RefreshActive();
    void RefreshActiveFlags(std::vector<Handle<Component>>& affected);
    void InvalidateWorld();
    /// These stop at the first visit that answers true.
    bool Visit(Search search, const std::function<bool(Object&)>& visit);
    void VisitComponents(Search search, const std::function<bool(Component&)>& visit);

    std::string m_name;
    int m_id;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_active = true;
    /// A destroyed object keeps this until it is freed, though its parent no longer lists it.
    Object* m_parent = nullptr;
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;

    Vec3 m_position{0.0f};
    Quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_scale{1.0f};
    mutable Mat4 m_world{1.0f};
    mutable bool m_worldStale = true;
};

/// Takes the object out of its scene at once: handles to it and to all below it read as empty, and their routines and
/// tweens stop. OnDisable and OnDestroy run at the end of the frame, and then the memory goes.
void Destroy(Handle<Object> object);
void Destroy(Handle<Component> component);

/// The same, but the hooks run before the call returns.
void DestroyImmediate(Handle<Object> object);
void DestroyImmediate(Handle<Component> component);

/// Destroys the object after some scaled time.
void DestroyAfter(Handle<Object> object, double seconds);

}  // namespace quillora::inline platform
