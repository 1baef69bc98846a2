#include "foundation/extensions/widgets.h"

#include "foundation/extensions/objects.h"

namespace quillora::inline foundation::inline QuilloraMethodExtensions {

Handle<Image> GetBackground(Toggle& toggle) {
    return Child<Image>(toggle.Owner(), "Background");
}

Handle<Image> GetCheckMark(Toggle& toggle) {
    return Child<Image>(toggle.Owner(), "Checkmark");
}

}  // namespace quillora::inline foundation::inline QuilloraMethodExtensions
