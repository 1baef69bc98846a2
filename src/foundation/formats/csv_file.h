#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/files.h"

namespace quillora::inline foundation {

/// An editable table of texts, read from and written as CSV. Rows may differ in length. An index of -1 stands for the
/// last row or field, and one that does not exist changes nothing.
class CSVFile {
public:
    using Row = std::vector<std::string>;

    static CSVFile Open(const Path& csvPath) { return CSVFile(ReadTextFile(csvPath)); }
    explicit CSVFile(std::string_view cvsText) { load(cvsText); }

    /// Appends the text's rows.
    void load(std::string_view cvsText);
    std::string ToString() const;

    /// These insert empty fields after `idx`.
    void AddRow(int idx);
    void AddColumn(int idx);
    void DeleteRow(int idx);
    void RemoveColumn(int idx);

    std::vector<Row> rows;
};

}  // namespace quillora::inline foundation
