#include "server/server_test.h"

#include "platform/codec/base64.h"
#include "platform/codec/digest.h"

namespace quillora::server {

ServerTest::ServerTest()
    : options{.dramaFolder = folder / "drama",
              .dataFolder = folder / "data",
              .clientSecret = SECRET,
              .recordRequests = true,
              .debugOperations = true} {
    std::filesystem::copy(test::Fixture("dramas/tiny"), options.dramaFolder, std::filesystem::copy_options::recursive);
    server = std::make_unique<LocalServer>(options);
    server->SetTime(START_TIME);
    SignIn();
}

httplib::Result ServerTest::Post(const std::string& path, const std::string& body,
                                 const std::string& contentType) const {
    return httplib::Client(server->Url()).Post(path, {{"Authorization", "Bearer " + token}}, body, contentType);
}

httplib::Result ServerTest::RequestToken(const std::string& user, const std::string& password,
                                         const std::string& secret) const {
    return Post(
        "/oauth/token",
        fmt::format("grant_type=password&client_id=2&client_secret={}&username={}&password={}", secret, user, password),
        "application/x-www-form-urlencoded");
}

void ServerTest::SignIn(const std::string& user) {
    token = Value::parse(RequestToken(user, "open-sesame")->body).at("access_token");
}

int ServerTest::StatusOf(const std::string& batch) {
    const auto result = Post("/api", ToMessagePack(Value::parse(batch)), "application/x-msgpack");
    m_reply = ParseMessagePack(result->body).value_or(Value(result->body));
    return std::stoi(result->get_header_value("X-Status"));
}

Value ServerTest::Send(const std::string& batch) {
    EXPECT_EQ(StatusOf(batch), 1) << batch << " was answered " << m_reply;
    return m_reply;
}

httplib::Result ServerTest::Download(const std::string& url, const std::string& key) const {
    httplib::Headers headers;
    if (!key.empty()) {
        headers = {{"x-amz-server-side-encryption-customer-algorithm", "AES256"},
                   {"x-amz-server-side-encryption-customer-key", Base64Encode(AsBytes(key))},
                   {"x-amz-server-side-encryption-customer-key-MD5", Base64Encode(Md5(AsBytes(key)))}};
    }
    return httplib::Client(server->Url()).Get(url.substr(server->Url().size()), headers);
}

}  // namespace quillora::server
