/*
 * Builds the song list from the song file and keeps the panel in step with the song chosen by
 * dragging. init loads the panel first, then makes the rows, whose texts go into parallel vectors
 * indexed by song number minus one. From then on the panel's "songNum" text is the record of the
 * current song: the big button and the end of a drag read it back, and showSong writes it. Playing
 * a song stores its number under kNowLevel and replaces the scene.
 */
#include "games/songs/DtwSelectQU.h"

#include <tinyxml2.h>

#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Make.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "games/songs/DtwKeys.h"
#include "games/songs/DtwLayerGame.h"
#include "games/songs/DtwListRules.h"
#include "games/songs/DtwLook.h"
#include "games/songs/DtwSongFile.h"
#include "hall/HallScene.h"
#include "hall/Store.h"

using engine::Vec2;
namespace look = songs::look;

namespace {

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

// The text of a panel text widget, and setting it.
std::string textOf(engine::ui::Widget* w) {
    // dynamic_cast turns a null widget into null, so a name missing from the layout reads as an
    // empty text instead of crashing.
    if (auto* t = dynamic_cast<engine::ui::Text*>(w)) return t->getString();
    if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(w)) return a->getString();
    return "";
}

// A missing widget, or one of another type, is skipped silently.
void setText(engine::ui::Widget* w, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(w)) t->setString(text);
    else if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(w)) a->setString(text);
}

// Left to right: star k is lit when k is below the number of stars earned.
const char* kLitStars[] = {"light_start1", "light_start2", "light_start3"};

}  // namespace

engine::Scene* DtwSelectQU::scene() {
    DtwSelectQU* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

DtwSelectQU* DtwSelectQU::create() { return engine::createWithInit<DtwSelectQU>(); }

// Null before the panel is loaded as well as for an unknown name, so each use has to check or pass
// the result on to something that does.
engine::ui::Widget* DtwSelectQU::panelWidget(const std::string& name) const {
    return _panel ? engine::ui::Helper::seekWidgetByName(_panel, name) : nullptr;
}

bool DtwSelectQU::init() {
    if (!LayerColor::initWithColor(engine::Color4B(255, 255, 255, 255))) return false;
    if (auto* bg = engine::addIfMade(this, engine::Sprite::create(look::kListBackground), Vec2(0, 0), 0.75f))
        bg->setAnchorPoint(Vec2(0, 0));
    _panel = engine::GUIReader::getInstance()->widgetFromJsonFile(look::kListLayout);
    // Nothing works without the panel, so the whole layer fails; a missing background is
    // tolerated.
    if (!_panel) return false;
    addChild(_panel, 10);
    if (auto* cd = panelWidget("CD")) cd->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, 30)));
    if (auto* back = panelWidget("back")) back->addClickEventListener([this](engine::Ref*) { goBack(); });
    if (auto* big = panelWidget("bigImageButton")) {
        // Rows line up with the big button, so this must be read before makeRow runs; without the
        // button the default x stays.
        _rowX = big->getPositionX();
        big->addClickEventListener([this](engine::Ref*) {
            audio()->stopBackgroundMusic();
            // Read at the moment of the click, because dragging changes the number after this
            // listener is set.
            const int n = std::atoi(textOf(panelWidget("songNum")).c_str());
            engine::SettingsStore::getInstance()->setIntegerForKey(songs::keys::kNowLevel, n);
            openSong(n);
        });
    }

    _rowsHolder = engine::Layer::create();
    if (!_rowsHolder) return false;
    _rowsHolder->setAnchorPoint(Vec2(0, 0));
    _rowsHolder->setPosition(Vec2(0, 0));
    addChild(_rowsHolder);
    // The holder's y between drags; each drag is measured from it.
    _restY = _rowsHolder->getPositionY();

    // An existing copy is brought up to date before the read, so the rows are made from the
    // updated data.
    if (songs::SongFile::hasCopy()) songs::SongFile::updateCopy();
    songs::SongFile::Loaded loaded = songs::SongFile::read();
    if (loaded.doc) {
        const tinyxml2::XMLElement* root = loaded.doc->FirstChildElement();
        int i = 0;
        // Rows are numbered from 1 in file order, and that number also picks the music file and
        // the song to play.
        for (const tinyxml2::XMLElement* song = root ? root->FirstChildElement() : nullptr; song;
             song = song->NextSiblingElement())
            makeRow(++i, song);
        // Only a document that came from the copy is written back.
        if (loaded.fromCopy) songs::SongFile::save(*loaded.doc);
    }

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    // With no rows the vectors are empty, so index 0 must not be touched.
    if (_rowCount > 0) {
        setText(panelWidget("songName"), "1." + _songNames[0]);
        setText(panelWidget("max_nums"), _bestScores[0]);
        setText(panelWidget("complateNums"), _bestProgress[0]);
    }
    // The first preview follows the number already in the layout's text; init does not set it.
    playMuisc(std::atoi(textOf(panelWidget("songNum")).c_str()));
    return true;
}

