// A request to the local server: the path on the first line, then "name: value" header lines up to an empty line,
// then the body. It is answered by the same endpoints as a request over HTTP, on the sample drama. The header
// "Authorization: Bearer @" stands for the token of an account that signed in at the start, since no token in a
// file can outlive the run that issued it.

#include <ctime>

#include "fuzz/fuzz_app.h"
#include "platform/core/text.h"
#include "server/http/endpoints.h"
#include "server/value.h"
#include "server/world.h"

namespace {

quillora::server::Request ToRequest(std::string_view text) {
    quillora::server::Request request;
    const auto line = [&text] {
        const size_t end = text.find('\n');
        const std::string_view result = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        return result;
    };
    request.path = line();
    while (!text.empty()) {
        const std::string_view header = line();
        if (header.empty()) {
            break;
        }
        const size_t colon = header.find(':');
        std::string_view value = colon == std::string_view::npos ? std::string_view() : header.substr(colon + 1);
        while (value.starts_with(' ')) {
            value.remove_prefix(1);
        }
        if (!value.empty()) {
            request.headers[quillora::ToLower(header.substr(0, colon))] = std::string(value);
        }
    }
    request.body = text;
    return request;
}

constexpr std::int64_t NOW = 1'800'000'000;

struct Served {
    Served() {
        quillora::server::Request signIn{
            .path = std::string(quillora::server::TOKEN_PATH),
            .headers = {{"content-type", "application/x-www-form-urlencoded"}},
            .body = "grant_type=password&client_id=2&client_secret=fuzz-secret&username=fuzz&password=fuzz"};
        const quillora::server::Reply reply = quillora::server::AnswerToken(world, signIn, NOW);
        token = quillora::server::ParseJson(reply.body).value().at("access_token").get<std::string>();
    }

    // The database lives in memory, so every run starts with no accounts.
    quillora::server::World world{quillora::ProgramFolder() / "sample", {}, "fuzz-secret"};
    std::string token;
};

Served& TheServer() {
    static Served served;
    return served;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    using namespace quillora::server;
    fuzz::App();
    Served& served = TheServer();
    World& world = served.world;
    Request request = ToRequest(fuzz::InputText(data, size));
    if (auto authorization = request.headers.find("authorization");
        authorization != request.headers.end() && authorization->second == "Bearer @") {
        authorization->second = "Bearer " + served.token;
    }
    fuzz::Reads([&] {
        Describe(world, request);
        if (request.path.starts_with(OBJECTS_PATH)) {
            (void)AnswerObject(world, request);
        } else if (request.path == TOKEN_PATH) {
            (void)AnswerToken(world, request, NOW);
        } else if (request.path == API_PATH) {
            (void)AnswerApi(world, request, NOW);
        }
    });
    return 0;
}
