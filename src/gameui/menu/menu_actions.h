#pragma once

#include <string>

// What both story menus do with their buttons: start the episode over, leave for the minigame, and open the maker's
// pages. Each is one press of a button, and each may leave the story scene.
namespace quillora::gameui {

/// The number of episodes of the drama in play; 1 while none is loaded.
int EpisodesInPlay();
/// Where the loaded save's episode stands in the drama's list of episodes; -1 when it is not there.
int EpisodePositionInPlay();
/// Asks first; on OK forgets the episode's save on the server and here, and starts the episode again.
void RestartEpisode();
/// Ends the play, saving it, and then opens the minigame.
void OpenMinigames();
/// The maker's list of its other apps.
void OpenMoreStories();
/// A maker's page by its menu action: "Facebook", "Instagram", "Twitter" or "VKGroup". Another name does nothing.
void OpenSocialPage(const std::string& action);

}  // namespace quillora::gameui
