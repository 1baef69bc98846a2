#pragma once

#include <cstdint>

#include "driver/app_driver.h"
#include "episode/game_manager.h"

namespace quillora::test {

/// Starts an episode of the served drama from the play manager, as the season picker does; keeps the name that the
/// story offers when it asks, and runs until the first line waits for a tap. Throws when the story never gets there.
Handle<episode::GameManager> PlayEpisode(const AppDriver& app, std::int32_t episodeId);
/// The same by real clicks: once the season picker shows, picks its first episode.
Handle<episode::GameManager> PlayTheFirstPickedEpisode(const AppDriver& app);

}  // namespace quillora::test
