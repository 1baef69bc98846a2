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
/// Starts the app for a new player and takes the language that the first dialog offers, by real clicks.
void StartAndTakeTheOfferedLanguage(AppDriver& app);
/// A new player's start by real clicks: takes the language offered first, plays the first episode that the season
/// picker shows, keeps the name, and runs until the story shows. What it leaves in the data folder is what a later
/// start finds: an account, a language, a save and the assets.
Handle<episode::GameManager> StartAsANewPlayer(AppDriver& app);
/// By real clicks in a story that waits for a tap: the in-game menu's restart, confirmed, and then the same steps until
/// the new play's first line waits.
Handle<episode::GameManager> RestartFromTheMenu(const AppDriver& app);

}  // namespace quillora::test
