#pragma once

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <httplib.h>

#include "server/local_server.h"
#include "server/value.h"
#include "support/runtime_test.h"

namespace quillora::server {

/// A server on a private copy of the tiny drama, spoken to over real HTTP by a client that is not the app's.
class ServerTest : public testing::Test {
protected:
    static constexpr int64_t START_TIME = 1'800'000'000;
    static constexpr const char* SECRET = "secret";

    ServerTest();

    httplib::Result Post(const std::string& path, const std::string& body, const std::string& contentType) const;
    httplib::Result RequestToken(const std::string& user, const std::string& password,
                                 const std::string& secret = SECRET) const;
    void SignIn(const std::string& user = "ann");

    /// Sends a batch, written as JSON, and answers its "X-Status".
    int StatusOf(const std::string& batch);
    /// Sends a batch that must succeed, and answers its reply.
    Value Send(const std::string& batch);
    /// The status that the player would be told now.
    Value Status() { return Send(R"([{"id":"050001"}])")["050001"]; }

    /// Downloads with the customer key, when there is one.
    httplib::Result Download(const std::string& url, const std::string& key) const;

    test::TemporaryFolder folder;
    ServerOptions options;
    std::unique_ptr<LocalServer> server;
    std::string token;

private:
    Value m_reply;
};

}  // namespace quillora::server
