/*
 * Finds the showable assets under the resource root and lays them out as pages of a grid, turned
 * by hand or written out as pictures. init collects the items once; showPage then drops the node
 * of the page before and builds a fresh one, and addItemNode fills each cell with a caption and
 * the asset. Taps, keys and renderPages all go through showPage, which keeps the page index in
 * range. renderPages steps and draws the director, so this scene must already be the running one.
 */
#include "GalleryScene.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/labels/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/ScrollView.h"

namespace {

using engine::Label;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr float kHeaderHeight = 28;
constexpr float kCaptionHeight = 12;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Shrinks a node to fit a box (never enlarges it) and centres it there.
void fitInto(Node* node, const Rect& box) {
    const Size& size = node->getContentSize();
    float scale = 1;
    if (size.width > 0 && size.height > 0) {
        // The tighter side decides: a 400 by 200 node in a 100 by 80 box gets min(1, 0.25, 0.4) =
        // 0.25. A node with an empty side skips this, which would divide by zero, and stays at
        // scale 1.
        scale = std::min({1.0f, box.size.width / size.width, box.size.height / size.height});
    }
    node->setScale(scale);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(Vec2(box.getMidX(), box.getMidY()));
}

Label* caption(const std::string& text, float width) {
    Label* label = Label::createWithSystemFont(text, "Helvetica", 7, Size(width, 0),
                                               engine::TextHAlignment::Center);
    label->setColor(engine::Color3B{60, 60, 70});
    return label;
}

}  // namespace

std::vector<Gallery::Item> Gallery::collectItems(const std::string& resourceRoot) {
    std::vector<Item> found;
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(resourceRoot, error), end;
    // is_regular_file and relative report into the same `error`, but increment sets it anew before
    // the loop tests it. So one unreadable entry is passed over, while a failed step, or a root
    // that cannot be opened, ends the walk with what was found so far.
    for (; !error && walk != end; walk.increment(error)) {
        if (!walk->is_regular_file(error)) {
            continue;
        }
        std::string file = std::filesystem::relative(walk->path(), resourceRoot, error).string();
        // An empty path means that relative failed. The dot test sees only the start of the whole
        // path, so it covers dot files and dot folders directly under the root.
        if (file.empty() || file[0] == '.') {
            continue;
        }
        if (endsWith(file, ".png")) {
            found.push_back({Kind::Picture, file});
        } else if (endsWith(file, ".fnt")) {
            found.push_back({Kind::BitmapFont, file});
        } else if (endsWith(file, ".ttf") || endsWith(file, ".ttc")) {
            // A property list has to be read to tell an effect from a sheet; the key maxParticles
            // marks the effect. It is read by its full path, while the item keeps the relative
            // one.
            found.push_back({Kind::Font, file});
        } else if (endsWith(file, ".plist") && engine::FileUtils::getInstance()
                                                       .getValueMapFromFile(walk->path().string())
                                                       .count("maxParticles") != 0) {
            found.push_back({Kind::Particles, file});
        }
    }
    // A directory walk comes in no fixed order; sorting keeps an item on the same page from run to
    // run.
    std::sort(found.begin(), found.end(),
              [](const Item& a, const Item& b) { return a.file < b.file; });
    return found;
}

Gallery* Gallery::create() {
    return engine::createAutoreleased<Gallery>();
}

bool Gallery::init() {
    if (!Scene::init()) {
        return false;
    }
    items = collectItems(engine::FileUtils::getInstance().getResourceRoot());
    Size window = engine::Director::getInstance().getWinSize();
    // The ground belongs to the scene and not to pageNode, so it stays when showPage changes the
    // page.
    addChild(engine::LayerColor::create(engine::Color4B{236, 236, 240, 255}, window.width,
                                        window.height));

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // The side is judged where the touch ends, against the width taken at init. With a width of
    // 320, x = 160 goes forward and 159 goes back.
    touches->onTouchEnded = [this, window](engine::Touch* touch, engine::Event*) {
        showPage(page + (touch->getLocation().x >= window.width / 2 ? 1 : -1));
    };
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        using Key = engine::EventKeyboard::KeyCode;
        if (code == Key::KEY_RIGHT_ARROW || code == Key::KEY_DOWN_ARROW) {
            showPage(page + 1);
        } else if (code == Key::KEY_LEFT_ARROW || code == Key::KEY_UP_ARROW) {
            showPage(page - 1);
        }
    };
    engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
    showPage(0);
    return true;
}

int Gallery::getPageCount() const {
    // Rounds up: 24 items give 35 / 12 = 2 pages, 25 give 36 / 12 = 3. No items still count as one
    // page, which keeps the upper bound of the clamp in showPage from falling below 0.
    return std::max(1, static_cast<int>((items.size() + kItemsPerPage - 1) / kItemsPerPage));
}

