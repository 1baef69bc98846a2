#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/bytes.h"

namespace quillora::content {

/// A source of drama content by resource name. One source is current, and everything that the story loads comes
/// through the static operations. This base class has nothing to give.
class ResourcesProvider {
public:
    virtual ~ResourcesProvider() = default;

    /// The current source, or null.
    static std::shared_ptr<ResourcesProvider> Provider();
    static void SetProvider(std::shared_ptr<ResourcesProvider> provider);

    /// These give nothing without a source and for an empty name.
    static std::optional<Bytes> LoadData(const std::string& name);
    static std::optional<std::string> ResolveURL(const std::string& name);
    /// UTF-8, or big-endian UTF-16 after its byte-order mark. A little-endian mark is not honoured.
    static std::optional<std::string> LoadText(const std::string& name);

    virtual std::optional<Bytes> LoadDataImplementation(const std::string& /*name*/) { return std::nullopt; }
    /// The file that holds the resource.
    virtual std::optional<std::string> GetResourcePath(const std::string& /*resourceName*/) { return std::nullopt; }
    virtual std::optional<std::string> ResolveURLImplementation(const std::string& /*name*/) { return std::nullopt; }
};

}  // namespace quillora::content
