#include "platform/media/mixer/audio_device.h"

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/core/stop_signals.h"
#include "platform/media/mixer/audio_mixer.h"

namespace quillora::inline platform {
namespace {

// About 21 ms: short enough for a tap's sound to feel immediate, long enough not to starve on a busy machine.
constexpr int DEVICE_BLOCK_FRAMES = 1024;

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(Render render) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No sound device ({}); sound plays silently", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice(std::move(render)));
    SDL_AudioSpec wanted{};
    wanted.freq = AudioMixer::SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = DEVICE_BLOCK_FRAMES;
    wanted.callback = &Callback;
    wanted.userdata = device.get();
    // Without changes allowed, SDL converts to whatever the hardware takes.
    device->m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device->m_device == 0) {
        // The closed device keeps the sound system up until the app ends: shutting it down now would wait for its
        // watcher of plugged-in devices, a tenth of a second before the first frame.
        Log::Info("No sound device ({}); sound plays silently", SDL_GetError());
        return device;
    }
    SDL_PauseAudioDevice(device->m_device, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    // After a stop signal the process ends next and has little time for it, while the sound system's threads take
    // their time to wind down on a busy machine, most of a second at worst. Paused, the device calls nothing of ours
    // again, and the rest goes with the process.
    if (StopSignalled()) {
        if (m_device != 0) {
            SDL_PauseAudioDevice(m_device, 1);
        }
        return;
    }
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    const std::span out(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
    static_cast<AudioDevice*>(self)->m_render(out);
}

}  // namespace quillora::inline platform