void Gallery::showPage(int index) {
    // Asking past either end builds the end page again, which also starts its effects afresh.
    page = std::clamp(index, 0, getPageCount() - 1);
    if (pageNode != nullptr) {
        pageNode->removeFromParent();
    }
    // Replaced straight after the removal, so that nothing goes on using the old node through this
    // pointer.
    pageNode = Node::create();
    addChild(pageNode);
    Size window = engine::Director::getInstance().getWinSize();
    char title[64];
    std::snprintf(title, sizeof title, "Gallery  %d / %d  (%zu items)", page + 1, getPageCount(),
                  items.size());
    Label* header = Label::createWithSystemFont(title, "Helvetica", 12);
    header->setColor(engine::Color3B{30, 30, 40});
    header->setPosition(Vec2(window.width / 2, window.height - kHeaderHeight / 2));
    pageNode->addChild(header);

    float cellWidth = window.width / kColumns;
    float cellHeight = (window.height - kHeaderHeight) / kRows;
    std::size_t first = static_cast<std::size_t>(page) * kItemsPerPage;
    for (std::size_t i = first; i < items.size() && i < first + kItemsPerPage; ++i) {
        int slot = static_cast<int>(i - first);
        // The origin is the cell's lower left corner and y grows upwards, hence the + 1 on the
        // row. In a window 480 high, cells are (480 - 28) / 4 = 113 high; slot 4 is column 1, row
        // 1, and its bottom lies at 480 - 28 - 2 * 113 = 226.
        Rect cell(
            static_cast<float>(slot % kColumns) * cellWidth,
            window.height - kHeaderHeight - static_cast<float>(slot / kColumns + 1) * cellHeight,
            cellWidth, cellHeight);
        addItemNode(items[i], cell);
    }
}

void Gallery::addItemNode(const Item& item, const Rect& cell) {
    const float margin = 4;
    // What the caption strip and the margins leave: a cell of 100 by 113 gives a box of 92 by 93.
    Rect box(cell.origin.x + margin, cell.origin.y + kCaptionHeight + margin,
             cell.size.width - 2 * margin, cell.size.height - kCaptionHeight - 2 * margin);
    // The caption goes in before the asset is loaded, so a cell whose asset fails still names its
    // file.
    Label* name = caption(item.file, cell.size.width - 2 * margin);
    name->setPosition(Vec2(cell.getMidX(), cell.origin.y + kCaptionHeight / 2 + 2));
    pageNode->addChild(name);

    Node* shown = nullptr;
    switch (item.kind) {
        case Kind::Picture:
            shown = engine::Sprite::create(item.file);
            break;
        case Kind::BitmapFont:
            shown = Label::createWithBMFont(item.file, "Jelly Run\n0123456789");
            break;
        case Kind::Font:
            // The sample has Chinese characters only for fonts with "wqy" in their path; the
            // others get Latin letters and digits.
            shown = Label::createWithTTF(
                item.file.find("wqy") != std::string::npos ? "果冻 Jelly 0123" : "Jelly Run 0123",
                item.file, 14);
            if (shown != nullptr) {
                static_cast<Label*>(shown)->setColor(engine::Color3B{20, 20, 30});
            }
            break;
        case Kind::Particles: {
            // A window onto the effect keeps a screen-wide one inside its cell.
            engine::ParticleSystem* system = engine::ParticleSystem::create(item.file);
            if (system == nullptr) {
                break;
            }
            engine::ScrollView* view = engine::ScrollView::create(box.size);
            view->setTouchEnabled(false);
            view->setPosition(box.origin);
            // Most effects are light on light; a dark ground shows them.
            view->getContainer()->addChild(engine::LayerColor::create(
                engine::Color4B{36, 36, 56, 255}, box.size.width, box.size.height));
            // Relative to the container, since the view itself already stands at box.origin.
            system->setPosition(Vec2(box.size.width / 2, box.size.height / 2));
            system->setScale(0.4f);
            view->getContainer()->addChild(system);
            pageNode->addChild(view);
            if (system->getConfig().duration >= 0) {
                // A burst plays again once it has died away, so it is there to be seen.
                system->schedule(
                    [system](float) {
                        // Both tests are needed: a system that has stopped emitting may still have
                        // particles in flight, and a reset then would cut them off.
                        if (!system->isActive() && system->getParticleCount() == 0) {
                            system->resetSystem();
                        }
                    },
                    "replay");
            } else {
                // An endless effect is shown as it looks after running a while.
                for (int frame = 0; frame < 120; ++frame) {
                    system->update(1.0f / 60);
                }
            }
            // Leaves before fitInto: the view was made at the size of the box and is already on
            // the page.
            return;
        }
    }
    if (shown == nullptr) {
        // The reader has said why; the cell shows the name alone.
        return;
    }
    fitInto(shown, box);
    pageNode->addChild(shown);
}

bool Gallery::renderPages(const std::string& folder, engine::SoftwareRenderer& renderer,
                          unsigned settleFrames) {
    std::error_code error;
    // A failure here is not reported by itself; it shows when the first page cannot be saved.
    std::filesystem::create_directories(folder, error);
    engine::Director& director = engine::Director::getInstance();
    for (int index = 0; index < getPageCount(); ++index) {
        showPage(index);
        // Must come between showPage and the drawing, because a burst starts empty on the freshly
        // built page.
        director.stepFrames(settleFrames);
        director.drawScene(renderer);
        char name[32];
        // Numbers count from 1 and have at least two digits: gallery-01.png, and from the
        // hundredth page on gallery-100.png.
        std::snprintf(name, sizeof name, "/gallery-%02d.png", index + 1);
        if (!renderer.toImage().saveToPng(folder + name)) {
            engine::logError("Gallery: cannot write page %d to '%s'", index + 1, folder.c_str());
            return false;
        }
    }
    engine::log("jellyrun: wrote %d gallery pages of %zu items to %s", getPageCount(), items.size(),
                folder.c_str());
    return true;
}
