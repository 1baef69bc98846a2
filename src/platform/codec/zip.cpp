/*
 * Reads ZIP archives into memory and writes new ones through libzip. A reader opens a file or a
 * block of bytes, lists the entry names once, and then finds and unpacks entries by index. Writing
 * queues the entries on an open archive, and libzip takes in their contents only when that archive
 * is closed.
 */
#include "platform/codec/zip.h"

#include <array>

#include <zip.h>

#include "platform/codec/deflate.h"
#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

// The text belongs to the error object, so it is copied before the object is cleaned up.
std::string TakeMessage(zip_error_t& error) {
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return message;
}

zip_t* OpenFile(const std::filesystem::path& path, int flags) {
    int code = 0;
    if (zip_t* archive = zip_open(path.c_str(), flags, &code)) {
        return archive;
    }
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    throw Error("cannot open the archive {}: {}", path.string(), TakeMessage(error));
}

bool AddEntry(zip_t* archive, const ZipEntry& entry) {
    if (entry.name.ends_with('/')) {
        return zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
    }
    // The bytes are not copied here, so the entry must stay alive and unchanged until zip_close
    // has read them.
    zip_source_t* source = entry.source.empty() ? zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0)
                                                : zip_source_file(archive, entry.source.c_str(), 0, 0);
    // Success hands the source to the archive; after a failure it is still ours to free. A name
    // added twice fails, since overwriting is not asked for.
    if (source && zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) >= 0) {
        return true;
    }
    zip_source_free(source);
    return false;
}

}  // namespace

// An archive opened from bytes reads them from m_data, which is declared first and so outlives
// m_archive on destruction.
ZipReader::ZipReader(zip_t* archive, Bytes data) : m_data(std::move(data)), m_archive(archive, zip_discard) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
        // A missing name is kept as an empty one, so that positions in m_names stay equal to the
        // archive's indexes.
        m_names.emplace_back(name ? name : "");
    }
}

ZipReader ZipReader::FromFile(const std::filesystem::path& path) {
    return {OpenFile(path, ZIP_RDONLY), {}};
}

ZipReader ZipReader::FromBytes(Bytes data) {
    zip_error_t error;
    zip_error_init(&error);
    // The source only points at the bytes. Moving the vector into the reader keeps its storage in
    // place, so the pointer stays good.
    zip_source_t* source = zip_source_buffer_create(data.data(), data.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    const std::string message = TakeMessage(error);
    if (!archive) {
        zip_source_free(source);
        throw Error("cannot open the archive: {}", message);
    }
    return {archive, std::move(data)};
}

std::optional<size_t> ZipReader::Find(std::string_view name) const {
    for (size_t index = 0; index < m_names.size(); ++index) {
        if (EqualsIgnoreCase(m_names[index], name)) {
            return index;
        }
    }
    return std::nullopt;
}

Bytes ZipReader::Read(size_t index) const {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(m_archive.get(), index, 0),
                                                                  zip_fclose);
    zip_stat_t declared;
    constexpr zip_uint64_t SIZES = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
    if (!file || zip_stat_index(m_archive.get(), index, 0, &declared) != 0 || (declared.valid & SIZES) != SIZES) {
        throw Error("cannot open entry {} of the archive: {}", index, zip_strerror(m_archive.get()));
    }
    try {
        CheckDeclaredSize(declared.size, declared.comp_size);
    } catch (const Error& failure) {
        throw Error("the archive entry {} is damaged: {}", m_names[index], failure.what());
    }

    // The buffer grows with what really comes out, never by the declared size.
    Bytes data;
    Bytes piece(64 * 1024);
    zip_int64_t count = 0;
    // At exactly the declared size one more read is made, which must find the end and lets libzip
    // compare the checksum. For 100000 declared bytes the reads give 65536, 34464 and 0. An entry
    // that goes on longer is dropped after at most one piece too many.
    while (data.size() <= declared.size && (count = zip_fread(file.get(), piece.data(), piece.size())) > 0) {
        data.insert(data.end(), piece.begin(), piece.begin() + count);
    }
    if (count < 0 || data.size() != declared.size) {
        throw Error("the archive entry {} is damaged", m_names[index]);
    }
    return data;
}

void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    if (entries.empty()) {
        // libzip writes no file at all for an archive without entries.
        constexpr std::array<uint8_t, 22> EMPTY_ARCHIVE{'P', 'K', 5, 6};
        WriteFile(path, EMPTY_ARCHIVE);
        return;
    }
    // An Error on the way discards the archive, which leaves a file already at the path as it was.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(OpenFile(path, ZIP_CREATE | ZIP_TRUNCATE), zip_discard);
    for (const ZipEntry& entry : entries) {
        if (!AddEntry(archive.get(), entry)) {
            throw Error("cannot add {} to {}: {}", entry.name, path.string(), zip_strerror(archive.get()));
        }
    }
    if (zip_close(archive.get()) != 0) {
        throw Error("cannot write {}: {}", path.string(), zip_strerror(archive.get()));
    }
    static_cast<void>(archive.release());  // Closing has freed it.
}

}  // namespace quillora::inline platform
