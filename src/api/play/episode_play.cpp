/*
 * Looks the episode play up in the current runtime on each call.
 */
#include "api/play/episode_play.h"

#include "platform/core/runtime.h"

namespace quillora::api {

EpisodePlay* FindEpisodePlay() {
    return Runtime::Current().Find<EpisodePlay>();
}

}  // namespace quillora::api
