#pragma once

#include <cstdint>
#include <string_view>

#include "server/http/exchange.h"
#include "server/world.h"

namespace quillora::server {

inline constexpr std::string_view TOKEN_PATH = "/oauth/token";
inline constexpr std::string_view API_PATH = "/api";
inline constexpr std::string_view OBJECTS_PATH = "/objects/";

/// Fills in what a request is about: its operation codes, or the resource that it names.
void Describe(const World& world, Request& request);

/// The password grant. A user name that is new makes an account.
Reply AnswerToken(World& world, const Request& request, int64_t now);
Reply AnswerApi(World& world, const Request& request, int64_t now);
/// Uses only what never changes, so downloads need no lock.
Reply AnswerObject(const World& world, const Request& request);

/// An empty reply that carries only an "X-Status".
Reply StatusReply(int status);
/// Applies those of a fault's switches that change a finished reply.
void Spoil(Reply& reply, const Fault& fault);

}  // namespace quillora::server
