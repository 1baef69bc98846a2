#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_message.h"

namespace quillora::test {

/// A real HTTP server on a free loopback port, for testing the client side. It answers on threads of its own.
class HttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        HttpHeaders headers;
        std::string body;
    };

    struct Reply {
        int status = 200;
        std::string body;
        HttpHeaders headers;
        /// Holds the body back until Release is called or the client leaves.
        bool stall = false;
        /// Closes the connection half-way through the body.
        bool cut = false;
        /// Sends the body again and again, in chunks that announce no length, until the client leaves.
        bool endless = false;
    };

    /// The handler runs for one request at a time.
    explicit HttpServer(std::function<Reply(const Request&)> handler);
    ~HttpServer();

    std::string Url(std::string_view path) const;
    /// In order of arrival.
    std::vector<Request> Requests() const;
    /// How many replies are being held back now, and the most that ever were.
    int Stalled() const;
    int PeakStalled() const;
    /// Lets the held replies to this path go on.
    void Release(const std::string& path);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace quillora::test
