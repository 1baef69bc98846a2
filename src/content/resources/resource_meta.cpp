/*
 * Looks up resource metadata through one shared provider and turns its text values into typed
 * ones. The typed getters go through GetParsed, which itself rests on GetValue.
 */
#include "content/resources/resource_meta.h"

#include "platform/core/error.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"

namespace quillora::content {
namespace {

struct MetaSource {
    std::shared_ptr<ResourceMeta::Provider> provider;
};

}  // namespace

void ResourceMeta::SetProvider(std::shared_ptr<Provider> provider) {
    Shared<MetaSource>().provider = std::move(provider);
}

std::optional<ResourceMeta> ResourceMeta::GetMeta(const std::string& name) {
    // The copied pointer keeps the provider alive during the call, even if SetProvider replaces it
    // meanwhile.
    const auto provider = Shared<MetaSource>().provider;
    return provider ? provider->GetMeta(name) : std::nullopt;
}

// A missing table and a missing name both give nothing. An empty text that is present counts as a
// value, so GetString returns it and not the default.
std::optional<std::string> ResourceMeta::GetValue(const std::string& name) const {
    const std::string* value = meta ? FindValue(*meta, name) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

std::string ResourceMeta::GetString(const std::string& name, const std::string& defaultValue) const {
    return GetValue(name).value_or(defaultValue);
}

template <class T>
T ResourceMeta::GetParsed(const std::string& name, T defaultValue, std::optional<T> (*parse)(std::string_view)) const {
    const std::optional<std::string> text = GetValue(name);
    // The default skips the parser, so the result is empty only if a text was there and did not
    // parse. That is why the error below can use *text.
    const std::optional<T> value = text ? parse(*text) : defaultValue;
    if (!value) {
        throw Error("the metadata \"{}\" has the unreadable value \"{}\"", name, *text);
    }
    return *value;
}

int ResourceMeta::GetInt(const std::string& name, int defaultValue) const {
    return GetParsed(name, defaultValue, ParseInt);
}

float ResourceMeta::GetFloat(const std::string& name, float defaultValue) const {
    return GetParsed(name, defaultValue, ParseFloat);
}

bool ResourceMeta::GetBool(const std::string& name, bool defaultValue) const {
    return GetParsed(name, defaultValue, ParseBool);
}

}  // namespace quillora::content
