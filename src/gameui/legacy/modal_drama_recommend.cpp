/*
 * Fills a dialog with rows copied from hidden patterns in its own template. Remap finds the
 * container and the four patterns, so it has to run before Load, which clones one pattern per row
 * and one tile per item. Pictures arrive later through DownloadManager, and a tapped picture tile
 * opens its address. Clear empties the container.
 */
#include "gameui/legacy/modal_drama_recommend.h"

#include "content/download/download_manager.h"
#include "foundation/extensions/objects.h"
#include "gameui/game_ui_manager.h"
#include "platform/device/link_opener.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/templates/template_paths.h"

namespace quillora::gameui {
namespace {

// Switches the pattern off so that only its copies are seen. A missing pattern gives an empty
// handle, and Load then skips the rows that need it.
Handle<Object> TakeTemplate(Object& root, const char* name) {
    Handle<Object> found = Child(root, name);
    if (found) {
        found->SetActive(false);
    }
    return found;
}

}  // namespace

void ModalDramaRecommend::Describe(ComponentType<ModalDramaRecommend>& type) {
    type.Field("RowsContent", &ModalDramaRecommend::RowsContent);
}
REGISTER_COMPONENT(ModalDramaRecommend, ui::KSUIModal);

Handle<ModalDramaRecommend> ModalDramaRecommend::Show() {
    return ShowInStory<ModalDramaRecommend>(ui::ModalName::MODAL_DRAMA_RECOMMEND());
}

void ModalDramaRecommend::Init() {
    KSUIModal::Init();
    Remap();
}

void ModalDramaRecommend::Remap() {
    RowsContent = Child(Owner(), ROW_CONT);
    if (RowsContent) {
        RowsContent->SetActive(true);
    }
    RowSingle = TakeTemplate(Owner(), ROW_SINGLE);
    RowText = TakeTemplate(Owner(), ROW_TEXT);
    RowMulti = TakeTemplate(Owner(), ROW_MULTI);
    RowIcons = TakeTemplate(Owner(), ROW_ICONS);
    if (const Handle<Button> block = Child<Button>(Owner(), BTN_BLOCK)) {
        block->onClick.Connect(*this, [this] {
            // A second tap while the dialog is closing must not hide it again.
            if (!IsClosing()) {
                Hide();
            }
        });
    }
}

// Rows are added after those already there; call Clear first to replace them. With no rows the
// loop does nothing and the empty note stays.
void ModalDramaRecommend::Load(const std::vector<Row>& rows) {
    if (!RowsContent) {
        return;
    }
    for (const Row& row : rows) {
        // RowIcons is the fallback, so a value outside the enum is also laid out as icons.
        const Handle<Object> pattern = row.rowType == RowType::TEXT     ? RowText
                                       : row.rowType == RowType::SINGLE ? RowSingle
                                       : row.rowType == RowType::MULTI  ? RowMulti
                                                                        : RowIcons;
        if (!pattern) {
            continue;
        }
        Object& copy = pattern->Clone(RowsContent);
        const Handle<Object> itemTemplate = Child(copy, ITEM);
        if (!itemTemplate) {
            continue;
        }
        for (const Item& item : row.items) {
            // Copies go beside the template, inside whatever layout holds it. Three items make
            // four children until the template is destroyed below.
            Object& made = itemTemplate->Clone(itemTemplate->Parent());
            if (row.rowType == RowType::TEXT) {
                if (const Handle<Text> text = made.GetComponentInChildren<Text>(Search::IncludeInactive)) {
                    text->SetText(item.text);
                }
                // Text items take neither a tap handler nor a picture.
                continue;
            }
            if (const Handle<Button> button = made.GetComponent<Button>()) {
                // The item is captured by value, since the caller's rows may be gone by the time
                // of the tap.
                button->onClick.Connect(*this, [this, item] { OnItemClick(item); });
            }
            if (const Handle<content::DownloadManager> downloads = content::DownloadManager::Instance()) {
                // The download may end after the tile has been destroyed, so the callback holds a
                // handle and checks it before touching the image.
                const Handle<Object> shown(made);
                downloads->DownloadTexture(item.texturePath, {{"retry", 5}}, [shown](const TexturePtr& texture) {
                    const Handle<Image> image = shown ? shown->GetComponent<Image>() : nullptr;
                    if (image && texture) {
                        // The whole picture, pivoted at its lower-left corner, in its own colours: the tint is
                        // only for the empty tile that waits for it.
                        image->overrideSprite = Sprite::Create(texture, Vec2(0.0f));
                        image->color = Color::White();
                    }
                });
            }
        }
        // Removed only after the last copy is made; left in place, it would show as an extra tile.
        Destroy(itemTemplate);
        copy.SetActive(true);
        // The note that there is nothing to show goes with the first row.
        if (const Handle<Object> empty = Child(Owner(), EMPTY)) {
            empty->SetActive(false);
        }
    }
}

void ModalDramaRecommend::OnItemClick(const Item& item) {
    Shared<LinkOpener>().Open(item.url);
}

// Removes everything under the container, whether or not Load put it there.
void ModalDramaRecommend::Clear() {
    if (RowsContent) {
        DestroyChildren(*RowsContent);
    }
}

}  // namespace quillora::gameui
