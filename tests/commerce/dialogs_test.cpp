/*
 * Opens two dialogs in the running app, the one for too few rubies and the login bonus, and
 * follows each from its texts through its button to what the button leads to. Every check waits
 * first until the dialog's label is shown, since dialogs appear some frames after the call.
 */
#include "commerce/commerce_test.h"
#include "commerce/shop/currency_dialogs.h"
#include "commerce/shop/modal_shop.h"
#include "commerce/shop/shop_header.h"
#include "data/master/master_data_manager.h"
#include "platform/widgets/toggle.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::commerce::test {
namespace {

using CurrencyDialogs = CommerceTest;

TEST_F(CurrencyDialogs, NotEnoughRubiesShowsTheChoicesTitleAndTheRubyCounterAndLeadsToTheRubyTab) {
    const Handle<ModalNotEnoughRuby> dialog = ui::GlobalSceneManager::ShowModal<ModalNotEnoughRuby>(
        ui::ModalName::MODAL_NOT_ENOUGH_RUBY(),
        {{"title", data::MasterDataManager::I18N("NOT_ENOUGH_RUBY_TO_CHOICE")}});
    ASSERT_TRUE(dialog);
    WaitFor([] { return ShownText("TxtItemCounter") != "(hidden)"; }, "the ruby counter");
    RunFrames(30);
    Screenshot("not_enough_ruby");
    EXPECT_EQ(ShownText("TxtTitle"), "This choice needs more rubies");
    // Compared with the live balance, so the test holds whatever number of rubies the sample user
    // has.
    EXPECT_EQ(ShownText("TxtItemCounter"), std::to_string(Status().Ruby));
    EXPECT_EQ(dialog->Owner().GetComponentsInChildren<HeaderRubyItem>().size(), 1u) << "one counter";
    EXPECT_FALSE(FindShownControl("CountDown"));

    ClickControl("BtnGetMore");
    // The shop's instance alone is not enough: the tab is checked once a buy button is shown, when
    // its rows are there.
    WaitFor([] { return ModalShop::instance() && FindShownControl("BtnBuy") != nullptr; }, "the shop");
    EXPECT_TRUE(ModalShop::instance()->Owner().FindByName("rubiesToggle")->GetComponent<Toggle>()->IsOn());
}

TEST_F(CurrencyDialogs, TheLoginBonusIsAnnouncedAndItsOkRunsTheCallbackOnce) {
    int confirmed = 0;
    // The callback counts instead of setting a flag, so that a second run would be noticed.
    data::UserDataManager::Instance()->AnnounceLoginBonus([&] { ++confirmed; });
    WaitFor([] { return ShownText("TxtMessage") != "(hidden)" && !ShownText("TxtMessage").empty(); },
            "the bonus dialog");
    RunFrames(30);
    Screenshot("login_bonus");
    EXPECT_EQ(ShownText("TxtTitle"), "Login bonus");
    // Thirty frames have passed with the dialog open, so showing it has not run the callback; that
    // takes the click.
    EXPECT_EQ(confirmed, 0);
    ClickControl("BtnOK");
    // These frames give a repeated callback time to arrive and the dialog time to leave.
    RunFrames(30);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(FindShownControl("TxtMessage"));
}

}  // namespace
}  // namespace quillora::commerce::test
