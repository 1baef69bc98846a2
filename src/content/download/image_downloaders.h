#pragma once

#include <functional>
#include <optional>
#include <string>

#include "content/download/download_manager.h"
#include "platform/widgets/image.h"

namespace quillora::content {

/// A picture of the drama: where it is, and the object store's key for it.
struct RemoteImage {
    std::string url;
    std::string encryptionKey;
};

/// A raw image that shows a downloaded picture. It stays disabled until its first picture arrives.
class RawImageDownloader : public RawImage {
public:
    using Callback = std::function<void()>;

    /// Shows the picture, or no texture when it cannot be decoded, then calls `cb`. A download that fails for good
    /// changes nothing and calls nothing. An empty URL does nothing; the URL already shown only calls `cb`.
    void LoadImage(const std::string& url, Callback cb = nullptr);
    /// The same for a picture of the drama, fetched with its key.
    void LoadImage(const std::optional<RemoteImage>& resource, Callback cb = nullptr);

    const std::string& Url() const { return m_Url; }

protected:
    void OnCreate() override;

private:
    void Download(const std::string& url, DownloadParams param, Callback cb);

    std::string m_Url;
};

/// A masked picture: its own image is the mask, invisible until the downloaded picture of `Image` below it is there.
class MaskImageDownloader : public Component {
public:
    static void Describe(ComponentType<MaskImageDownloader>& type);

    void LoadImage(const std::string& url, RawImageDownloader::Callback cb = nullptr);
    void LoadImage(const std::optional<RemoteImage>& resource, RawImageDownloader::Callback cb = nullptr);

    Handle<Image> Mask;
    Handle<RawImageDownloader> image;

protected:
    void OnCreate() override;

private:
    void SetMaskAlpha(float alpha) const;

    std::string m_Url;
};

}  // namespace quillora::content
