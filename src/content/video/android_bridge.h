#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/bytes.h"

namespace quillora::content {

/// A value handed to Java or answered by it.
using JavaValue = std::variant<std::monostate, bool, int, std::string, Bytes>;

/// What a Java call raised.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A Java object. Calls raise JavaException; the thread that makes them must be attached to the Java VM.
class JavaObject {
public:
    virtual ~JavaObject() = default;
    virtual JavaValue Call(std::string_view method, std::vector<JavaValue> arguments = {}) = 0;
    /// Lets go of the reference to the Java object.
    virtual void Dispose() = 0;
};

class JavaClass {
public:
    virtual ~JavaClass() = default;
    virtual JavaValue CallStatic(std::string_view method, std::vector<JavaValue> arguments = {}) = 0;
    /// Constructs an object with no arguments.
    virtual std::shared_ptr<JavaObject> New() = 0;
};

/// The plain C functions of the library that copies a video's frames between GL textures on the render thread.
struct VideoBlitFunctions {
    void* (*Create)();
    /// The GL name of the destination texture, positive when usable.
    int (*Initialize)(void* blit, int width, int height, int sourceTexture);
    void (*Update)(void* blit);
    void (*Destroy)(void* blit);
    int (*CreateSrc)();
};

/// What the Android video back end needs of the device: its graphics API, its Java VM, its render thread and the frame
/// copier library. The app provides it as a shared service where the device has one; the desktop has none.
class AndroidVideoBridge {
public:
    enum class GraphicsApi { OpenGLES2, OpenGLES3, Vulkan, Other };

    virtual ~AndroidVideoBridge() = default;

    virtual GraphicsApi CurrentGraphicsApi() = 0;
    /// Null when the class is missing.
    virtual std::shared_ptr<JavaClass> FindClass(std::string_view name) = 0;
    virtual void AttachCurrentThread() = 0;
    virtual void DetachCurrentThread() = 0;
    /// Runs `event(eventId)` on the render thread, after the calls queued before it.
    virtual void IssuePluginEvent(std::function<void(int)> event, int eventId) = 0;
    /// Nothing when the library or one of its functions is missing.
    virtual std::optional<VideoBlitFunctions> LoadLibrary(std::string_view name) = 0;
};

}  // namespace quillora::content
