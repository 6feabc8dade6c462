/*
 * Lets the player press sprite buttons. A menu registers one touch handler on entering the scene,
 * finds the item under the finger, and follows that touch until it ends, is cancelled or the menu
 * leaves. The item under the finger shows its selected image, and its callback runs if the finger
 * lifts there. tracked_ and trackedTouch_ hold this state: an id of -1 means no touch is followed,
 * while a null item with a valid id means the finger has slid off.
 */
#include "platform/nodes/Menu.h"

#include "platform/core/EngineContext.h"
#include "platform/nodes/Sprite.h"
#include "platform/render/Renderer.h"

namespace platform {

// --- MenuItemSprite ----------------------------------------------------------------------------

MenuItemSprite::MenuItemSprite() { setAnchorPoint({0.5, 0.5}); }
MenuItemSprite::~MenuItemSprite() = default;

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, Callback callback) {
    MenuItemSprite* item = make<MenuItemSprite>();
    item->callback_ = std::move(callback);
    // The normal image goes first because it sets the content size by which the selected image is
    // centred.
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    return item;
}

MenuItemSprite* MenuItemSprite::create(const std::string& normalFrame, const std::string& selectedFrame,
                                       Callback callback) {
    return create(Sprite::createWithSpriteFrameName(normalFrame), Sprite::createWithSpriteFrameName(selectedFrame),
                  std::move(callback));
}

void MenuItemSprite::setNormalImage(Sprite* normal) {
    if (normal == normal_) return;
    if (normal_) removeChild(normal_);
    normal_ = normal;
    if (normal_) {
        // The item takes the normal image's size, which is also its touch area. Passing null
        // removes the image but keeps the last size.
        setContentSize(normal_->contentSize());
        addChild(normal_);
        placeImage(normal_);
        // The size may have changed, so the other image has to be centred again.
        if (selectedImage_) placeImage(selectedImage_);
    }
    showState();
}

void MenuItemSprite::setSelectedImage(Sprite* selected) {
    if (selected == selectedImage_) return;
    if (selectedImage_) removeChild(selectedImage_);
    selectedImage_ = selected;
    if (selectedImage_) {
        addChild(selectedImage_);
        placeImage(selectedImage_);
    }
    showState();
}

void MenuItemSprite::placeImage(Sprite* image) {
    const Size s = contentSize();
    image->setPosition(s.width / 2, s.height / 2);
}

void MenuItemSprite::showState() {
    // Without a selected image the normal one stays visible, so a pressed item never disappears.
    const bool showSelected = selected_ && selectedImage_ != nullptr;
    if (normal_) normal_->setVisible(!showSelected);
    if (selectedImage_) selectedImage_->setVisible(showSelected);
}

void MenuItemSprite::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Clears the highlight of an item disabled while pressed; enabling does not bring it back.
    if (!enabled_) unselected();
}

void MenuItemSprite::selected() {
    selected_ = true;
    showState();
}

void MenuItemSprite::unselected() {
    selected_ = false;
    showState();
}

void MenuItemSprite::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the item's last other holder; keep it until the call returns.
    RefPtr<MenuItemSprite> self(this);
    // A copy is called, so the function stays alive even if callback_ is replaced during the call.
    Callback callback = callback_;
    callback(this);
}

bool MenuItemSprite::containsWorldPoint(Vec2 world) const {
    const Size s = contentSize();
    // The point is brought into the item's own space, so its position and scale, and those of its
    // parents, are accounted for.
    return Rect{0, 0, s.width, s.height}.containsPoint(convertToNodeSpace(world));
}

void MenuItemSprite::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // Node::visit draws the images inside this tint, so they take on the item's opacity and
    // colour. Each push needs its pop, which is why the hidden case returns first.
    renderer.pushTint(opacity(), color());
    Node::visit(renderer, parentToWorld);
    renderer.popTint();
}

// --- Menu ------------------------------------------------------------------------------------

Menu::~Menu() = default;

Menu* Menu::create(std::initializer_list<MenuItemSprite*> items) {
    return create(std::vector<MenuItemSprite*>(items));
}

Menu* Menu::create(const std::vector<MenuItemSprite*>& items) {
    Menu* menu = make<Menu>();
    for (MenuItemSprite* item : items) {
        // Null entries are skipped, so a caller may list optional items.
        if (item) menu->addChild(item);
    }
    return menu;
}

