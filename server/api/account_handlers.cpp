/*
 * Answers the calls about the player's own account: login bonus, status, language, ticket refills,
 * video bonus and e-mail. The handlers change the copy of the account held by the batch, and
 * RunBatch stores it after the last call, so none of them writes it to the database directly.
 * Amounts of money go through Batch::Grant, which keeps the balances in range. A refusal that the
 * app should expect is a normal return value, whereas a thrown Error fails the whole batch.
 */
#include <algorithm>

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "server/api/batch.h"

namespace quillora::server {

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;
constexpr size_t MAX_EMAIL_LENGTH = 254;

Value Login(Batch& batch, const Call& /*call*/) {
    Money bonus;
    // Days are counted by whole division, so the bonus turns over at a fixed moment and not 24
    // hours after the last login. With now at 1,800,000,000 the day is 20833, and the next begins
    // at 1,800,057,600. A second login on the same day leaves the bonus at zero.
    if (const int64_t today = batch.now / SECONDS_PER_DAY; today > batch.account.lastLoginBonusDay) {
        batch.account.lastLoginBonusDay = today;
        bonus = batch.drama.economy.loginBonus;
    }
    batch.Grant(bonus);
    if (!batch.drama.groups.empty()) {
        // Adds a second entry to the reply map under another operation's code, next to the login's
        // own result.
        batch.reply["020004"] = DramaGroups(batch);
    }
    return {{"bonus", {{"ticket", bonus.tickets}, {"ruby", bonus.rubies}}}};
}

Value Status(Batch& batch, const Call& /*call*/) {
    const Account& account = batch.account;
    // A language that the drama has dropped since would leave the player without texts.
    const int languageId = account.languageId == 0 ? 0 : batch.PlayerLanguage().id;
    return {{"point", account.money.points},
            {"ticket", account.money.tickets},
            {"ruby", account.money.rubies},
            {"lang", languageId},
            {"free_ticket_time_stamp", account.ticketDueAt},
            {"video_bonus_time_stamp", account.videoBonusDueAt},
            {"email", account.email},
            {"identifier", account.identifier}};
}

Value SelectLanguage(Batch& batch, const Call& call) {
    const int languageId = call.Number("language_id");
    if (batch.drama.FindLanguage(languageId) == nullptr) {
        throw Error("there is no language {}", languageId);
    }
    batch.account.languageId = languageId;
    batch.account.initialized = true;
    return true;
}

// Credits all tickets that fell due since ticketDueAt, up to the refill limit; a balance at or
// above the limit, or a due time of 0, gives nothing. The 1 stands for the ticket due at
// ticketDueAt itself. With 6 missing, 3600 seconds per ticket, a due time of 1000 and now at 9000,
// that is 1 + 8000 / 3600 = 3 tickets, and the due time moves to 11800, keeping the part of the
// interval already waited.
Value RefillTickets(Batch& batch, const Call& /*call*/) {
    Account& account = batch.account;
    const Economy& economy = batch.drama.economy;
    const int missing = economy.refillLimit - account.money.tickets;
    if (missing <= 0 || account.ticketDueAt == 0 || batch.now < account.ticketDueAt) {
        return false;
    }
    // Tickets go on falling due while the player is away.
    const int64_t due = std::min<int64_t>(missing, 1 + (batch.now - account.ticketDueAt) / economy.refillSeconds);
    account.ticketDueAt += due * economy.refillSeconds;
    batch.Grant({.tickets = static_cast<int>(due)});
    return true;
}

Value VideoBonusOffer(Batch& batch, const Call& /*call*/) {
    return {{"bonus", batch.drama.economy.videoPoints}, {"deeplink", batch.drama.economy.videoNetwork}};
}

Value ClaimVideoBonus(Batch& batch, const Call& /*call*/) {
    const Economy& economy = batch.drama.economy;
    if (economy.videoPoints == 0 || batch.now < batch.account.videoBonusDueAt) {
        return false;
    }
    // The wait runs from the moment of the claim, so bonuses left unclaimed do not pile up as
    // tickets do.
    batch.account.videoBonusDueAt = batch.now + economy.videoSeconds;
    batch.Grant({.points = economy.videoPoints});
    return true;
}

bool LooksLikeEmail(const std::string& text) {
    const auto halves = Split(text, '@');
    const bool hasBlanks = std::ranges::any_of(text, [](char c) { return c == ' ' || IsControlCharacter(c); });
    return text.size() <= MAX_EMAIL_LENGTH && !hasBlanks && halves.size() == 2 && !halves[0].empty() &&
           Contains(halves[1], ".") && !halves[1].starts_with('.') && !halves[1].ends_with('.');
}

// Answers a pair of success and message. A bad address is reported this way because throwing would
// undo the other calls of the batch as well.
Value UpdateEmail(Batch& batch, const Call& call) {
    const std::string email = call.Text("email");
    if (!LooksLikeEmail(email)) {
        const auto& texts = batch.PlayerLanguage().texts;
        const auto message = texts.find("INVALID_EMAIL");
        return Value::array({false, message != texts.end() ? message->second : "That is not an e-mail address."});
    }
    batch.account.email = email;
    return Value::array({true, ""});
}

}  // namespace

Handlers AccountHandlers() {
    return {{"010001", Login},          {"010007", VideoBonusOffer}, {"050001", Status},
            {"050007", SelectLanguage}, {"050011", RefillTickets},   {"050012", UpdateEmail},
            {"050018", ClaimVideoBonus}};
}

}  // namespace quillora::server
