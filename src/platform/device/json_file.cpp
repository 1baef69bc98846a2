/*
 * Parses a file as JSON, accepts only an object, and puts the file's name before any parsing
 * error.
 */
#include "platform/device/json_file.h"

#include "platform/core/error.h"

namespace quillora::inline platform {

Json ReadJsonObject(const Path& file) {
    const std::string text = ReadTextFile(file);
    try {
        return Json::Map(Json::Parse(text).AsMap());
    } catch (const Error& error) {
        throw Error("{}: {}", file.string(), error.what());
    }
}

}  // namespace quillora::inline platform
