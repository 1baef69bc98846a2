/*
 * Delivers resources as bytes from a URL prefix or a ZIP archive, unwrapping Truv packs on the
 * way. A load in EditorResProvider joins prefix and name, then goes over HTTP or to the file
 * system depending on how the result starts. It also records the pack header under the name, and
 * GetMeta answers from that record alone, so a resource must be loaded before its metadata can be
 * had. The prefix is shared, while the headers belong to one provider.
 */
#include "devtools/editor/editor_res_provider.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/net/http.h"

namespace quillora::devtools {

namespace {

// A type of its own gives the prefix its own shared instance, apart from other strings.
struct UrlPrefix {
    std::string prefix;
};

/// The data of a Truv pack, or the bytes as they are; `header` is the pack's, or empty for other bytes.
std::optional<Bytes> Unwrapped(Bytes bytes, std::optional<content::AssetPack::Header>* header) {
    content::AssetPack pack;
    // Open decides whether the bytes are a pack. Once it succeeds, a pack whose data cannot be
    // read gives no result, not the raw bytes.
    if (pack.Open(ByteView(bytes))) {
        std::optional<content::AssetPack::Header> read = pack.ReadHeader();
        std::optional<Bytes> data = pack.ReadData();
        pack.Close();
        if (header) {
            *header = std::move(read);
        }
        return data;
    }
    // An empty header, as opposed to none, tells GetMeta that the load worked although there was
    // no pack.
    if (header) {
        *header = content::AssetPack::Header{};
    }
    return bytes;
}

}  // namespace

std::string EditorResProvider::GetURLPrefix() {
    return Shared<UrlPrefix>().prefix;
}

void EditorResProvider::SetURLPrefix(std::string prefix) {
    Shared<UrlPrefix>().prefix = std::move(prefix);
}

bool EditorResProvider::FixAssetExtension(std::string& path) {
    const Path file(path);
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension.empty() || extension == TRUV_EXTENSION) {
        return false;
    }
    // The comparison used a lower-cased copy, but the cut is made in the caller's string:
    // "bg/hall.PNG" becomes "bg/hall.truv", and "hall.TRUV" never gets here.
    path.resize(path.size() - extension.size());
    path += TRUV_EXTENSION;
    return true;
}

std::optional<Bytes> EditorResProvider::LoadAssetFromURL(const std::string& url,
                                                         std::optional<content::AssetPack::Header>* header) {
    std::string full = GetURLPrefix() + url;
    std::optional<Bytes> bytes;
    if (full.starts_with("http")) {
        HttpResponse response = BlockingGet(full);
        // Any request error leads to the second try, not just a missing file. The call changes the
        // address in place; when it returns false, the first error stands.
        if (!response.error.empty() && FixAssetExtension(full)) {
            response = BlockingGet(full);
        }
        if (!response.error.empty()) {
            Log::Warning("LoadAssetFromURL error: {}", response.error);
        } else {
            bytes = std::move(response.body);
        }
    } else {
        Path file = std::filesystem::absolute(full);
        if (!std::filesystem::is_regular_file(file)) {
            std::string fixed = file.string();
            // With no other extension to try, the path is emptied and the check below skips the
            // read.
            file = FixAssetExtension(fixed) ? Path(fixed) : Path();
        }
        if (!file.empty() && std::filesystem::is_regular_file(file)) {
            bytes = ReadFile(file);
        }
    }
    if (!bytes) {
        if (header) {
            *header = std::nullopt;
        }
        return std::nullopt;
    }
    return Unwrapped(std::move(*bytes), header);
}

std::optional<Bytes> EditorResProvider::LoadDataImplementation(const std::string& name) {
    std::optional<content::AssetPack::Header> header;
    std::optional<Bytes> data = LoadAssetFromURL(name, &header);
    // Stored after a failed load too, so a failed reload replaces an older header and GetMeta then
    // has no answer.
    m_headers[name] = std::move(header);
    return data;
}

std::optional<std::string> EditorResProvider::GetResourcePath(const std::string& resourceName) {
    return GetURLPrefix() + resourceName;
}

std::optional<std::string> EditorResProvider::ResolveURLImplementation(const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    std::string url = GetURLPrefix() + name;
    // An HTTP address is returned without asking the server, while a local file must exist under
    // its own or its Truv name.
    if (url.starts_with("http")) {
        return url;
    }
    url = std::filesystem::absolute(url).string();
    if (std::filesystem::is_regular_file(url)) {
        return url;
    }
    if (FixAssetExtension(url) && std::filesystem::is_regular_file(url)) {
        return url;
    }
    return std::nullopt;
}

std::optional<content::ResourceMeta> EditorResProvider::GetMeta(const std::string& name) {
    const auto found = m_headers.find(name);
    if (found == m_headers.end() || !found->second) {
        return std::nullopt;
    }
    return content::ResourceMeta(found->second->meta());
}

ZipResProvider::ZipResProvider(const Path& path) {
    try {
        // The error is logged and goes no further: m_zip stays null, IsValid reports it, and loads
        // return nothing.
        m_zip = std::make_unique<ZipReader>(ZipReader::FromFile(path));
    } catch (const Error& error) {
        Log::Warning("The pack {} cannot be opened: {}", path.string(), error.what());
    }
}

ZipResProvider::ZipResProvider(Bytes data) {
    try {
        m_zip = std::make_unique<ZipReader>(ZipReader::FromBytes(std::move(data)));
    } catch (const Error& error) {
        Log::Warning("The pack cannot be opened: {}", error.what());
    }
}

std::optional<Bytes> ZipResProvider::LoadDataImplementation(const std::string& name) {
    if (name.empty() || !m_zip) {
        return std::nullopt;
    }
    const std::optional<size_t> index = m_zip->Find(name);
    if (!index) {
        return std::nullopt;
    }
    // Pack entries are unwrapped here too, but their headers are dropped, since this provider
    // keeps no metadata.
    return Unwrapped(m_zip->Read(*index), nullptr);
}

}  // namespace quillora::devtools
