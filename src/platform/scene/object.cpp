/*
 * Keeps a tree of objects consistent while it changes. Ownership of a node moves from one child
 * list to another through Detach and Adopt, and Adopt then marks cached matrices stale and brings
 * the active flags in line with the new parent. World matrices are computed on demand from the
 * local placement and cached until a write invalidates them. Changes to active flags are made
 * across the whole subtree first, and components are told afterwards. Code that may run hooks or
 * messages works on lists of handles taken beforehand, because such calls can change the tree.
 */
#include "platform/scene/object.h"

#include <algorithm>

#include "platform/core/error.h"
#include "platform/scene/world.h"

namespace quillora::inline platform {

Object& Object::Create(std::string name, Handle<Object> parent) {
    World& world = Shared<World>();
    Object& home = parent.IsReachable() ? *parent : world.ActiveScene();
    std::unique_ptr<Object> object = world.NewObject(std::move(name));
    Object& created = *object;
    // The layer is copied once, here; a later SetLayer on the parent does not reach its children.
    created.m_layer = home.m_layer;
    home.Adopt(std::move(object));
    return created;
}

void Object::SetActive(bool active) {
    // Setting the value it already has does nothing. A destroyed object only stores the flag, so
    // its components are not switched again.
    if (std::exchange(m_activeSelf, active) != active && IsAlive()) {
        RefreshActive();
    }
}

Handle<Object> Object::Parent() const {
    // The top of each tree is the scene, itself an Object, and is hidden from callers: in
    // scene/A/B, B answers A, while A answers empty.
    return m_parent && m_parent->m_parent ? m_parent : nullptr;
}

void Object::SetParent(Handle<Object> parent, Keep keep) {
    Object& home = parent.IsReachable() ? *parent : Root();
    // Returning early for the present parent also keeps the sibling order, since Adopt would
    // append the object at the end.
    if (!IsAlive() || &home == m_parent) {
        return;
    }
    // This must come before Detach: an object placed below itself would form a ring of owners that
    // no scene holds.
    if (home.IsWithin(*this)) {
        throw Error("{} cannot become a child of {}, which lies within it", m_name, home.m_name);
    }
    if (keep == Keep::World) {
        const Vec3 homeScale = home.WorldScale();
        // A world scale of 6 under a home scale of 2 becomes a local 3. Where the home's scale is
        // 0 the division has no meaning, so that axis keeps its local scale.
        m_scale = glm::mix(WorldScale() / homeScale, m_scale, glm::equal(homeScale, Vec3(0.0f)));
        // These fields are written without the setters, so the cached matrix is stale in fact but
        // not yet marked; Adopt marks it.
        m_position = home.InverseTransformPoint(Position());
        m_rotation = glm::inverse(home.Rotation()) * Rotation();
    }
    home.Adopt(Detach());
}

bool Object::IsWithin(const Object& ancestor) const {
    return this == &ancestor || (m_parent && m_parent->IsWithin(ancestor));
}

const std::string& Object::SceneName() const {
    return Root().m_name;
}

std::vector<Handle<Object>> Object::Children() const {
    std::vector<Handle<Object>> children;
    children.reserve(m_children.size());
    for (const auto& child : m_children) {
        children.emplace_back(*child);
    }
    return children;
}

int Object::SiblingIndex() const {
    if (!m_parent) {
        return 0;
    }
    const auto& siblings = m_parent->m_children;
    // Siblings are compared by address, since names may repeat.
    return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<Object>::get) - siblings.begin());
}

void Object::SetSiblingIndex(int index) {
    if (m_parent && IsAlive()) {
        // The object leaves the list first, so the index counts only the others. With A, B, C,
        // moving A to 2 inserts it behind B and C, and 99 is clamped to the same place. Detach
        // leaves m_parent set, which the next line needs.
        std::unique_ptr<Object> self = Detach();
        auto& siblings = m_parent->m_children;
        siblings.insert(siblings.begin() + std::clamp(index, 0, m_parent->ChildCount()), std::move(self));
    }
}

