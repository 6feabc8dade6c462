/*
 * Lets the player pick a team or buy a locked one. buildScene makes one card page per team and
 * hands them to the scrolling list, and checkPage switches the cards' menus on and off as the list
 * moves. A tap reaches teamSelect, which either stores both teams and leaves for the loading
 * scene, or records an offer and schedules unlockTeam. That method polls a stored flag for the
 * confirmation, takes the price from balance_ and updates the card through the node lists, where
 * pieces are found by their team tag.
 */
#include "frontend/SelectionScene.h"

#include <cmath>
#include <cstdlib>

#include "frontend/LoadingScene.h"
#include "frontend/MainMenu.h"
#include "frontend/VerticalScrollLayer.h"
#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"
#include "platform/core/Format.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"
#include "shell/HostBridge.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"

namespace lantag {

using platform::CallFunc;
using platform::DelayTime;
using platform::Director;
using platform::EaseExponentialIn;
using platform::EaseExponentialOut;
using platform::MoveTo;
using platform::Node;
using platform::Sequence;

namespace {
constexpr PageLook kSelectionPage{SelectionScene::kPanelPicture, true, assets::kSelectionTitle, 437, 445};
constexpr int kListGap = 380;        // page height 100: three cards in the band
constexpr double kListHiddenY = 1400;
// The list comes in from above and leaves upwards too.
constexpr double kListGoneY = 1700;
constexpr int kFirstShownPage = 6;   // the intro stops at teams 1 to 3
constexpr int kVisibleCards = 3;
constexpr platform::Color3B kCardTextColor{0, 254, 254};
constexpr int kCardFontSize = 20;
constexpr platform::Size kCardBox{300, 25};
constexpr int kBalanceFontSize = 24;
constexpr platform::Size kBalanceBox{300, 25};
constexpr const char* kFont = assets::kTextFont;
}  // namespace

SelectionScene::SelectionScene() : SceneFactory(decor::kPages, stroke::kBlack) {}

std::string SelectionScene::offerText(int team, int price) {
    return platform::format("Unlock %s for %d tovikcoins?", teams::name(team), price);
}

void SelectionScene::buildScene() {
    // The lists must be empty before the cards are built: checkPage reads menus_ by index, and
    // entries left from an earlier build would shift the cards against their pages.
    releaseKeptNodes();
    // Read from the store once. From here on teamSelect compares prices with balance_, and
    // unlockTeam writes it back after a purchase.
    balance_ = store().getInt(keys::kTovikCoins);
    buildPage(kSelectionPage);
    LoadingScene::prefetchPictures();  // what comes after a team is chosen

    // The highest team is built first, so index i holds team kCount - i. With six teams, index 0
    // is team 6 and index 5 is team 1.
    for (int team = teams::kCount; team >= 1; --team) pages_.emplace_back(buildCard(team));
    std::vector<platform::Layer*> pages;
    for (auto& page : pages_) pages.push_back(static_cast<platform::Layer*>(page.get()));
    pageList_ = VerticalScrollLayer::layerWithLayers(pages, kListGap);
    pageList_->setPosition(0, kListHiddenY);
    addChild(pageList_, 1);

    balanceLabel_ = platform::Label::create(std::to_string(balance_), kFont, kBalanceFontSize, kBalanceBox,
                                            platform::TextAlignment::Left);
    balanceLabel_->setColor(kCardTextColor);
    balanceLabel_->setPosition(220, 385);
    panel_->addChild(balanceLabel_, 1);
    addStroke(balanceLabel_, kBalanceFontSize, kBalanceBox, platform::TextAlignment::Left);

    startIntro();
    schedule(&SelectionScene::checkPage);
}

platform::Layer* SelectionScene::buildCard(int team) {
    platform::Layer* page = platform::Layer::create();
    const bool unlocked = store().getBool(keys::teamUnlock(team));

    platform::Sprite* frame = platform::Sprite::createWithSpriteFrameName(assets::kCardFrame);
    frame->setPosition(160, 318);
    page->addChild(frame, 1);

    const std::string picture = teams::cardFrame(team);
    auto* item = platform::MenuItemSprite::create(picture, picture, [this](platform::MenuItemSprite* n) { teamSelect(n); });
    // The tag is how teamSelect learns which team was tapped.
    item->setTag(team);
    platform::Menu* menu = platform::Menu::create({item});
    // Disabled until checkPage finds the card in the visible band.
    menu->setEnabled(false);
    menu->setPosition(160, 320);
    // The menu, the label and the coin all carry the team number as their tag; unlockTeam searches
    // the lists by it.
    page->addChild(menu, 1, team);
    menus_.emplace_back(menu);

    const std::string text = unlocked ? std::string(teams::cardName(team)) : teams::lockedPriceText(team);
    platform::Label* label =
        platform::Label::create(text, kFont, kCardFontSize, kCardBox, platform::TextAlignment::Right);
    label->setColor(kCardTextColor);
    label->setPosition(125, 287);
    page->addChild(label, 2, team);
    addStroke(label, kCardFontSize, kCardBox, platform::TextAlignment::Right);
    cardLabels_.emplace_back(label);

    // Just the locked cards add a coin, so coinIcons_ can be shorter than menus_ and an index in
    // one does not fit the other.
    if (!unlocked) {
        item->setColor(kLockedTint);
        platform::Sprite* coin = platform::Sprite::createWithSpriteFrameName(assets::kCoinIcon);
        coin->setScale(0.9);
        coin->setPosition(258, 293);
        page->addChild(coin, 2, team);
        coinIcons_.emplace_back(coin);
    }
    return page;
}

void SelectionScene::action1() {
    DecoratedLayer::action1();
    runAfter(0.7, [this] { sfx2(); });  // on the layer: leaving early stops only the list
    // The list waits 0.7 s and moves for 0.3 s, so it reaches its stop 1.0 s after this call.
    pageList_->runAction(Sequence::create(
        {DelayTime::create(0.7),
         EaseExponentialOut::create(MoveTo::create(0.3, {pageList_->position().x, pageList_->stopOf(kFirstShownPage)}))}));
}

void SelectionScene::checkPage(double) {
    const int n = pageList_->getCurrentPage();
    for (std::size_t i = 0; i < menus_.size(); ++i) {
        // The index is signed because the lower bound can be negative: for n = 2 the band is -1 to
        // 1, and cards 0 and 1 are enabled. For n = 6 it is 3 to 5, which are teams 3, 2 and 1.
        const int index = static_cast<int>(i);
        const bool inBand = index >= n - kVisibleCards && index <= n - 1;
        static_cast<platform::Menu*>(menus_[i].get())->setEnabled(inBand);
    }
}

bool SelectionScene::listAtStop() const {
    // The end of a drag by a whole page height leaves the list at another stop: not a tap.
    if (pageList_->lastDragDistance() > kStopTolerance) return false;
    // In double: the list may stand anywhere, and the stored inset may be of any size.
    const double v = std::trunc(pageList_->position().y + topInset_);
    for (int page = VerticalScrollLayer::kLowestStop; page <= pageList_->getTotalPage(); ++page) {
        // Page 1 stops at 0 and page 6, with a height of 100, at -500. A truncated position of
        // -496 is 4 points off and passes; -494 is 6 points off and fails.
        const double stop = (1.0 - page) * pageList_->pageHeight();
        if (std::abs(v - stop) <= kStopTolerance) return true;
    }
    return false;
}

void SelectionScene::teamSelect(Node* item) {
    // The test for leaving keeps a second tap during the outro from changing the stored teams or
    // opening an offer.
    if (!listAtStop() || isLeaving()) return;
    const int team = item->tag();
    playEffect(kButtonSound);

    if (store().getBool(keys::teamUnlock(team))) {
        // Both teams are written and flushed before the scene leaves, because the versus scene
        // reads its pair from these keys.
        store().setInt(keys::kComputerSelect, teams::firstOpponent(team));
        store().setInt(keys::kPlayerSelect, team);
        store().flush();
        startLeaving(kToLoading);
        return;
    }

    const int price = teams::price(team);
    if (balance_ < price) {
        // The pending offer, if any, stays as it was.
        showNotEnoughCoins();
        return;
    }
    // The offer is kept in members because the answer arrives in a later frame. A new offer
    // replaces the one before it.
    pendingPrice_ = price;
    pendingTeam_ = team;
    // Only a confirmation that arrives from now on pays for this offer.
    store().setBool(keys::kUnlockTap, false);
    store().flush();
    // An earlier offer may still have its poll running; removing it first leaves a single poll for
    // the new one.
    unschedule(&SelectionScene::unlockTeam);
    schedule(&SelectionScene::unlockTeam);
    // Shown last, after the old flag is cleared and the poll is set up, so even an immediate
    // answer is seen.
    hostbridge::showMessageBox(offerText(team, price), kOfferTitle);
}

void SelectionScene::unlockTeam(double) {
    if (!store().getBool(keys::kUnlockTap)) return;
    // The flag is used up at once, so one confirmation pays for one offer.
    store().setBool(keys::kUnlockTap, false);
    unschedule(&SelectionScene::unlockTeam);
    // The price is compared again at the moment of payment, so the subtraction can't take the
    // balance below zero. On this path the cleared flag is still flushed.
    if (balance_ < pendingPrice_) {
        store().flush();
        showNotEnoughCoins();
        return;
    }
    balance_ -= pendingPrice_;
    showBalance();
    // The new balance and the unlocked team go out in the same flush, with no flush between paying
    // and receiving.
    store().setInt(keys::kTovikCoins, balance_);
    store().setBool(keys::teamUnlock(pendingTeam_), true);
    store().flush();

    for (auto& coin : coinIcons_) {
        // The node leaves the card but its entry stays in coinIcons_, so the loop doesn't change
        // the list it walks.
        if (coin->tag() == pendingTeam_) coin->removeFromParent(true);
    }
    for (auto& node : cardLabels_) {
        if (node->tag() != pendingTeam_) continue;
        auto* label = static_cast<platform::Label*>(node.get());
        label->setString(teams::cardName(pendingTeam_));
        addStroke(label, kCardFontSize, kCardBox, platform::TextAlignment::Right);
    }
    for (auto& menu : menus_) {
        if (menu->tag() != pendingTeam_) continue;
        // The item has the same tag as the menu that holds it. White takes away the tint buildCard
        // gave the locked card.
        if (Node* cardItem = menu->childByTag(pendingTeam_)) cardItem->setColor(platform::Color3B::white());
    }
}

void SelectionScene::showBalance() {
    balanceLabel_->setString(std::to_string(balance_));
    addStroke(balanceLabel_, kBalanceFontSize, kBalanceBox, platform::TextAlignment::Left);
}

void SelectionScene::outro() {
    DecoratedLayer::outro();
    // Leaving early can find the intro's move still running; it would pull the list against the
    // move below.
    pageList_->stopAllActions();
    pageList_->runAction(Sequence::create(
        {DelayTime::create(0.5), CallFunc::create([this] { pageList_->removeAllChildren(true); }),
         EaseExponentialIn::create(MoveTo::create(0.3, {pageList_->position().x, kListGoneY}))}));
}

void SelectionScene::go() {
    // The page list sits at z 1, so at z 2 the background is drawn over it.
    background_->setZOrder(2);
    if (destination() == kToLoading) {
        Director::get().replaceScene(LoadingScene::scene());
    } else {
        // Each destination other than kToLoading leads back to the menu.
        Director::get().replaceScene(MainMenu::scene());
    }
}

void SelectionScene::releaseKeptNodes() {
    DecoratedLayer::releaseKeptNodes();
    releaseList(pages_);
    releaseList(menus_);
    releaseList(cardLabels_);
    releaseList(coinIcons_);
    // checkPage and listAtStop use pageList_ without a null test, so neither may run between this
    // call and the next buildScene.
    pageList_ = nullptr;
    balanceLabel_ = nullptr;
}

}  // namespace lantag