// Makes row i and records its texts. Rows must come in order from 1 without gaps, because song n
// is later looked up at index n - 1.
void DtwSelectQU::makeRow(int i, const tinyxml2::XMLElement* song) {
    _rowCount = i;
    const bool storeRow = i >= songs::kFirstStorePictureRow;
    auto* row = engine::Sprite::create(storeRow ? look::kStoreRowPicture : look::kRowPicture);
    // Stored before the check for a missing picture: a row that cannot be drawn still takes its
    // place, so _rowCount and the vectors stay equal in length.
    _songNames.push_back(songs::textAttribute(song, "name"));
    _bestStars.push_back(songs::textAttribute(song, "l_start"));
    _bestProgress.push_back(songs::textAttribute(song, "complate"));
    _bestScores.push_back(songs::textAttribute(song, "max_nums"));
    // The panel opens on the first song, so its stars are set from that row.
    if (i == 1) setStart(_bestStars.back());
    if (!row) return;
    row->setScale(0.75f);
    row->setPosition(Vec2(_rowX, songs::listRowY(i)));
    row->setTag(i);
    const engine::Size rowSize = row->getContentSize();

    auto* button = engine::ui::Button::create(storeRow ? look::kStoreRowButton : look::kRowButton,
                                              storeRow ? look::kStoreRowButtonPressed : look::kRowButtonPressed);
    const float buttonWidth = look::kRowButtonWidth;
    if (button) {
        // Without this the button would keep the size of its picture and ignore the content size
        // set next.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(engine::Size(look::kRowButtonWidth, look::kRowButtonHeight));
        button->setPosition(Vec2(rowSize.width / 2 + 250, rowSize.height - 130));
        // The tag is how touchEvent learns which row was pressed.
        button->setTag(i);
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchEvent(sender, type); });
        row->addChild(button);
    }
    const struct {
        const char* attribute;
        float size;
        float y;
    } texts[] = {{"name", 30, 127.5f}, {"author", 20, 97.5f}};
    for (const auto& t : texts) {
        auto* label = engine::Label::createWithTTF(songs::textAttribute(song, t.attribute), look::kListFont, t.size);
        if (engine::addIfMade(row, label, Vec2(buttonWidth / 4 + 100, t.y))) {
            label->setTextColor(engine::Color4B::BLACK);
            label->setAnchorPoint(Vec2(0, 0));
        }
    }
    // Each place gets a dark star with a lit one on top, at x 160, 210 and 260. With 2 stars
    // earned the lit ones at 160 and 210 show and the one at 260 is hidden.
    const int lit = songs::litStars(_bestStars.back().c_str());
    for (int k = 0; k < 3; ++k) {
        const Vec2 at(160 + 50.0f * k, 50);
        engine::addIfMade(row, engine::Sprite::create(look::kRowStarDark), at);
        if (auto* star = engine::addIfMade(row, engine::Sprite::create(look::kRowStarLit), at)) star->setVisible(k < lit);
    }
    auto* number = engine::Label::createWithCharMap(look::kRowDigits, look::kRowDigitWidth, look::kRowDigitHeight, '0');
    // Numbers below 10 are drawn larger and 15 points further right; from 10 on they shrink to 0.5
    // to make room for the second digit.
    if (engine::addIfMade(row, number, Vec2(i < 10 ? buttonWidth / 4 + 15 : buttonWidth / 4, 48.75f), i < 10 ? 0.6f : 0.5f))
        number->setString(std::to_string(i));
    _rowsHolder->addChild(row, 0, i);
}

