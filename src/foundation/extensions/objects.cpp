#include "foundation/extensions/objects.h"

#include <ranges>

#include "platform/widgets/rect_transform.h"

namespace quillora::inline foundation::inline QuilloraMethodExtensions {

void ChangeLayerDeep(Object& object, int layer) {
    for (const Handle<Object>& member : object.Subtree()) {
        member->SetLayer(layer);
    }
}

Object& AddChild(Object& parent, Object& child, Vec3 localPosition, Vec3 localScale) {
    child.SetParent(parent, Keep::World);
    child.SetSiblingIndex(parent.ChildCount());
    child.SetLocalScale(localScale);
    if (const Handle<RectTransform> rect = child.GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition(Vec2(localPosition));
    } else {
        child.SetLocalPosition(localPosition);
    }
    child.SetLocalEulerAngles(Vec3(0.0f));
    ChangeLayerDeep(child, parent.Layer());
    return child;
}

Object& AddChildObject(Object& parent, std::string name, Vec3 localPosition, Vec3 localScale) {
    Object& child = Object::Create(std::move(name), parent);
    if (parent.GetComponent<RectTransform>()) {
        child.AddComponent<RectTransform>();
    }
    return AddChild(parent, child, localPosition, localScale);
}

void DestroyChildren(Object& object) {
    for (const Handle<Object>& child : object.Children()) {
        child->SetActive(false);
        Destroy(child);
    }
}

void Clear(Object& object) {
    const std::vector<Handle<Object>> children = object.Children();
    for (const Handle<Object>& child : std::views::reverse(children)) {
        DestroyImmediate(child);
    }
}

void InvokeWithParams(Component& component, std::string methodName, float delay, Argument argument) {
    component.StartRoutine(
        [target = Handle(component), name = std::move(methodName), delay, argument = std::move(argument)]() -> Routine {
            if (delay > 0.0f) {
                co_await Seconds(delay);
            }
            if (!target->TryInvoke(name, argument)) {
                throw Error("{} has no method '{}' that takes this argument", target->Owner().Name(), name);
            }
        });
}

}  // namespace quillora::inline foundation::inline QuilloraMethodExtensions
