#pragma once
// Team selection: one card per team in a vertical page list, three in view. An unlocked card
// starts the tournament with its team; a locked one (tinted, with its price and a coin)
// offers to unlock the team for coins, paid when the host reports the player's confirmation.

#include <string>

#include "shell/DecoratedLayer.h"
#include "shell/HostBridge.h"
#include "shell/SceneRegistry.h"
#include "shell/Teams.h"

namespace platform {
class Label;
}

namespace lantag {

class VerticalScrollLayer;

class SelectionScene : public SceneFactory<SelectionScene, DecoratedLayer> {
public:
    static constexpr const char* kClassName = scenes::kSelectionScene;
    SelectionScene();

    /// Destinations of `go`: the loading scene, or back to the main menu.
    static constexpr int kToLoading = 1;
    /// A locked card's tint (its label shows the price, teams::lockedPriceText).
    static constexpr platform::Color3B kLockedTint{31, 98, 126};
    static constexpr const char* kOfferTitle = hostbridge::kUnlockTeamTitle;
    /// A tap counts only while the list stands within this many points of a page stop.
    static constexpr int kStopTolerance = 5;
    /// What the player reads when the balance is below the price of the tapped team.
    static constexpr const char* kNotEnoughCoins = teams::kNotEnoughCoins;
    /// The panel behind the cards.
    static constexpr const char* kPanelPicture = assets::kSelectionPanel;

    /// The offer's text for team `team` (2 to 6) at `price`.
    static std::string offerText(int team, int price);

    int balance() const { return balance_; }
    int pendingTeam() const { return pendingTeam_; }
    int pendingPrice() const { return pendingPrice_; }
    VerticalScrollLayer* pageList() const { return pageList_; }

protected:
    void buildScene() override;
    /// The pattern's intro, and the page list comes in at 0.7 s.
    void action1() override;
    /// The pattern's outro, and the page list empties and leaves after 0.5 s.
    void outro() override;
    void go() override;
    void releaseKeptNodes() override;

    /// Builds team `team`'s card as a page and records its pieces.
    platform::Layer* buildCard(int team);
    /// Every frame: only the three cards in the band take taps.
    void checkPage(double dt);
    /// A card was tapped.
    void teamSelect(platform::Node* item);
    /// While an offer is open, every frame: pays for it once the host reports a confirmation.
    void unlockTeam(double dt);
    /// Shows the balance on its label.
    void showBalance();
    /// Whether the list stands still enough at a stop for a tap to count, and the touch was a
    /// tap rather than the end of a drag.
    bool listAtStop() const;

    int balance_ = 0;
    int pendingPrice_ = 0;
    int pendingTeam_ = 0;
    VerticalScrollLayer* pageList_ = nullptr;
    platform::Label* balanceLabel_ = nullptr;
    NodeList pages_;
    NodeList menus_;
    NodeList cardLabels_;
    NodeList coinIcons_;
};

}  // namespace lantag
