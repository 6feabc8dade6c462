/*
 * Builds a page with its panel, title and back button parked off-screen, then brings them in with
 * delayed actions and sends them out again when the page is left. buildPage has to run before
 * startIntro, because action1 moves the nodes it creates. The decoration objects outlive each
 * single movement: buildDecor places them, startDrift sets them going, and loopMove keeps each one
 * circling. An object's tag, set once in buildDecor, decides its line in all later steps. Leaving
 * goes from backFunc through navigate to outro, and the lower line's last callback hands over to
 * runGo.
 */
#include "shell/DecoratedLayer.h"

#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"
#include "platform/director/Director.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"

namespace lantag {

using platform::CallFunc;
using platform::CallFuncN;
using platform::DelayTime;
using platform::EaseExponentialIn;
using platform::EaseExponentialOut;
using platform::MoveBy;
using platform::MoveTo;
using platform::Node;
using platform::Sequence;
using platform::Vec2;

namespace {
constexpr double kSlide = 0.3;          // back button, title and panel
constexpr double kDecorSlide = 0.5;     // the objects' way in and out
constexpr double kOffScreen = 480;      // how far the objects start and leave beyond the screen
constexpr double kPanelHiddenY = 700;
constexpr double kPanelX = 158;
constexpr double kBackShownX = 65;
constexpr double kTitleShownX = 220;

platform::FiniteTimeAction* slideTo(double seconds, Vec2 to) {
    return EaseExponentialOut::create(MoveTo::create(seconds, to));
}
platform::FiniteTimeAction* slideAway(double seconds, Vec2 to) {
    return EaseExponentialIn::create(MoveTo::create(seconds, to));
}
}  // namespace

DecoratedLayer::DecoratedLayer(const DecorLayout& layout, platform::Color3B strokeColor)
    : GameLayer(cues::kMenu, strokeColor), layout_(layout) {}

DecoratedLayer::~DecoratedLayer() = default;

void DecoratedLayer::buildPage(const PageLook& look) {
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    // Read before any piece is placed, since the title, the button and later the panel subtract it
    // from their heights.
    topInset_ = store().getInt(keys::kYAxis);
    decorObjects_.clear();

    background_ = platform::Sprite::create(assets::kBackgroundPicture);
    background_->setPosition(160, 240);
    addChild(background_, 0);

    panel_ = look.panelIsFrame ? platform::Sprite::createWithSpriteFrameName(look.panel)
                               : platform::Sprite::create(look.panel);
    panel_->setPosition(kPanelX, kPanelHiddenY);
    addChild(panel_, 1);

    title_ = platform::Sprite::createWithSpriteFrameName(look.titleFrame);
    // Half the width past 320 puts the left edge on the screen's right border. The inset is an
    // int, so the division drops the remainder: an inset of 44 lowers a title at 435 by 14, to
    // 421, while the panel in action1 drops by the full 44.
    title_->setPosition(title_->contentSize().width / 2 + 320, look.titleY - topInset_ / 3);
    addChild(title_, 0);

    backItem_ = platform::MenuItemSprite::create(assets::kBackButton, assets::kBackButtonLit, [this](platform::MenuItemSprite*) { backFunc(); });
    backItem_->setPosition(-backItem_->contentSize().width / 2, look.backY - topInset_ / 3);
    backMenu_ = platform::Menu::create({backItem_});
    backMenu_->setPosition(0, 0);
    addChild(backMenu_, 0);
}

void DecoratedLayer::startIntro() {
    callSoon([this] { action1(); });
}

void DecoratedLayer::action1() {
    playEffect(assets::sounds::kUi1);
    buildDecor();
    backItem_->runAction(Sequence::create(
        {DelayTime::create(1.0), slideTo(kSlide, {kBackShownX, backItem_->position().y})}));
    title_->runAction(Sequence::create(
        {DelayTime::create(1.0), slideTo(kSlide, {kTitleShownX, title_->position().y})}));
    // The cue belongs to the layer, so that leaving early stops the panel but not the cue.
    runAfter(0.7, [this] { sfx2(); });
    panel_->runAction(
        Sequence::create({DelayTime::create(0.7), slideTo(kSlide, {panel_->position().x, 230.0 - topInset_})}));
    // The objects need 0.5 s to land, so at 1 s the drift measures its distances from their
    // resting places.
    runAfter(1.0, [this] { action2(); });
}

void DecoratedLayer::action2() { startDrift(); }

// The point walks one step per object and jumps to the lower start at object 7. With kPages,
// object 1 rests at (444, 180), object 2 at (356, 319) and object 7 at (404, -534).
void DecoratedLayer::buildDecor() {
    Vec2 point = layout_.upperStart;
    for (int i = 1; i <= decor::kObjectCount; ++i) {
        if (i == decor::kPerLine + 1) point = layout_.lowerStart;
        // isUpperLine counts from 0 while tags count from 1, hence the subtraction: tag 6 is still
        // upper, tag 7 is lower.
        const bool upper = isUpperLine(i - 1);
        platform::Sprite* object = platform::Sprite::createWithSpriteFrameName(decor::kObjectFrame);
        object->setFlipX(layout_.flipped);
        // The slide undoes exactly this lift: object 1 of kPages is created at y 660 and moves
        // down 480 to 180.
        const double lift = upper ? kOffScreen : -kOffScreen;
        object->setPosition(point.x, point.y + lift);
        addChild(object, 0, i);
        decorObjects_.emplace_back(object);

        auto* slideIn = EaseExponentialOut::create(MoveBy::create(kDecorSlide, {0, -lift}));
        if (upper) {
            object->runAction(Sequence::create({slideIn, CallFuncN::create([this](Node* n) { decorLanded(n); })}));
        } else {
            object->runAction(slideIn);
        }
        point = point + layout_.step;
    }
}

void DecoratedLayer::startDrift() {
    // action2 waits on the layer itself, which slideOutPage does not stop, so it can still arrive
    // during an outro.
    if (isLeaving()) return;
    for (auto& object : decorObjects_) {
        const bool upper = isUpperLine(object->tag() - 1);
        const Vec2 end = upper ? layout_.upperEnd() : layout_.lowerEnd();
        // The first trip covers only what is left of the line, at the same speed for each object,
        // so the spacing holds: object 1 has six steps to go, object 6 just one.
        object->runAction(Sequence::create({MoveTo::create(getSpeed(object->position(), end), end),
                                            CallFuncN::create([this](Node* n) { loopMove(n); })}));
    }
}

// The result is a duration in seconds. A whole line of kPages, from (444, 180) to (-84, 1014), is
// about 987 points and takes about 61.7 s.
double DecoratedLayer::getSpeed(Vec2 from, Vec2 to) { return from.distanceTo(to) / decor::kDriftSpeed; }

// Each lap ends by calling this again. Unlike the first trip in startDrift, a lap runs the whole
// line, so the start is set from the layout and not taken from the object.
void DecoratedLayer::loopMove(Node* object) {
    const bool upper = isUpperLine(object->tag() - 1);
    const Vec2 start = upper ? layout_.upperStart : layout_.lowerStart;
    const Vec2 end = upper ? layout_.upperEnd() : layout_.lowerEnd();
    object->setPosition(start);
    object->runAction(Sequence::create(
        {MoveTo::create(getSpeed(start, end), end), CallFuncN::create([this](Node* n) { loopMove(n); })}));
}

void DecoratedLayer::backFunc() { navigate(kBackDestination); }

void DecoratedLayer::outro() {
    slideOutPage();
    decorOutro(0.8, kOffScreen);
}

void DecoratedLayer::slideOutPage() {
    // A press during the intro: its pending slides would bring these back after the outro.
    panel_->stopAllActions();
    backItem_->stopAllActions();
    title_->stopAllActions();
    panel_->runAction(Sequence::create(
        {DelayTime::create(0.5), slideAway(kSlide, {panel_->position().x, kPanelHiddenY})}));
    backItem_->runAction(slideAway(kSlide, {-backItem_->contentSize().width / 2, backItem_->position().y}));
    title_->runAction(slideAway(kSlide, {title_->contentSize().width / 2 + 320, title_->position().y}));
}

void DecoratedLayer::decorOutro(double delay, double distance) {
    for (auto& object : decorObjects_) {
        const bool upper = isUpperLine(object->tag() - 1);
        const double way = distance > 0 ? distance : object->contentSize().height;
        auto* leave = EaseExponentialIn::create(MoveBy::create(kDecorSlide, {0, upper ? way : -way}));
        if (upper) {
            object->runAction(Sequence::create({DelayTime::create(delay), leave}));
        } else {
            // All six lower objects make this call at the end of their move; runGo lets only the
            // first through.
            object->runAction(
                Sequence::create({DelayTime::create(delay), leave, CallFunc::create([this] { runGo(); })}));
        }
    }
}

void DecoratedLayer::releaseKeptNodes() {
    GameLayer::releaseKeptNodes();
    releaseList(decorObjects_);
    // The teardown has already removed the layer's children by now, so these plain pointers must
    // not be used again.
    background_ = panel_ = title_ = nullptr;
    backItem_ = nullptr;
    backMenu_ = nullptr;
}

}  // namespace lantag
