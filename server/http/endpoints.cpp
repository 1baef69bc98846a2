#include "server/http/endpoints.h"

#include <httplib.h>

#include "platform/codec/base64.h"
#include "platform/codec/pattern.h"
#include "platform/codec/secrets.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "server/api/batch.h"
#include "server/fingerprint.h"

namespace quillora::server {

namespace {

constexpr int SUCCESS = 1;
constexpr int FAILED = 2;
constexpr int NOT_AUTHORISED = 4;

constexpr const char* MESSAGE_PACK = "application/x-msgpack";
constexpr const char* JSON = "application/json";
constexpr int TOKEN_SECONDS = 365 * 86400;
// Passwords are 128 random bits made by the device, so a slow hash would only delay the app's start.
constexpr int PASSWORD_ROUNDS = 1000;

const StoredObject* FindObject(const World& world, const Request& request) {
    return request.path.starts_with(OBJECTS_PATH) ? world.content.Find(request.path.substr(OBJECTS_PATH.size()))
                                                  : nullptr;
}

Reply Success(const char* contentType, std::string body) {
    Reply reply = StatusReply(SUCCESS);
    reply.contentType = contentType;
    reply.body = std::move(body);
    return reply;
}

Reply Refusal(int status, const std::string& reason) {
    Log::Warning("The local server refused a request: {}", reason);
    Reply reply = StatusReply(status);
    reply.body = reason;
    return reply;
}

std::optional<Account> SignIn(World& world, const std::string& username, const std::string& password, int64_t now) {
    if (const auto credentials = world.database.FindCredentials(username)) {
        if (!VerifyPassword(password, credentials->passwordHash)) {
            return std::nullopt;
        }
        return world.database.LoadAccount(credentials->accountId);
    }
    Account account;
    account.id = world.database.CreateAccount(username, HashPassword(password, PASSWORD_ROUNDS));
    account.identifier = ToUpper(ToHex(SecureRandomBytes(5)));
    world.SetMoney(account, world.startMoney, now);
    world.database.StoreAccount(account);
    return account;
}

bool CarriesKey(const Request& request, const std::string& key) {
    const std::string prefix = "x-amz-server-side-encryption-customer-";
    return request.Header(prefix + "algorithm") == "AES256" &&
           SecretsEqual(request.Header(prefix + "key"), Base64Encode(AsBytes(key))) &&
           request.Header(prefix + "key-MD5") == Base64Encode(Md5(AsBytes(key)));
}

void EditDocument(Reply& reply, const Fault& fault) {
    const bool isJson = reply.contentType == JSON;
    auto document = isJson ? ParseJson(reply.body) : ParseMessagePack(reply.body);
    if (!document || !document->is_object()) {
        return;
    }
    if (!fault.patch.empty()) {
        document->merge_patch(Value::parse(fault.patch));
    }
    if (!fault.rewrite.empty()) {
        // Only the entry of the call aimed at, when there is one: a batch carries other calls' addresses too.
        Value& rewritten = document->contains(fault.target) ? document->at(fault.target) : *document;
        std::string text = ToJson(rewritten);
        for (const auto& [pattern, replacement] : fault.rewrite) {
            text = Pattern(pattern).Replace(text, [&](const PatternMatch&) { return replacement; });
        }
        rewritten = Value::parse(text);
    }
    if (fault.acknowledge && document->contains("011002")) {
        auto& ids = document->at("011002").get_ref<Value::array_t&>();
        ids.resize(std::min(ids.size(), *fault.acknowledge));
    }
    reply.body = isJson ? ToJson(*document) : ToMessagePack(*document);
}

}  // namespace

void Describe(const World& world, Request& request) {
    if (const StoredObject* object = FindObject(world, request)) {
        request.resourceName = object->resourceName;
    }
    const auto batch = request.path == API_PATH ? ParseMessagePack(request.body) : std::nullopt;
    if (!batch) {
        return;
    }
    request.batchJson = ToJson(*batch);
    for (const Value& call : *batch) {
        if (call.contains("id") && call.at("id").is_string()) {
            request.codes.push_back(call.at("id").get<std::string>());
        }
    }
}

Reply AnswerToken(World& world, const Request& request, int64_t now) {
    httplib::Params form;
    httplib::detail::parse_query_text(request.body, form);
    const auto field = [&](const char* name) { return form.contains(name) ? form.find(name)->second : ""; };
    if (!request.Header("Content-Type").starts_with("application/x-www-form-urlencoded") ||
        field("grant_type") != "password" || field("username").empty() || field("password").empty()) {
        return Refusal(FAILED, "not a password grant");
    }
    if (field("client_id") != "2" || !SecretsEqual(field("client_secret"), world.clientSecret)) {
        return Refusal(NOT_AUTHORISED, "unknown client");
    }

    auto transaction = world.database.Begin();
    const auto account = SignIn(world, field("username"), field("password"), now);
    if (!account) {
        return Refusal(NOT_AUTHORISED, "wrong credentials");
    }
    const std::string token = ToHex(SecureRandomBytes(32));
    world.database.AddToken(account->id, Fingerprint(token), now + TOKEN_SECONDS);
    transaction.commit();
    return Success(JSON, ToJson({{"token_type", "Bearer"},
                                 {"expires_in", TOKEN_SECONDS},
                                 {"access_token", token},
                                 {"refresh_token", ToHex(SecureRandomBytes(32))},
                                 {"is_init", account->initialized ? 1 : 0},
                                 {"lang", LanguageList(world.drama)}}));
}

Reply AnswerApi(World& world, const Request& request, int64_t now) {
    constexpr std::string_view BEARER = "Bearer ";
    const std::string authorization = request.Header("Authorization");
    const auto accountId = authorization.starts_with(BEARER)
                               ? world.database.FindTokenOwner(Fingerprint(authorization.substr(BEARER.size())), now)
                               : std::nullopt;
    if (!accountId) {
        return Refusal(NOT_AUTHORISED, "the bearer is unknown");
    }
    const auto batch = ParseMessagePack(request.body);
    if (!batch) {
        return Refusal(FAILED, "the body is not MessagePack");
    }
    try {
        return Success(MESSAGE_PACK, ToMessagePack(RunBatch(world, *accountId, *batch, now)));
    } catch (const std::exception& error) {
        return Refusal(FAILED, error.what());
    }
}

Reply AnswerObject(const World& world, const Request& request) {
    const StoredObject* object = FindObject(world, request);
    if (object == nullptr) {
        return {.httpStatus = 404};
    }
    if (!object->isPublic && !CarriesKey(request, world.KeyOf(*object))) {
        return {.httpStatus = 403};
    }
    return {.headers = {{"x-amz-meta-customhash", object->hash}}, .body = object->ReadBody()};
}

Reply StatusReply(int status) {
    return {.headers = {{"X-Status", std::to_string(status)}}};
}

void Spoil(Reply& reply, const Fault& fault) {
    if (!fault.patch.empty() || !fault.rewrite.empty() || fault.acknowledge) {
        EditDocument(reply, fault);
    }
    reply.body = fault.body.value_or(reply.body);
    reply.cutShort = fault.cut || fault.drop;
    for (const auto& [name, value] : fault.headers) {
        std::erase_if(reply.headers, [&](const auto& header) { return EqualsIgnoreCase(header.first, name); });
        if (!value.empty()) {
            reply.headers[name] = value;
        }
    }
}

}  // namespace quillora::server