Handle<Object> Object::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (const auto& child : m_children) {
        // Only the first child with the name is followed. If two are called "List" and the first
        // has no "Content", "List/Content" comes back empty without trying the second.
        if (child->m_name == path.substr(0, slash)) {
            return slash == std::string_view::npos ? Handle(*child) : child->Find(path.substr(slash + 1));
        }
    }
    return {};
}

Handle<Object> Object::FindByName(std::string_view name, Search search) {
    Handle<Object> found;
    Visit(search, [&](Object& object) {
        if (object.m_name == name) {
            found = object;
        }
        return object.m_name == name;
    });
    return found;
}

std::vector<Handle<Object>> Object::Subtree(Search search) {
    std::vector<Handle<Object>> objects;
    Visit(search, [&](Object& object) {
        objects.emplace_back(object);
        return false;
    });
    return objects;
}

void Object::SetLocalPosition(Vec3 position) {
    if (std::exchange(m_position, position) != position) {
        InvalidateWorld();
    }
}

void Object::SetLocalRotation(Quat rotation) {
    // The matrix conversion gives a pure rotation only for a unit quaternion; any other length
    // would leak into the scale.
    m_rotation = glm::normalize(rotation);
    InvalidateWorld();
}

void Object::SetLocalScale(Vec3 scale) {
    if (std::exchange(m_scale, scale) != scale) {
        InvalidateWorld();
    }
}

const Mat4& Object::WorldMatrix() const {
    if (std::exchange(m_worldStale, false)) {
        Mat4 local = glm::mat4_cast(m_rotation);
        for (int axis = 0; axis < 3; ++axis) {
            // Scaling the columns of the rotation applies scale before rotation, and the fourth
            // column then adds the position. Unrotated, with x scale 2 and x position 5, a local x
            // of 1 lands at 5 + 2 = 7 in the parent.
            local[axis] *= m_scale[axis];
        }
        local[3] = Vec4(m_position, 1.0f);
        m_world = m_parent ? m_parent->WorldMatrix() * local : local;
    }
    return m_world;
}

Quat Object::Rotation() const {
    return m_parent ? m_parent->Rotation() * m_rotation : m_rotation;
}

Vec3 Object::WorldScale() const {
    return m_parent ? m_parent->WorldScale() * m_scale : m_scale;
}

void Object::SetPosition(Vec3 position) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

void Object::SetRotation(Quat rotation) {
    SetLocalRotation(m_parent ? glm::inverse(m_parent->Rotation()) * rotation : rotation);
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
    // Axis by axis, so that a flat object, scaled to nothing in z alone, still has an x and a y.
    const Vec3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    const Vec3 scaled = glm::inverse(m_rotation) * (inParent - m_position);
    // Undoes position, rotation and scale in the reverse order of WorldMatrix: at x 10 with scale
    // 2, a parent x of 14 gives (14 - 10) / 2 = 2. With a boolean mask, mix selects instead of
    // blending, so an infinity or NaN from dividing by 0 is dropped.
    return glm::mix(scaled / m_scale, Vec3(0.0f), glm::equal(m_scale, Vec3(0.0f)));
}

bool Object::SendMessage(std::string_view method, const Argument& argument) {
    // A called method may add components to this object, which could move the storage of
    // m_components during the walk.
    std::vector<Handle<Component>> receivers;
    receivers.reserve(m_components.size());
    for (const auto& component : m_components) {
        receivers.emplace_back(*component);
    }
    bool received = false;
    for (const Handle<Component>& receiver : receivers) {
        // The operator does not short-circuit, so later components get the message even after one
        // has received it.
        received |= receiver->TryInvoke(method, argument);
    }
    return received;
}

Component& Object::Attach(std::unique_ptr<Component> component) {
    // The owner is set before the world learns of the component, so it is never enlisted without
    // one.
    component->m_owner = this;
    Component& attached = *m_components.emplace_back(std::move(component));
    Shared<World>().Enlist(attached);
    return attached;
}

void Object::Awaken() {
    // The list is complete before the first hook runs, so components that a hook adds are not in
    // it; AddComponent awakens those itself.
    for (const Handle<Component>& component : GetComponentsInChildren<Component>(Search::IncludeInactive)) {
        Awaken(*component);
    }
}

