/*
 * Runs a drama's slot game: it reports whether a spin is left, draws a prize and pays out the
 * extra points for watching an ad. The account carries the state between calls. Spin grants the
 * prize at once and parks the ad share in slotAdPoints, which ClaimAdReward later pays. The spin
 * count means something only until slotResetsAt.
 */
#include <algorithm>
#include <limits>

#include "platform/core/error.h"
#include "server/api/batch.h"

namespace quillora::server {

namespace {

constexpr int SPIN_REFUSED = -1;

bool CanSpin(const Batch& batch) {
    const auto& slot = batch.drama.slot;
    // A count whose time has run out is read as 0 without touching the account; Spin does the real
    // reset.
    const int used = batch.now < batch.account.slotResetsAt ? batch.account.slotSpins : 0;
    return slot && used < slot->tries;
}

const SlotPrize& DrawPrize(World& world, const Slot& slot) {
    // Queued ids go before chance, one for each draw. The id leaves the queue before it is
    // checked.
    if (!world.queuedSlotPrizes.empty()) {
        const auto queued = std::ranges::find(slot.prizes, world.queuedSlotPrizes.front(), &SlotPrize::id);
        world.queuedSlotPrizes.pop_front();
        if (queued == slot.prizes.end()) {
            throw Error("the queued prize is not one of the drama's");
        }
        return *queued;
    }
    std::vector<int> weights;
    weights.reserve(slot.prizes.size());
    for (const SlotPrize& prize : slot.prizes) {
        weights.push_back(prize.weight);
    }
    // The chance is a weight's share of the sum: weights 1 and 3 give 25% and 75%.
    return slot.prizes[std::discrete_distribution<size_t>(weights.begin(), weights.end())(world.random)];
}

Value Status(Batch& batch, const Call& /*call*/) {
    return {{"game", batch.drama.slot ? "slot" : ""}, {"badge", CanSpin(batch)}};
}

Value Spin(Batch& batch, const Call& /*call*/) {
    if (!CanSpin(batch)) {
        return {{"point", 0}, {"prize", SPIN_REFUSED}, {"ad", 0}, {"adnetwork", ""}, {"show_ad", false}};
    }
    const Slot& slot = *batch.drama.slot;
    Account& account = batch.account;
    // The period starts with the first spin after the last one ended, not at a fixed hour.
    if (batch.now >= account.slotResetsAt) {
        account.slotSpins = 0;
        account.slotResetsAt = batch.now + slot.seconds;
    }
    ++account.slotSpins;

    const SlotPrize& prize = DrawPrize(batch.world, slot);
    // With 50 points and a multiplier of 3, the spin grants 50 now and 2 extra shares, so 100 wait
    // for the ad. Each spin overwrites the amount still waiting.
    const int extraShares = prize.points > 0 ? slot.adMultiplier - 1 : 0;
    // The product is formed in 64 bits and capped, since it could overflow an int.
    account.slotAdPoints =
        static_cast<int>(std::min<int64_t>(int64_t{prize.points} * extraShares, std::numeric_limits<int>::max()));
    batch.Grant({.points = prize.points});
    // An adEvery of 3 shows an ad on spins 3 and 6 of the period. The test for above 0 comes
    // first, or a 0 would divide by zero.
    return {{"point", prize.points},
            {"prize", prize.id},
            {"ad", extraShares},
            {"adnetwork", slot.network},
            {"show_ad", slot.adEvery > 0 && account.slotSpins % slot.adEvery == 0}};
}

Value ClaimAdReward(Batch& batch, const Call& /*call*/) {
    // Taking and clearing in one step makes a second claim pay 0.
    const int points = std::exchange(batch.account.slotAdPoints, 0);
    batch.Grant({.points = points});
    return {{"point", points}};
}

}  // namespace

Handlers SlotHandlers() {
    return {{"013001", Spin}, {"013002", ClaimAdReward}, {"013003", Status}};
}

}  // namespace quillora::server
