/*
 * Loads the drama and opens the database for one World, and derives from them the object
 * addresses, their keys and the ticket wait.
 */
#include "server/world.h"

#include "server/fingerprint.h"

namespace quillora::server {

World::World(const std::filesystem::path& dramaFolder, const std::filesystem::path& dataFolder, std::string secret)
    : drama(LoadDrama(dramaFolder)),
      content(drama),
      clientSecret(std::move(secret)),
      database(dataFolder),
      startMoney(drama.economy.start) {}

std::string World::UrlOf(const StoredObject& object) const {
    return baseUrl + "/objects/" + object.hash;
}

std::string World::KeyOf(const StoredObject& object) const {
    return Fingerprint(clientSecret + object.hash);
}

void World::SetMoney(Account& account, const Money& money, int64_t now) const {
    account.money = money;
    if (money.tickets >= drama.economy.refillLimit) {
        account.ticketDueAt = 0;
    } else if (account.ticketDueAt == 0) {
        // Only a wait that is not yet running is started, so spending a second ticket does not
        // push back the time already due.
        account.ticketDueAt = now + drama.economy.refillSeconds;
    }
}

}  // namespace quillora::server
