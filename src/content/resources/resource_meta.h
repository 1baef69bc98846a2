#pragma once

#include <memory>
#include <optional>
#include <string>

#include "content/resources/asset_pack.h"

namespace quillora::content {

/// The metadata that came with a resource.
class ResourceMeta {
public:
    class Provider {
    public:
        virtual ~Provider() = default;
        virtual std::optional<ResourceMeta> GetMeta(const std::string& name) = 0;
    };

    static void SetProvider(std::shared_ptr<Provider> provider);
    /// Nothing without a provider.
    static std::optional<ResourceMeta> GetMeta(const std::string& name);

    explicit ResourceMeta(std::optional<MetaTable> table) : meta(std::move(table)) {}

    std::optional<std::string> GetValue(const std::string& name) const;
    bool Has(const std::string& name) const { return GetValue(name).has_value(); }
    std::string GetString(const std::string& name, const std::string& defaultValue = {}) const;

    /// The default stands in for a missing value; one that does not parse raises an Error.
    int GetInt(const std::string& name, int defaultValue = 0) const;
    float GetFloat(const std::string& name, float defaultValue = 0.0f) const;
    bool GetBool(const std::string& name, bool defaultValue = false) const;

    std::optional<MetaTable> meta;

private:
    template <class T>
    T GetParsed(const std::string& name, T defaultValue, std::optional<T> (*parse)(std::string_view)) const;
};

}  // namespace quillora::content
