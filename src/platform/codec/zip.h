#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bytes.h"

struct zip;

namespace quillora::inline platform {

/// Reads the entries of a ZIP archive. Every failure raises an Error.
class ZipReader {
public:
    static ZipReader FromFile(const std::filesystem::path& path);
    static ZipReader FromBytes(Bytes data);

    /// In archive order, as UTF-8. A folder's name ends with a slash.
    const std::vector<std::string>& Names() const { return m_names; }
    /// The index of the first entry of that name, whatever its case.
    std::optional<size_t> Find(std::string_view name) const;
    /// An entry whose declared size its packed bytes could not honestly hold (CheckDeclaredSize) is refused before
    /// anything is read, and so is one whose size or checksum is not the declared one.
    Bytes Read(size_t index) const;

private:
    ZipReader(::zip* archive, Bytes data);

    Bytes m_data;
    std::unique_ptr<::zip, void (*)(::zip*)> m_archive;
    std::vector<std::string> m_names;
};

/// One entry to write: a folder when the name ends with a slash, else the file `source` or, without one, `data`.
struct ZipEntry {
    std::string name;
    Bytes data{};
    std::filesystem::path source{};
};

/// Replaces the file with a deflated archive, using the 64-bit extensions only where needed. Raises on failure.
void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);

}  // namespace quillora::inline platform
