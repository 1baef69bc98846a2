#pragma once

#include <string>
#include <vector>

#include "platform/core/files.h"

/// Packs files and folders into ZIP archives, with the 64-bit extensions only where an entry needs them. Failures
/// raise an Error.
namespace quillora::content::ZipUtil {

/// Each file as itself, and each folder with its content under the folder's own name; missing paths are skipped.
void zip(const std::vector<Path>& pathList, const Path& output);
/// The folder's content at the archive's root: with `excludeFilter` without the files whose extension (dot included)
/// is listed, else only those.
void zip(const Path& sourceDirectory, const Path& output, const std::vector<std::string>& extFilter,
         bool excludeFilter);
void zip(const Path& sourceDirectory, const Path& output);

}  // namespace quillora::content::ZipUtil
