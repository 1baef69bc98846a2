#pragma once

#include <string>
#include <vector>

#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class InputField;
class Text;
}  // namespace quillora::inline platform

namespace quillora::lobby {

/// The search field over the search screen. It searches once the text has stayed the same for a tenth of a second,
/// one request at a time; text that settles while a search is out is searched as soon as that one has answered.
class SearchPageHeader : public ui::KSUIHeader {
public:
    static constexpr float MARGIN = 0.1f;

    static void Describe(ComponentType<SearchPageHeader>& type);

    void OnBack();
    bool IsRequesting() const { return m_isRequesting; }

    /// Where the typed text is read.
    Handle<InputField> InputText;
    Handle<Object> DramaHistoryContent;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    std::string Text() const;
    void Search(const std::string& text);

    std::string PreviousText;
    float requestMargin = MARGIN;
    bool Dirty = false;
    bool m_isRequesting = false;
};

/// The results of the last search: a row for each drama, or a line that says there is none.
class SearchScreen : public ui::KSUIWindow {
public:
    static void Describe(ComponentType<SearchScreen>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override { LoadResult(); }
    void ClearAndLoadResult();
    void ClearObjects();
    void LoadResult();
    const std::vector<Handle<Object>>& Objects() const { return m_loadObjList; }

    Handle<Object> m_Content;

private:
    std::vector<Handle<Object>> m_loadObjList;
};

/// A drama found by a search: its title and line of text.
class SearchProductItem : public ui::KSUIComponent {
public:
    static void Describe(ComponentType<SearchProductItem>& type);

    void ExecuteAfterOneFrame() override;

    Handle<Text> m_Title;
    Handle<Text> m_Text;
};

}  // namespace quillora::lobby