bool Menu::init() {
    // The origin is at the position: the content box is the screen, anchored at its corner.
    setAnchorPoint({0, 0});
    setContentSize(kDesignSize);
    return true;
}

std::vector<MenuItemSprite*> Menu::items() const {
    std::vector<MenuItemSprite*> list;
    for (Node* child : children()) {
        if (auto* item = dynamic_cast<MenuItemSprite*>(child)) list.push_back(item);
    }
    return list;
}

void Menu::alignItemsVerticallyWithPadding(double gap) {
    const std::vector<MenuItemSprite*> list = items();
    if (list.empty()) return;
    // Three items 40 high with a gap of 10 total 140: top starts at 70 and the centres land at 50,
    // 0 and -50. Heights include the item's scale, and the column is centred on the menu's origin.
    double total = gap * static_cast<double>(list.size() - 1);
    for (MenuItemSprite* item : list) total += item->contentSize().height * item->scaleY();
    double top = total / 2;
    for (MenuItemSprite* item : list) {
        const double h = item->contentSize().height * item->scaleY();
        item->setPosition(0, top - h / 2);
        top -= h + gap;
    }
}

void Menu::onEnter() {
    // Registered before the children enter, so menus follow tree order at equal priority.
    TouchHandler handler;
    // The handlers hold a bare pointer to the menu, so the registration must not outlive it.
    handler.began = [this](const Touch& t) { return touchBegan(t); };
    handler.moved = [this](const Touch& t) { touchMoved(t); };
    handler.ended = [this](const Touch& t) { touchEnded(t); };
    handler.cancelled = [this](const Touch& t) { touchCancelled(t); };
    requireEngine().addTouchHandler(this, kTouchPriority, true, std::move(handler));
    Node::onEnter();
}

void Menu::onExit() {
    // Leaving in mid-touch drops the highlight and the id, so the menu can take a new touch when
    // it enters again.
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
    trackedTouch_ = -1;
    Node::onExit();  // removes the touch registration
}

bool Menu::isShown() const {
    // A hidden ancestor hides the menu without changing the menu's own flag, so the whole parent
    // chain is checked.
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItemSprite* Menu::itemAt(Vec2 world) const {
    const std::vector<MenuItemSprite*> list = items();
    // The item drawn last is on top.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        MenuItemSprite* item = *it;
        if (item->isEnabled() && item->isVisible() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    // One finger at a time: a second touch is refused while the first is followed. Returning false
    // leaves the touch unclaimed.
    if (trackedTouch_ != -1 || !enabled_ || !isShown()) return false;
    MenuItemSprite* item = itemAt(touch.location);
    if (!item) return false;
    tracked_ = item;
    trackedTouch_ = touch.id;
    item->selected();
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (touch.id != trackedTouch_) return;
    MenuItemSprite* item = itemAt(touch.location);
    // The same item, or still none, needs no change. Off every item tracked_ becomes null but the
    // id stays, so sliding back, or onto another item, selects again.
    if (item == tracked_.get()) return;
    if (tracked_) tracked_->unselected();
    tracked_ = item;
    if (item) item->selected();
}

void Menu::touchEnded(const Touch& touch) {
    if (touch.id != trackedTouch_) return;
    // The local reference keeps the item alive while the menu's state is cleared. Clearing comes
    // before activate because the callback may change or remove the menu, and no member is touched
    // after it.
    RefPtr<MenuItemSprite> item = tracked_;
    tracked_ = nullptr;
    trackedTouch_ = -1;
    if (!item) return;
    item->unselected();
    // Fired only when the finger is lifted on the item.
    if (item->parent() == this && item->containsWorldPoint(touch.location)) item->activate();
}

void Menu::touchCancelled(const Touch& touch) {
    if (touch.id != trackedTouch_) return;
    // A cancelled touch only removes the highlight; the callback does not run.
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
    trackedTouch_ = -1;
}

void Menu::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // Wraps the items' own tints, so fading or colouring the menu affects all its children.
    renderer.pushTint(opacity(), color());
    Node::visit(renderer, parentToWorld);
    renderer.popTint();
}

}  // namespace platform
