/*
 * Passes requests for resources on to the one current source, and turns loaded bytes into UTF-8
 * text. SetProvider must come first, or the loads give nothing.
 */
#include "content/resources/resources_provider.h"

#include "platform/codec/charset.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"

namespace quillora::content {
namespace {

struct CurrentSource {
    std::shared_ptr<ResourcesProvider> provider;
};

}  // namespace

std::shared_ptr<ResourcesProvider> ResourcesProvider::Provider() {
    return Shared<CurrentSource>().provider;
}

void ResourcesProvider::SetProvider(std::shared_ptr<ResourcesProvider> provider) {
    Shared<CurrentSource>().provider = std::move(provider);
}

std::optional<Bytes> ResourcesProvider::LoadData(const std::string& name) {
    // This local copy keeps the source alive until its load returns, even if another one is set
    // meanwhile.
    const auto provider = Provider();
    return provider && !name.empty() ? provider->LoadDataImplementation(name) : std::nullopt;
}

std::optional<std::string> ResourcesProvider::ResolveURL(const std::string& name) {
    const auto provider = Provider();
    return provider && !name.empty() ? provider->ResolveURLImplementation(name) : std::nullopt;
}

std::optional<std::string> ResourcesProvider::LoadText(const std::string& name) {
    constexpr std::string_view UTF16_BE_MARK = "\xFE\xFF";
    const std::optional<Bytes> bytes = LoadData(name);
    // This tests for a failed load, not for a size of zero: an empty resource goes on to be
    // decoded.
    if (!bytes) {
        return std::nullopt;
    }
    // The mark is tested on the raw bytes and cut off before decoding: FE FF 00 41 leaves 00 41,
    // which is "A".
    if (AsText(*bytes).starts_with(UTF16_BE_MARK)) {
        return DecodeText(ByteView(*bytes).subspan(UTF16_BE_MARK.size()), Charset::UTF16_BE);
    }
    return ToValidUtf8(SkipByteOrderMark(AsText(*bytes)));
}

}  // namespace quillora::content
