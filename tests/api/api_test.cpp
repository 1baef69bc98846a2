#include "api/api_test.h"

#include <fmt/format.h>

#include "app/standalone_config_asset.h"
#include "content/download/download_manager.h"
#include "platform/core/error.h"
#include "platform/device/settings.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::api::test {
namespace {

/// Reads one value at a time from the front of the bytes.
class WireReader {
public:
    explicit WireReader(std::string_view bytes) : m_bytes(bytes) {}

    // Decodes one whole value, calling itself through Array and Map for nested ones. The ranges
    // that carry a number or a length inside the type byte are tested first, and the switch
    // handles the rest: 0x93 is an array of 3, for which Array reads three more values.
    std::string Value() {
        const std::uint8_t type = Byte();
        if (type <= 0x7f) {
            return std::to_string(type);
        }
        if (type >= 0xe0) {
            // The byte itself is the negative number: 0xff is -1 and 0xe0 is -32.
            return std::to_string(static_cast<std::int8_t>(type));
        }
        if ((type & 0xf0) == 0x80) {
            return Map(type & 0x0f);
        }
        if ((type & 0xf0) == 0x90) {
            return Array(type & 0x0f);
        }
        if ((type & 0xe0) == 0xa0) {
            return Text(type & 0x1f);
        }
        switch (type) {
            case 0xc0:
                return "null";
            case 0xc2:
                return "false";
            case 0xc3:
                return "true";
            case 0xc4:
            case 0xc5:
            case 0xc6: {
                // The width of the length field doubles with the type: 0xc4 has 1 byte, 0xc5 has 2
                // and 0xc6 has 4. The content is skipped and just its size is shown.
                const std::uint64_t size = Unsigned(1 << (type - 0xc4));
                Take(size);
                return fmt::format("bin({})", size);
            }
            case 0xca: {
                const std::uint32_t bits = static_cast<std::uint32_t>(Unsigned(4));
                float value = 0;
                // Copies the bit pattern; a cast would convert the integer's value instead.
                std::memcpy(&value, &bits, sizeof value);
                return fmt::format("{}f", value);
            }
            case 0xcb: {
                const std::uint64_t bits = Unsigned(8);
                double value = 0;
                std::memcpy(&value, &bits, sizeof value);
                return fmt::format("{}d", value);
            }
            case 0xcc:
            case 0xcd:
            case 0xce:
            case 0xcf:
                return std::to_string(Unsigned(1 << (type - 0xcc)));
            case 0xd0:
                // Narrowing to the signed type of the same width brings the sign back: the byte
                // 0xfe reads as 254 and becomes -2.
                return std::to_string(static_cast<std::int8_t>(Unsigned(1)));
            case 0xd1:
                return std::to_string(static_cast<std::int16_t>(Unsigned(2)));
            case 0xd2:
                return std::to_string(static_cast<std::int32_t>(Unsigned(4)));
            case 0xd3:
                return std::to_string(static_cast<std::int64_t>(Unsigned(8)));
            case 0xd9:
            case 0xda:
            case 0xdb:
                return Text(Unsigned(1 << (type - 0xd9)));
            case 0xdc:
            case 0xdd:
                // Arrays and maps have no form with a one-byte length, so their widths begin at 2.
                return Array(Unsigned(type == 0xdc ? 2 : 4));
            case 0xde:
            case 0xdf:
                return Map(Unsigned(type == 0xde ? 2 : 4));
            default:
                throw Error("the test's decoder does not know the type byte {:#x}", type);
        }
    }

    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Take(1).front()); }

    std::string_view Take(std::uint64_t size) {
        // Compared with what is left rather than by adding to m_at, so a huge length cannot wrap
        // round. m_at never passes the end.
        if (size > m_bytes.size() - m_at) {
            throw Error("the MessagePack bytes end early");
        }
        const std::string_view taken = m_bytes.substr(m_at, size);
        m_at += size;
        return taken;
    }

    /// Big-endian, as the format writes every number.
    std::uint64_t Unsigned(int size) {
        std::uint64_t value = 0;
        for (const char byte : Take(size)) {
            // The bytes 01 2c give 1, then 1 * 256 + 44 = 300. The cast keeps a byte above 0x7f
            // from being sign-extended into the higher bits.
            value = (value << 8) | static_cast<std::uint8_t>(byte);
        }
        return value;
    }

    std::string Text(std::uint64_t size) {
        std::string out = "\"";
        for (const char c : Take(size)) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (static_cast<std::uint8_t>(c) < 0x20) {
                out += fmt::format("\\u{:04x}", c);
            } else {
                out += c;
            }
        }
        return out + "\"";
    }

    std::string Array(std::uint64_t count) {
        std::string out = "[";
        for (std::uint64_t i = 0; i < count; ++i) {
            out += (i ? "," : "") + Value();
        }
        return out + "]";
    }

    std::string Map(std::uint64_t count) {
        std::string out = "{";
        for (std::uint64_t i = 0; i < count; ++i) {
            out += (i ? "," : "") + Value();
            // The value is read in a statement of its own, after the key. Within a single
            // expression the two reads could run in either order and swap key and value.
            out += ":" + Value();
        }
        return out + "}";
    }

    std::string_view m_bytes;
    size_t m_at = 0;
};

}  // namespace

