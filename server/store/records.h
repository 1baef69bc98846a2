#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/drama/drama.h"

namespace quillora::server {

/// A player. Times are seconds since 1970; 0 is "never" or "not running".
struct Account {
    int64_t id = 0;
    std::string identifier;
    std::string email;
    std::optional<std::string> nickname;
    int languageId = 0;
    bool initialized = false;
    Money money;
    int currentEpisodeId = 0;
    int64_t ticketDueAt = 0;
    int64_t videoBonusDueAt = 0;
    int64_t lastLoginBonusDay = -1;
    int slotSpins = 0;
    int64_t slotResetsAt = 0;
    /// The points that a video would add to the last spin.
    int slotAdPoints = 0;
};

/// Where a player stands in one episode and slot.
struct Save {
    int episodeId = 0;
    int slot = 0;
    int chapter = 0;
    int command = 0;
    int point = 0;
    int serial = 0;
    int64_t playedAt = 0;
    std::string variables;
    std::string variablesAtChapterStart;
};

}  // namespace quillora::server
