/*
 * Builds the five path tables from the header's lists and looks keys up in them. Each Map() hands
 * out a mutable reference, so a row changed through it is what the getters read afterwards, and a
 * key without a row ends in an Error.
 */
#include "ui/templates/template_paths.h"

#include "platform/core/error.h"
#include "platform/core/runtime.h"

// Turns the key into a string, the same one the getter of that name looks up.
#define TEMPLATE_PATH_ROW(key, path) {#key, path},

namespace quillora::ui {

std::string LookUpPath(const PathTable& table, const std::string& key) {
    const std::string* path = FindValue(table, key);
    if (!path) {
        throw Error("no template is registered as {}", key);
    }
    return *path;
}

PathTable& ModalName::Map() {
    struct Table {
        PathTable paths{MODAL_TEMPLATES(TEMPLATE_PATH_ROW)};
    };
    return Shared<Table>().paths;
}

PathTable& WindowName::Map() {
    struct Table {
        PathTable paths{WINDOW_TEMPLATES(TEMPLATE_PATH_ROW)};
    };
    return Shared<Table>().paths;
}

PathTable& GAME_COMPONENT::Map() {
    struct Table {
        PathTable paths{GAME_TEMPLATES(TEMPLATE_PATH_ROW)};
    };
    return Shared<Table>().paths;
}

PathTable& ENGINE_V1_COMPONENT::Map() {
    struct Table {
        PathTable paths{ENGINE_V1_TEMPLATES(TEMPLATE_PATH_ROW)};
    };
    return Shared<Table>().paths;
}

PathTable& ENGINE_V2_COMPONENT::Map() {
    struct Table {
        PathTable paths{ENGINE_V2_TEMPLATES(TEMPLATE_PATH_ROW)};
    };
    return Shared<Table>().paths;
}

}  // namespace quillora::ui