void Object::Awaken(Component& component) {
    // The flag is set before the hook runs, so OnCreate happens once even if it leads back here.
    if (component.IsAlive() && !std::exchange(component.m_created, true)) {
        CatchAndLog([&] { component.OnCreate(); });
        component.SyncRunning();
    }
}

Object& Object::Root() const {
    return m_parent ? m_parent->Root() : const_cast<Object&>(*this);
}

std::unique_ptr<Object> Object::Detach() {
    Shared<World>().NoteChange();
    // The place must be found before the pointer is moved out, because SiblingIndex searches for
    // this very address. There must be a parent, and the caller must keep the result, or the
    // object is freed with its subtree.
    const auto place = m_parent->m_children.begin() + SiblingIndex();
    std::unique_ptr<Object> self = std::move(*place);
    m_parent->m_children.erase(place);
    return self;
}

void Object::Adopt(std::unique_ptr<Object> child) {
    Object& adopted = *m_children.emplace_back(std::move(child));
    // The parent link comes first, since both the matrix and the active flag are derived from it.
    adopted.m_parent = this;
    adopted.InvalidateWorld();
    if (IsAlive()) {
        adopted.RefreshActive();
    } else {
        Destroy(adopted);
    }
}

void Object::RefreshActive() {
    Shared<World>().NoteChange();
    // All flags first, so that no hook sees the tree half switched.
    std::vector<Handle<Component>> affected;
    RefreshActiveFlags(affected);
    for (const Handle<Component>& component : affected) {
        // The hook of an earlier component may have destroyed this one, so each handle is checked
        // again.
        if (component) {
            component->SyncRunning();
        }
    }
}

void Object::RefreshActiveFlags(std::vector<Handle<Component>>& affected) {
    // Parents are settled before their children, whose flags depend on them. If the result is
    // unchanged the subtree cannot change either: switching on an object below an inactive parent
    // stops here.
    const bool active = m_activeSelf && (!m_parent || m_parent->m_active);
    if (std::exchange(m_active, active) == active) {
        return;
    }
    for (const auto& component : m_components) {
        affected.emplace_back(*component);
    }
    for (const auto& child : m_children) {
        child->RefreshActiveFlags(affected);
    }
}

void Object::InvalidateWorld() {
    // A stale object has only stale descendants, since reading a matrix refreshes all its ancestors.
    if (!std::exchange(m_worldStale, true)) {
        for (const auto& child : m_children) {
            child->InvalidateWorld();
        }
    }
}

// Visits an object before its children, and in an active-only search an inactive object hides its
// whole subtree. The child lists are walked in place, so the visitor must not add or remove
// objects; callers collect handles and act later.
bool Object::Visit(Search search, const std::function<bool(Object&)>& visit) {
    if (search == Search::ActiveOnly && !m_active) {
        return false;
    }
    return visit(*this) ||
           std::ranges::any_of(m_children, [&](const auto& child) { return child->Visit(search, visit); });
}

void Object::VisitComponents(Search search, const std::function<bool(Component&)>& visit) {
    Visit(search, [&](Object& object) {
        return std::ranges::any_of(object.m_components, [&](const auto& component) { return visit(*component); });
    });
}

void Destroy(Handle<Object> object) {
    if (object) {
        Shared<World>().Remove(*object);
    }
}

void Destroy(Handle<Component> component) {
    if (component) {
        Shared<World>().Remove(*component);
    }
}

void DestroyImmediate(Handle<Object> object) {
    if (object) {
        Destroy(object);
        World::RunFarewells(object->GetComponentsInChildren<Component>(Search::IncludeInactive));
    }
}

void DestroyImmediate(Handle<Component> component) {
    if (component) {
        Destroy(component);
        World::RunFarewells({component});
    }
}

void DestroyAfter(Handle<Object> object, double seconds) {
    if (object) {
        // The routine belongs to the object, so destroying it sooner also ends the wait.
        Shared<Scheduler>().Start(*object, MakeRoutine([object, seconds]() -> Routine {
            co_await Seconds(seconds);
            Destroy(object);
        }));
    }
}

}  // namespace quillora::inline platform
