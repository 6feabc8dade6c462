#pragma once
// Menus of sprite buttons.
//
// A MenuItemSprite shows its normal picture, or its selected picture while a finger is on
// it, and calls its callback when the finger is lifted on it. A disabled item shows its
// normal picture and takes no touches. Items anchor at their centre.
//
// A Menu holds items as children. Its origin is at its position (items are placed relative
// to it). While in a running tree it is a targeted touch handler at priority -128 that
// swallows the touches it claims, and it claims a touch only when it begins on an enabled,
// visible item. A menu's and an item's opacity and colour apply to the item's pictures (a
// menu at opacity 0 draws nothing and still takes touches).

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Touch.h"

namespace platform {

class Sprite;

class MenuItemSprite : public Node {
public:
    using Callback = std::function<void(MenuItemSprite* sender)>;

    /// An item of two pictures (retained as children; `selected` may be null: the normal
    /// picture then stays). The item's size is the normal picture's.
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, Callback callback);
    /// The same from two frame names of the engine's frame cache.
    static MenuItemSprite* create(const std::string& normalFrame, const std::string& selectedFrame, Callback callback);
    std::string kindName() const override { return "MenuItemSprite"; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Shows the selected picture (the menu calls this while a finger is on the item).
    void selected();
    /// Shows the normal picture again.
    void unselected();
    bool isSelected() const { return selected_; }
    /// Calls the callback (when enabled).
    void activate();

    void setNormalImage(Sprite* normal);
    void setSelectedImage(Sprite* selected);
    Sprite* normalImage() const { return normal_; }
    Sprite* selectedImage() const { return selectedImage_; }
    /// Whether a point in world (design) coordinates lies on the item.
    bool containsWorldPoint(Vec2 world) const;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    MenuItemSprite();
    ~MenuItemSprite() override;
    template <class T, class... A>
    friend T* make(A&&...);

private:
    void placeImage(Sprite* image);
    void showState();

    Sprite* normal_ = nullptr;         // children, held by the tree
    Sprite* selectedImage_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class Menu : public Node {
public:
    static constexpr int kTouchPriority = -128;

    static Menu* create(std::initializer_list<MenuItemSprite*> items);
    static Menu* create(const std::vector<MenuItemSprite*>& items);
    static Menu* create() { return create(std::vector<MenuItemSprite*>{}); }
    std::string kindName() const override { return "Menu"; }

    /// Stacks the items in a column centred on the menu's origin, the first on top, `gap`
    /// points apart.
    void alignItemsVerticallyWithPadding(double gap);
    /// A disabled menu claims no touches.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The items in drawing order (by z-order, then as they were added).
    std::vector<MenuItemSprite*> items() const;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    Menu() = default;
    ~Menu() override;
    bool init() override;
    template <class T, class... A>
    friend T* make(A&&...);

private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);
    MenuItemSprite* itemAt(Vec2 world) const;
    bool isShown() const;

    RefPtr<MenuItemSprite> tracked_;  // the item under the claimed touch, if any
    int trackedTouch_ = -1;               // id of the claimed touch, -1 when none
    bool enabled_ = true;
};

}  // namespace platform