std::string WireText(std::string_view bytes) {
    WireReader reader(bytes);
    std::string text = reader.Value();
    // Bytes left over after the first value would otherwise go unnoticed in a comparison.
    if (!reader.AtEnd()) {
        throw Error("more than one MessagePack value");
    }
    return text;
}

void RecordingHost::ShowMessageModal(const std::string& message, const std::string& /*title*/, Action cbOk,
                                     Action /*cbCancel*/, bool /*hideOtherModals*/) {
    open.push_back({message, std::move(cbOk)});
    ++shown;
}

std::string RecordingHost::Confirm() {
    if (open.empty()) {
        ADD_FAILURE() << "no message is open";
        return {};
    }
    // Taken out of the list before its callback runs, since the callback may show another message
    // and so change `open`.
    Message message = std::move(open.front());
    open.erase(open.begin());
    CallIfSet(message.cbOk);
    return message.text;
}

std::vector<std::string> RecordingHost::Texts() const {
    std::vector<std::string> texts;
    for (const Message& message : open) {
        texts.push_back(message.text);
    }
    return texts;
}

void TestPlay::ResponseSaveData(const MsgPack& reply) {
    calls.push_back(fmt::format("saves {}", reply.At("050005").Size()));
}

void TestPlay::DeleteBackupData(std::int32_t dramaId, std::int32_t episode, std::int32_t slot) {
    calls.push_back(fmt::format("delete backup {} {} {}", dramaId, episode, slot));
}

void TestPlay::DeleteSaveData(std::int32_t dramaId, std::int32_t episode, std::int32_t slot) {
    calls.push_back(fmt::format("delete save {} {} {}", dramaId, episode, slot));
}

ApiTest::ApiTest() {
    std::filesystem::copy(quillora::test::Fixture("dramas/tiny"), folder / "drama",
                          std::filesystem::copy_options::recursive);
    server = std::make_unique<server::LocalServer>(server::ServerOptions{
        .dramaFolder = folder / "drama",
        .dataFolder = folder / "server",
        .clientSecret = SECRET,
        .recordRequests = true,
        .debugOperations = true,
    });
    Configure();
    StartManagers();
}

ApiTest::~ApiTest() {
    // The runtime ends first, while the server that its settings point to is still there.
    runtime.reset();
    server.reset();
}

// Runs before StartManagers, so the managers find the addresses, the secret and the provided
// services in place.
void ApiTest::Configure() {
    auto& settings = Shared<Settings>();
    settings.Set("api_host", server->Url() + "/api");
    settings.Set("oauth_host", server->Url() + "/oauth/token");
    settings.Set("client_secret", SECRET);
    app::StandaloneConfigAsset::ApplicationIdentifier() = server->Package();
    play = std::make_shared<TestPlay>();
    runtime->Provide<EpisodePlay>(play);
    store = std::make_shared<TestStore>();
    runtime->Provide<StorePurchases>(store);
}

void ApiTest::StartManagers() {
    Object& managers = Object::Create("managers");
    // The token request waits its turn in the download queue.
    managers.AddComponent<content::DownloadManager>();
    master = managers.AddComponent<data::MasterDataManager>();
    user = managers.AddComponent<data::UserDataManager>();
    network = managers.AddComponent<NetworkManager>();
    api = managers.AddComponent<ApiManager>();
    login = managers.AddComponent<LoginManager>();
    host = managers.AddComponent<RecordingHost>();
    ui::GlobalSceneManager::RegisterModalInterface(*host);
}

void ApiTest::RestartApp() {
    // The play and the store are made anew by Configure, so what they recorded before the restart
    // is gone, while the server keeps its state.
    Restart();
    Configure();
    StartManagers();
}

void ApiTest::SignIn() {
    bool done = false;
    network->OauthRequest([&] { done = true; }, [] { ADD_FAILURE() << "the token request failed"; });
    RunUntilSet(done);
}

void ApiTest::RunUntilSet(const bool& done) {
    // A fatal assertion leaves just this function; the calling test goes on after a timeout.
    ASSERT_TRUE(RunUntil([&] { return done; }));
}

std::vector<std::string> ApiTest::Batches(std::string_view code) const {
    std::vector<std::string> batches;
    for (const server::Request& request : server->Requests(code)) {
        // Token requests go to another path, and their bodies are not batches for WireText to
        // decode.
        if (request.path == "/api") {
            batches.push_back(WireText(request.body));
        }
    }
    return batches;
}

std::string ApiTest::LastBatch(std::string_view code) const {
    const std::vector<std::string> batches = Batches(code);
    return batches.empty() ? std::string("none") : batches.back();
}

int ApiTest::CountRequests(std::string_view target) const {
    return static_cast<int>(server->Requests(target).size());
}

}  // namespace quillora::api::test
