#pragma once

#include <string>
#include <vector>

#include "ui/elements/ksui_modal.h"

namespace quillora::gameui {

/// A list of other dramas to try, in rows of text or of pictures that open an address. The menus open it with no rows
/// at all.
class ModalDramaRecommend : public ui::KSUIModal {
public:
    static constexpr const char* ROW_CONT = "RowsCont";
    static constexpr const char* ROW_SINGLE = "RowSingle";
    static constexpr const char* ROW_TEXT = "RowText";
    static constexpr const char* ROW_MULTI = "RowMulti";
    static constexpr const char* ROW_ICONS = "RowIcons";
    static constexpr const char* ITEM = "Item";
    static constexpr const char* BTN_BLOCK = "block";
    static constexpr const char* EMPTY = "Empty";

    enum class RowType { TEXT = 0, SINGLE = 1, MULTI = 2, ICONS = 3 };
    struct Item {
        std::string text;
        std::string texturePath;
        std::string url;
    };
    struct Row {
        RowType rowType = RowType::TEXT;
        std::vector<Item> items;
    };

    static void Describe(ComponentType<ModalDramaRecommend>& type);

    static Handle<ModalDramaRecommend> Show();

    void Init() override;
    void Remap() override;
    void Load(const std::vector<Row>& rows);
    void OnItemClick(const Item& item);
    void Clear();

    Handle<Object> RowsContent;
    Handle<Object> RowText;
    Handle<Object> RowSingle;
    Handle<Object> RowMulti;
    Handle<Object> RowIcons;
};

}  // namespace quillora::gameui
