#include "foundation/formats/csv_file.h"

#include "platform/core/text.h"

namespace quillora::inline foundation {
namespace {

/// The item that `idx` stands for, or the end.
template <class T>
auto Locate(std::vector<T>& items, int idx) {
    const std::ptrdiff_t index = idx == -1 ? std::ssize(items) - 1 : idx;
    return index >= 0 && index < std::ssize(items) ? items.begin() + index : items.end();
}

template <class T>
void Remove(std::vector<T>& items, int idx) {
    if (const auto item = Locate(items, idx); item != items.end()) {
        items.erase(item);
    }
}

}  // namespace

void CSVFile::load(std::string_view cvsText) {
    const std::string text = ReplaceAll(SkipByteOrderMark(cvsText), "\r", "");
    Row row(1);
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        if (character == '"' && quoted && text[i + 1] == '"') {
            row.back() += text[++i];
        } else if (character == '"') {
            quoted = !quoted;
        } else if (character == ',' && !quoted) {
            row.emplace_back();
        } else if (character == '\n' && !quoted) {
            rows.push_back(std::exchange(row, Row(1)));
        } else {
            row.back() += character;
        }
    }
    if (!text.empty() && (quoted || !text.ends_with('\n'))) {
        rows.push_back(std::move(row));
    }
}

std::string CSVFile::ToString() const {
    std::string text;
    for (Row row : rows) {
        for (std::string& field : row) {
            field = ReplaceAll(field, "\"", "\"\"");
        }
        text += fmt::format("\"{}\"\n", Join(row, "\",\""));
    }
    return text;
}

void CSVFile::AddRow(int idx) {
    if (const auto row = Locate(rows, idx); row != rows.end()) {
        rows.insert(row + 1, Row(row->size()));
    }
}

void CSVFile::AddColumn(int idx) {
    for (Row& row : rows) {
        if (idx == -1) {
            row.emplace_back();
        } else if (const auto field = Locate(row, idx); field != row.end()) {
            row.emplace(field + 1);
        }
    }
}

void CSVFile::DeleteRow(int idx) {
    Remove(rows, idx);
}

void CSVFile::RemoveColumn(int idx) {
    for (Row& row : rows) {
        Remove(row, idx);
    }
}

}  // namespace quillora::inline foundation