// When no play scene can be made the list stays on screen, though both callers have already
// stopped the preview music.
void DtwSelectQU::openSong(int n) {
    if (engine::Scene* play = DtwLayerGame::scene(n)) engine::Director::getInstance()->replaceScene(play);
    else engine::log("DtwSelectQU: song %d cannot be played", n);
}

void DtwSelectQU::touchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Began, moved and cancelled events are ignored, so a press acts once, on release.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // A store row returns without touching the music or the saved level; only a playable row
    // changes them.
    if (!songs::rowOpensStore(tag)) {
        audio()->stopBackgroundMusic();
        engine::SettingsStore::getInstance()->setIntegerForKey(songs::keys::kNowLevel, tag);
        openSong(tag);
        return;
    }
    engine::addIfMade(this, Store::create(), Vec2(0, 0), 1, 200);
}

void DtwSelectQU::playMuisc(int n) { audio()->playBackgroundMusic(songs::songMusic(n), true); }

void DtwSelectQU::setStart(const std::string& text) {
    const int lit = songs::litStars(text.c_str());
    for (int k = 0; k < 3; ++k)
        if (auto* star = panelWidget(kLitStars[k])) star->setVisible(k < lit);
}

void DtwSelectQU::toAction() {
    for (const char* name : {"songName", "max_nums", "complateNums", kLitStars[0], kLitStars[1], kLitStars[2]}) {
        if (auto* w = panelWidget(name)) {
            // Set to 0 first so that the fade starts from invisible, also when an earlier fade was
            // still running.
            w->setOpacity(0);
            w->runAction(engine::FadeIn::create(1.1f));
        }
    }
}

void DtwSelectQU::goBack() {
    if (engine::Scene* hall = HallScene::createScene()) engine::Director::getInstance()->replaceScene(hall);
    audio()->stopBackgroundMusic();
}

bool DtwSelectQU::onTouchBegan(engine::Touch* touch, engine::Event*) {
    _touchStart = touch->getLocation();
    // Reset here because a tap may end without any move, and the end would otherwise use the
    // previous drag's distance.
    _dragDelta = 0;
    // Claiming the touch is what brings its move and end events here.
    return true;
}

void DtwSelectQU::onTouchMoved(engine::Touch* touch, engine::Event*) {
    _dragDelta = touch->getLocation().y - _touchStart.y;
    // Uses the whole distance since the touch began, not the last step, so nothing adds up. With
    // _restY -100, a start at y 300 and a finger now at 380, the holder goes to -20.
    _rowsHolder->setPositionY(_restY + _dragDelta);
}

// Lets dragEnd turn the drag into a song and a resting place. Both the holder and _restY take that
// y, or the next drag would jump. showSong runs after a plain tap too, so the preview is played
// again.
void DtwSelectQU::onTouchEnded(engine::Touch*, engine::Event*) {
    if (_rowCount < 1) return;
    const int current = std::atoi(textOf(panelWidget("songNum")).c_str());
    const songs::DragEnd end = songs::dragEnd(_restY, _rowsHolder->getPositionY(), _dragDelta, current, _rowCount);
    _rowsHolder->setPositionY(end.holderY);
    _restY = end.holderY;
    showSong(end.song);
}

// n must lie in 1 to _rowCount, since the vectors are indexed unchecked. Writing "songNum" is what
// makes n the current song for the next drag and the big button.
void DtwSelectQU::showSong(int n) {
    toAction();
    playMuisc(n);
    setText(panelWidget("songNum"), std::to_string(n));
    setText(panelWidget("songName"), std::to_string(n) + "." + _songNames[n - 1]);
    setText(panelWidget("max_nums"), _bestScores[n - 1]);
    setText(panelWidget("complateNums"), _bestProgress[n - 1]);
    setStart(_bestStars[n - 1]);
}
