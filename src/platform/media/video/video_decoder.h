#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/files.h"

namespace quillora::inline platform {

class SampleQueue;

/// Decodes a video on a thread of its own, a few pictures ahead of the one shown, and its sound into a queue for the
/// mixer. Pictures carry their time on a line that runs on across loops, so a looping video wraps without a pause.
/// Only the main thread calls it; the thread touches nothing but its queues.
class VideoDecoder {
public:
    struct Info {
        int width = 0;
        int height = 0;
    };
    struct Picture {
        double time = 0.0;
        /// RGBA, bottom row first.
        Bytes pixels;
    };
    /// What TakeDue hands over.
    struct Due {
        /// The latest picture whose time has come, if one has since the last call.
        std::optional<Picture> picture;
        /// The times at which the video ended, or wrapped, up to now.
        std::vector<double> ends;
    };

    /// `sound`, when given, receives the first sound track; a video without one finishes it at once.
    VideoDecoder(std::shared_ptr<const Bytes> data, std::string name, bool loop, std::shared_ptr<SampleQueue> sound);
    /// Reads the file on the decoding thread.
    VideoDecoder(Path file, std::string name, bool loop, std::shared_ptr<SampleQueue> sound);
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;
    /// Stops the thread, wherever it is, and waits for it.
    ~VideoDecoder();

    /// Known once the first picture is decoded.
    std::optional<Info> GetInfo() const;
    /// Why decoding stopped early, naming the video.
    std::optional<std::string> Failure() const;
    /// Waits at most `longest` until the first picture is there or decoding failed.
    void WaitForStart(std::chrono::milliseconds longest) const;

    /// Takes what is due at `time`. With `wait` it first waits for the decoder to get past that time, so that the
    /// answer does not depend on the machine's speed.
    Due TakeDue(double time, bool wait);

    void SetLoop(bool loop) { m_loop = loop; }

private:
    struct Item {
        double time;
        Bytes pixels;
        bool end = false;
    };

    void Run(const std::shared_ptr<const Bytes>& data, const std::optional<Path>& file);
    void Decode(const std::shared_ptr<const Bytes>& data);
    void Push(Item item);
    /// Waits while enough lies ahead; answers false when stopping.
    bool WaitForRoom();
    void Fail(std::string message);

    std::string m_name;
    std::shared_ptr<SampleQueue> m_sound;
    std::atomic<bool> m_loop;
    std::atomic<bool> m_stop = false;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<Item> m_items;
    std::optional<Info> m_info;
    std::optional<std::string> m_failure;
    bool m_done = false;

    std::thread m_thread;
};

}  // namespace quillora::inline platform
