#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::inline platform {

/// The tree of the mixer's groups, as a resource file describes it:
///
///     <Mixer>
///       <Group name="Master">
///         <Group name="BGM" volume="-3"/>
///       </Group>
///     </Mixer>
///
/// A group's sound passes through each group above it, so turning down one turns down all below. Volumes are in
/// decibels and default to 0.
struct MixerLayout {
    struct Group {
        std::string name;
        /// Before this group in the list; -1 for the root.
        int parent = -1;
        float volume = 0.0f;
    };

    /// Throws an Error that begins with `source` and the line.
    static MixerLayout Parse(std::string_view text, std::string_view source);
    static std::shared_ptr<MixerLayout> LoadResource(const std::string& path);

    /// The root first, and every group after its parent.
    std::vector<Group> groups;
};

}  // namespace quillora::inline platform
