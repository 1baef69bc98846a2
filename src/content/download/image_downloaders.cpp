#include "content/download/image_downloaders.h"

#include "platform/scene/component_type.h"

namespace quillora::content {
namespace {

constexpr int IMAGE_RETRIES = 5;

}  // namespace

REGISTER_COMPONENT(RawImageDownloader, RawImage);
REGISTER_COMPONENT(MaskImageDownloader, Component);

void RawImageDownloader::OnCreate() {
    SetEnabled(false);
}

void RawImageDownloader::LoadImage(const std::string& url, Callback cb) {
    Download(url, {{"retry", IMAGE_RETRIES}}, std::move(cb));
}

void RawImageDownloader::LoadImage(const std::optional<RemoteImage>& resource, Callback cb) {
    if (resource) {
        Download(resource->url,
                 {{"s3_encryption_key", resource->encryptionKey},
                  {"encryption_key", resource->encryptionKey},
                  {"retry", IMAGE_RETRIES}},
                 std::move(cb));
    }
}

void RawImageDownloader::Download(const std::string& url, DownloadParams param, Callback cb) {
    if (url.empty()) {
        return;
    }
    if (url == m_Url) {
        SetEnabled(true);
        if (cb) {
            cb();
        }
        return;
    }
    const Handle<DownloadManager> manager = DownloadManager::Instance();
    if (!manager) {
        return;
    }
    // The element may be gone when the picture arrives.
    manager->DownloadTexture(url, std::move(param), Guard([this, url, cb](const TexturePtr& picture) {
                                 SetEnabled(true);
                                 m_Url = url;
                                 texture = picture;
                                 if (cb) {
                                     cb();
                                 }
                             }));
}

void MaskImageDownloader::Describe(ComponentType<MaskImageDownloader>& type) {
    type.Field("Image", &MaskImageDownloader::image);
}

void MaskImageDownloader::OnCreate() {
    Mask = Owner().GetComponent<Image>();
    SetMaskAlpha(0.0f);
}

void MaskImageDownloader::SetMaskAlpha(float alpha) const {
    if (Mask) {
        Mask->color.a = alpha;
    }
}

void MaskImageDownloader::LoadImage(const std::string& url, RawImageDownloader::Callback cb) {
    if (url.empty() || !image) {
        return;
    }
    if (url == m_Url) {
        SetMaskAlpha(1.0f);
        if (cb) {
            cb();
        }
        return;
    }
    image->LoadImage(url, Guard([this, url, cb] {
                         m_Url = url;
                         SetMaskAlpha(1.0f);
                         if (cb) {
                             cb();
                         }
                     }));
}

void MaskImageDownloader::LoadImage(const std::optional<RemoteImage>& resource, RawImageDownloader::Callback cb) {
    if (!resource || resource->url.empty() || !image) {
        return;
    }
    if (resource->url == m_Url) {
        SetMaskAlpha(1.0f);
        if (cb) {
            cb();
        }
        return;
    }
    image->LoadImage(resource, Guard([this, url = resource->url, cb] {
                         m_Url = url;
                         SetMaskAlpha(1.0f);
                         if (cb) {
                             cb();
                         }
                     }));
}

}  // namespace quillora::content
