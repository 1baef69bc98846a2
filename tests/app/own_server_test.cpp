/*
 * Talks to the app's built-in server over real HTTP: it fetches a token with a password grant,
 * posts a packed currency operation with that token and compares the status header between a
 * development build and another build.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "driver/app_driver.h"
#include "platform/device/settings.h"
#include "server/value.h"

namespace quillora::test {
namespace {

/// The "X-Status" with which the app's own server answers a currency grant of the debug menu.
std::string AnswerToAGrant() {
    const std::string api = Shared<Settings>().GetString("api_host");
    // The client wants the server's address without a path, so the last slash and what follows it
    // are cut off.
    httplib::Client client(api.substr(0, api.rfind('/')));
    const std::string grant = fmt::format("grant_type=password&client_id=2&client_secret={}&username=ann&password=pw",
                                          Shared<Settings>().GetString("client_secret"));
    const auto token = client.Post("/oauth/token", grant, "application/x-www-form-urlencoded");
    const std::string bearer = server::Value::parse(token->body).at("access_token");
    const auto reply =
        client.Post("/api", {{"Authorization", "Bearer " + bearer}},
                    server::ToMessagePack(server::Value::parse(R"([{"id":"012003","asset_id":"4","asset_num":"5"}])")),
                    "application/x-msgpack");
    return reply->get_header_value("X-Status");
}

TEST(OwnServer, AnswersTheDebugOperationsOnlyInADevelopmentBuild) {
    for (const bool development : {true, false}) {
        AppDriver app;
        // The option must be set before Start. A new driver in each round keeps the first server's
        // state out of the second, where "1" turns into "2".
        app.options.runtime.developmentBuild = development;
        app.Start();
        EXPECT_EQ(AnswerToAGrant(), development ? "1" : "2") << development;
    }
}

}  // namespace
}  // namespace quillora::test
