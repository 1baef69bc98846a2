#pragma once

#include <string>

#include "foundation/scene_singleton.h"
#include "platform/scene/template.h"
#include "ui/elements/ksui_base.h"

namespace quillora::ui {

/// Turns templates into elements, and runs the sequence by which every element is shown.
class KSUIManager : public SceneSingleton<KSUIManager> {
public:
    /// A new element from the template at that path, or nothing when it does not load.
    static Handle<KSUIBase> LoadUIBase(const std::string& name, Handle<Object> parent, Params param = {},
                                       bool initialize = true);
    static Handle<KSUIBase> LoadUIBase(const Template& obj, Handle<Object> parent, Params param = {},
                                       bool initialize = true);
    /// Moves an existing element under `parent`, keeping its place in the world.
    static Handle<KSUIBase> LoadUIBase(KSUIBase& instance, Handle<Object> parent, Params param = {},
                                       bool initialize = true);

    /// Prefers the T among the root's elements. Where there is none, it answers nothing but the object stays.
    template <class T>
    static Handle<T> LoadUIBase(const std::string& name, Handle<Object> parent, Params param = {},
                                bool initialize = true) {
        const Handle<Object> object = LoadUnder(name, parent);
        Handle<T> element = object ? object->GetComponent<T>() : nullptr;
        Finish(element ? Handle<KSUIBase>(element) : ElementOf(object), param, initialize);
        return element;
    }

    static void InitialiseUI(KSUIBase& ui, Params param = {}, ResultCallback cb = {});
    /// Calls ExecuteAfterOneFrame on the next frame, whether or not the element is active then.
    static void InitBaseRoutine(KSUIBase& ui);

private:
    static Routine InitKSUIBase(Handle<KSUIBase> ui);
    static Handle<Object> LoadUnder(const std::string& name, const Handle<Object>& parent);
    static Handle<KSUIBase> ElementOf(const Handle<Object>& object);
    static Handle<KSUIBase> Finish(Handle<KSUIBase> element, const Params& param, bool initialize);
};

}  // namespace quillora::ui
