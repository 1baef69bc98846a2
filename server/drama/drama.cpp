#include "server/drama/drama.h"

#include <algorithm>

namespace quillora::server {

const std::string& LocalText::In(const std::string& iso) const {
    const auto found = byIso.find(iso);
    return found == byIso.end() ? fallback : found->second;
}

Money Goods::AsMoney(int extra) const {
    return isRubies ? Money{.rubies = amount + extra} : Money{.tickets = amount + extra};
}

const Language* Drama::FindLanguage(int languageId) const {
    const auto found = std::ranges::find(languages, languageId, &Language::id);
    return found == languages.end() ? nullptr : &*found;
}

const Episode* Drama::FindEpisode(int episodeId) const {
    const auto found = std::ranges::find(episodes, episodeId, &Episode::id);
    return found == episodes.end() ? nullptr : &*found;
}

const PaidChoice* Drama::FindPaidChoice(int episodeId, std::string_view key) const {
    const auto found = std::ranges::find_if(
        paidChoices, [&](const PaidChoice& choice) { return choice.episodeId == episodeId && choice.key == key; });
    return found == paidChoices.end() ? nullptr : &*found;
}

}  // namespace quillora::server
