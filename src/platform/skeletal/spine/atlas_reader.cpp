/*
 * Reads a text atlas into pages and the regions packed on them. ReadEntries first groups the lines
 * into named entries with their values, and ReadAtlas then turns each entry into a page or into a
 * region of the page last seen. The order of the lines therefore carries meaning: the first name,
 * and the first after a blank line, is a page.
 */
#include <set>

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/skeletal/reading.h"
#include "platform/skeletal/spine/skeleton_data.h"

namespace quillora::inline platform::skeletal::spine {
namespace {

/// A name line with the "key: value" lines under it.
struct Entry {
    std::string name;
    bool isPage = false;
    std::map<std::string, std::string> values;

    Vec2 Pair(const std::string& key, Vec2 fallback = Vec2(0.0f)) const {
        if (!values.contains(key)) {
            return fallback;
        }
        const std::vector<std::string> numbers = Split(values.at(key), ',');
        const std::optional<int> x = ParseInt(numbers.front());
        const std::optional<int> y = ParseInt(numbers.back());
        // A lone "12" is both front and back and would pass as 12, 12, so the count is checked
        // too.
        if (numbers.size() != 2 || !x || !y) {
            throw Error("the \"{}\" of \"{}\" in the atlas is not two numbers", key, name);
        }
        return {*x, *y};
    }

    int Degrees() const {
        const std::string turn = values.contains("rotate") ? values.at("rotate") : "false";
        // "true" means 90 and a number stands for itself; "false" does not parse and so gives 0.
        return turn == "true" ? 90 : ParseInt(turn).value_or(0);
    }
};

std::vector<Entry> ReadEntries(std::string_view text) {
    // A picture's name may hold a colon too.
    const std::set<std::string> keys{"size",  "format", "filter", "repeat", "rotate", "xy",
                                     "split", "pad",    "orig",   "offset", "index"};
    std::vector<Entry> entries;
    bool pageIsNext = true;
    for (const std::string& rawLine : Split(text, '\n')) {
        const std::string_view line = Trim(rawLine);
        const size_t colon = line.find(':');
        const std::string key(Trim(line.substr(0, colon)));
        if (line.empty()) {
            pageIsNext = true;
        } else if (!pageIsNext && colon != std::string_view::npos && keys.contains(key)) {
            // An entry exists by now, because `pageIsNext` starts true and is cleared only by
            // adding one. A repeated key overwrites the earlier value.
            entries.back().values[key] = Trim(line.substr(colon + 1));
        } else {
            // `exchange` marks this entry as a page if one was due, and makes the names after it
            // regions until the next blank line.
            entries.push_back({std::string(line), std::exchange(pageIsNext, false), {}});
        }
    }
    return entries;
}

}  // namespace

Atlas ReadAtlas(std::string_view text, std::string_view fileName) {
    Atlas atlas;
    try {
        for (const Entry& entry : ReadEntries(text)) {
            if (entry.isPage) {
                atlas.pages.push_back({entry.name, entry.Pair("size")});
                continue;
            }
            AtlasRegion region;
            region.page = static_cast<int>(atlas.pages.size()) - 1;
            region.corner = entry.Pair("xy");
            region.keptSize = entry.Pair("size");
            // An untrimmed picture may leave out "orig" and "offset"; the whole size is then the
            // kept size and the kept offset is zero.
            region.wholeSize = entry.Pair("orig", region.keptSize);
            region.degrees = entry.Degrees();
            const Vec2 fromBottomLeft = entry.Pair("offset");
            // Turns the bottom margin into a top margin: a whole height of 100, an offset of 10
            // and a kept height of 60 give 30.
            region.keptOffset = {fromBottomLeft.x, region.wholeSize.y - fromBottomLeft.y - region.keptSize.y};
            // `emplace` keeps the first region when a name occurs twice.
            atlas.regions.emplace(entry.name, region);
        }
    } catch (const Error& error) {
        throw ErrorIn(fileName, nullptr, error);
    }
    return atlas;
}

}  // namespace quillora::inline platform::skeletal::spine
