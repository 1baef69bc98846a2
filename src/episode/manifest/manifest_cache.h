#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/master/master_records.h"
#include "episode/manifest/quillora_manifest.h"
#include "platform/core/files.h"
#include "platform/core/task.h"

namespace quillora::episode {

/// The drama manifest as the device keeps it: downloaded once per descriptor, encrypted at rest under the
/// descriptor's key, and read back for every play.
namespace ManifestCache {

/// The cached file of a drama's descriptor; nothing when the package or the hash would lead out of its folder.
std::optional<Path> FileOf(const data::DramaMasterData& drama, const data::ManifestData& descriptor);

/// Decrypts and parses the cached file on a thread of its own, so that a manifest of any size holds no frame; the
/// merged asset list is built there too. A file that cannot be read, decrypted or parsed, or that names an asset by a
/// hash that is no plain file name, is deleted, so that the next try fetches it again, and the error is raised. What
/// it answers is shared, so that work on other threads may go on reading it after the play has moved on; the file read
/// last is read again only once it has changed.
Task<std::shared_ptr<const QuilloraManifest>> Load(Path file, data::ManifestData descriptor);
/// The same, with the file downloaded first when it is not there (anything else in its place is removed). Raises an
/// Error when the download does not go through.
Task<std::shared_ptr<const QuilloraManifest>> Fetch(Path file, data::ManifestData descriptor);
/// Deletes the cached file of a manifest that a start failed on, so that the next try fetches it again.
void Forget(const Path& file);

}  // namespace ManifestCache

}  // namespace quillora::episode
