// The operations of the developer's debug menu. Only a server that was told to, as a development build's is, answers
// them.

#include "platform/core/error.h"
#include "server/api/batch.h"

namespace quillora::server {

namespace {

// Puts back the progress markers but leaves money and owned choices alone; DebugResetAssets
// handles those.
Value DebugResetFlags(Batch& batch, const Call& /*call*/) {
    Account& account = batch.account;
    account.initialized = false;
    // Login grants its bonus when today's number is greater than this one. Since day 0 would
    // already count as a real day, -1 makes the next login pay.
    account.lastLoginBonusDay = -1;
    account.videoBonusDueAt = 0;
    account.slotSpins = 0;
    batch.database.ForgetFinishedChapters(account.id);
    return true;
}

Value DebugResetAssets(Batch& batch, const Call& /*call*/) {
    // Sets the balances outright, unlike Grant, which would add the starting money to what the
    // player holds.
    batch.world.SetMoney(batch.account, batch.world.startMoney, batch.now);
    batch.database.ForgetOwnedChoices(batch.account.id);
    return true;
}

// Two asset ids, 4 and 5, lead to the same ruby balance. A negative amount takes away and stops at
// zero, because Grant clamps; an id outside the cases fails the batch.
Value DebugGrantAsset(Batch& batch, const Call& call) {
    const int amount = call.Number("asset_num");
    switch (const int assetId = call.Number("asset_id")) {
        case 4:
        case 5:
            batch.Grant({.rubies = amount});
            return true;
        case 7:
            batch.Grant({.tickets = amount});
            return true;
        case 9:
            batch.Grant({.points = amount});
            return true;
        default:
            throw Error("there is no asset {}", assetId);
    }
}

Value DebugPackages(Batch& batch, const Call& /*call*/) {
    return Value::array({batch.drama.package});
}

}  // namespace

Handlers DebugHandlers() {
    return {{"012001", DebugResetFlags},
            {"012002", DebugResetAssets},
            {"012003", DebugGrantAsset},
            {"012004", DebugPackages}};
}

}  // namespace quillora::server
