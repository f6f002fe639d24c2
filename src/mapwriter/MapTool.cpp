/*
 * Runs the desktop editor: it loads files into the grid, saves the level and starts and ends test
 * runs. init() joins the grid, the side panel and the runtime's key and resize events, and `grid`
 * stays null until then, so it must run before any load. The level itself lives in MapWriter's
 * statics, which loads and edits change and which the save methods and render() read. A test run
 * builds a separate stage from that document, and removeRender() tears it down again. Loads, saves
 * and test runs report their outcome in the controller's status line.
 */
#include "mapwriter/MapTool.h"

#include "mapwriter/MapWriter.h"
#include "platform/DurableFile.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardFocus.h"
#include "platform/WholeFile.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/events/EventManager.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace zarn::mapwriter {

namespace {

using platform::FileDialog;

const FileDialog::Filter IMAGE_FILES{"Image Files (*.jpg;*.gif;*.png)", "*.jpg;*.gif;*.png"};
const FileDialog::Filter MAP_FILES{"TileMap Files (*.tmx)", "*.tmx"};
const FileDialog::Filter LEVEL_FILES{"Zarn2D Files (*.z2d)", "*.z2d"};
const FileDialog::Filter TEXTURE_FILES{"TileMap Texture Files (*.jpg;*.gif;*.png)", "*.jpg;*.gif;*.png"};

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::shared_ptr<platform::BitmapData> decodeImage(const std::string& bytes) {
    return platform::BitmapData::loadImage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace

MapTool::MapTool(platform::Runtime& runtime, MapToolHost& host)
    : controller(std::make_shared<MapController>(*this)), _runtime(runtime), _host(host) {}

// The test run ends first, while the controller is still there to take its status message.
// MapWriter::instance is cleared only if it still points here, so a tool made later keeps its own
// entry.
MapTool::~MapTool() {
    removeRender();
    _runtime.keyboard.keyDown.remove(_keyListener);
    _runtime.stageResized.remove(_resizeListener);
    if (MapWriter::instance == this) MapWriter::instance = nullptr;
}

void MapTool::init() {
    _runtime.scaleMode = platform::ScaleMode::NoScale;
    MapWriter::instance = this;
    mapStage->init();
    grid = mapStage->g;
    // Both callbacks capture `this`, so the grid must not rewrite its document once the tool is
    // gone.
    grid->classNames = [this] { return classNames(); };
    grid->onRewrite = [this] { _boundsInTiles = false; };
    addChild(mapStage);
    controller->init();
    addChild(controller);
    // The grid borrows this list through a plain pointer and does not own it.
    grid->classlist = controller->controller_edit->list_classes.get();
    _keyListener = _runtime.keyboard.keyDown.add(
        _alive, [this](const platform::KeyEvent& event) { _keyDown(event.keyCode); });
    _resizeListener = _runtime.stageResized.add(_alive, [this] { _resize(); });
    // Places the panel at once, without waiting for the first resize event.
    _resize();
}

void MapTool::_resize() {
    controller->x = _runtime.stageWidth() - MapController::WIDTH;
    controller->y = 0;
}

void MapTool::_keyDown(int keyCode) {
    using platform::Keyboard;
    // Escape is tested before the guard below, which would otherwise swallow it: a test run is
    // exactly the state in which currentRender is set.
    if (keyCode == Keyboard::ESCAPE) removeRender();
    // While a field is being typed in, the arrows move its caret, not the level.
    if (currentRender || platform::KeyboardFocus::textField()) return;
    if (keyCode == Keyboard::UP) grid->moveUp();
    if (keyCode == Keyboard::DOWN) grid->moveDown();
    if (keyCode == Keyboard::LEFT) grid->moveLeft();
    if (keyCode == Keyboard::RIGHT) grid->moveRight();
}

std::pair<std::string, std::string> MapTool::classNames() const {
    // A field that is still null counts as an empty name, because the grid holds this callback
    // before controller->init() has run.
    const auto named = [](const std::shared_ptr<platform::TextField>& field) {
        return field && MapWriter::isQualifiedName(field->text) ? field->text : std::string();
    };
    return {named(controller->controller_input->tf_class), named(controller->controller_input->tf_baseClass)};
}

void MapTool::fileChosen(const std::string& path) {
    const std::string name = fileName(path);
    // The cut is at the first dot: "cave.v2.tmx" gives "cave", and a name without a dot is taken
    // whole. "2cave.tmx" gives "2cave", which starts with a digit, so the class field keeps its
    // text.
    const std::string className = name.substr(0, name.find('.'));
    if (MapWriter::isQualifiedName(className)) controller->controller_input->tf_class->text = className;
}

void MapTool::showDocumentBase() {
    // A base that is no qualified name leaves the field as it was.
    if (MapWriter::isQualifiedName(MapWriter::metaXML.base))
        controller->controller_input->tf_baseClass->text = MapWriter::metaXML.base;
}

void MapTool::_fail(const std::string& message) {
    controller->setStatus(message);
}

// ---- Input ---------------------------------------------------------------------------------------

void MapTool::loadIMG() {
    // When the chooser returns no path, nothing is loaded and the status line stays as it is; the
    // other choosers work alike.
    if (const auto path = _host.openFile(IMAGE_FILES)) loadImageFile(*path);
}
void MapTool::loadTMX() {
    if (const auto path = _host.openFile(MAP_FILES)) loadMapFile(*path);
}
void MapTool::loadZ2D() {
    if (const auto path = _host.openFile(LEVEL_FILES)) loadZ2DFile(*path);
}
void MapTool::loadTexture() {
    if (const auto path = _host.openFile(TEXTURE_FILES)) loadTextureFile(*path);
}

std::shared_ptr<platform::BitmapData> MapTool::_readImage(const std::string& path) {
    fileChosen(path);
    const auto bytes = platform::WholeFile::read(path);
    // A file that cannot be read and bytes that do not decode both end as a null image, with the
    // same message.
    auto image = bytes ? decodeImage(*bytes) : nullptr;
    if (!image) _fail(fileName(path) + " is not an image that can be read.");
    return image;
}

bool MapTool::_readDocument(const std::string& path,
                            const std::function<std::string(const std::string&)>& load) {
    fileChosen(path);
    const auto text = platform::WholeFile::read(path);
    // Everything `load` throws as a std::exception becomes a status message and a false result
    // here, so the loaders may throw freely. They should finish the steps that can fail on bad
    // input before they change the level.
    try {
        if (!text) throw LevelDataError("the file cannot be read");
        controller->setStatus(load(*text));
        return true;
    } catch (const std::exception& error) {
        _fail(fileName(path) + " cannot be loaded: " + error.what());
        return false;
    }
}

bool MapTool::loadImageFile(const std::string& path) {
    const auto image = _readImage(path);
    if (!image) return false;
    // This is an alias of the shared pointer, so the assignment below replaces the reference image
    // for the grid too. The old bitmap has to leave its parent first, since its last handle here
    // is then overwritten.
    auto& reference = MapControlInput::loader;
    if (reference && reference->parent) reference->parent->removeChild(*reference);
    reference = std::make_shared<platform::Bitmap>(image);
    reference->scaleX = reference->scaleY = MapWriter::_scale;
    mapStage->addUnderGrid(reference);
    controller->setStatus("Reference image " + fileName(path) + " under the grid.");
    return true;
}

std::shared_ptr<platform::Bitmap> MapTool::_mapBackground(const TmxProfile& map) const {
    // The sources are tried in order: tilesets by name if assetClass is set, then the sheet from
    // loadTextureFile, then MapWriter::mapImage. The sheet may still be null, and callers must
    // expect a null picture.
    if (assetClass) return rendering::Render::fullTmxBmp(map, assetClass);
    const platform::BitmapData* sheet = mapBmp ? mapBmp->bitmapData.get() : MapWriter::mapImage.get();
    return rendering::Render::tmxBmp(map, sheet);
}

bool MapTool::loadMapFile(const std::string& path) {
    return _readDocument(path, [&](const std::string& text) {
        // The text is parsed twice: the profile supplies objects and art, while the XML tree is
        // kept for stageTMX(). Both parses and the conversion come before the first change, so a
        // malformed map leaves the earlier map and level in place.
        const TmxProfile map = TmxProfile::parse(text);
        auto parsed = std::make_unique<pugi::xml_document>();
        if (!parsed->load_string(text.c_str())) throw LevelDataError("the file is not an XML document");
        const Z2dDocument document = MapWriter::TMX_to_Z2D(map);
        if (_mapPicture && _mapPicture->parent) _mapPicture->parent->removeChild(*_mapPicture);
        _mapPicture = _mapBackground(map);
        if (_mapPicture) {
            // The art takes the grid's own scale so that its tiles line up with the cells.
            _mapPicture->scaleX = _mapPicture->scaleY = grid->_scale;
            mapStage->addUnderGrid(_mapPicture);
        }
        MapWriter::loadedTMX = std::move(parsed);
        // render() reads the map again from this path, so a test run shows the file as it is on
        // the disk by then.
        _mapPath = path;
        grid->drawFromXML(document);
        showDocumentBase();
        // Set only after drawing: a rewrite of the document during drawFromXML() runs onRewrite,
        // which would clear a flag set earlier.
        _boundsInTiles = true;
        return "Loaded " + fileName(path) + ": " + std::to_string(document.objects.size()) + " objects.";
    });
}

bool MapTool::loadZ2DFile(const std::string& path) {
    return _readDocument(path, [&](const std::string& text) {
        // Parsing comes first, so a malformed document throws before the grid is touched.
        const Z2dDocument document = Z2dDocument::parse(text);
        grid->drawFromXML(document);
        showDocumentBase();
        // A document's bounds are read as its writer wrote them: a loaded map's in tiles, the grid's in
        // pixels.
        _boundsInTiles = false;
        return "Added " + std::to_string(document.objects.size()) + " objects from " + fileName(path) + ".";
    });
}

bool MapTool::loadTextureFile(const std::string& path) {
    const auto image = _readImage(path);
    if (!image) return false;
    // A picture already under the grid is not redrawn. The new sheet serves maps loaded from now
    // on and the background of the next test run, unless assetClass is set.
    mapBmp = std::make_shared<platform::Bitmap>(image);
    controller->setStatus("Maps are drawn with " + fileName(path) + ".");
    return true;
}

// ---- Output --------------------------------------------------------------------------------------

void MapTool::saveZ2D() {
    // With "Cave" in the class field the chooser is offered "Cave.z2d".
    if (const auto path = _host.saveFile(controller->controller_input->tf_class->text + ".z2d"))
        saveZ2DFile(*path);
}
void MapTool::saveClassSource() {
    if (const auto path =
            _host.saveFile(controller->controller_input->tf_class->text + CLASS_SOURCE_EXTENSION))
        saveClassSourceFile(*path);
}
void MapTool::saveTMX() {
    if (const auto path = _host.saveFile(controller->controller_input->tf_class->text + ".tmx"))
        saveTMXFile(*path);
}

bool MapTool::_save(const std::string& path, const std::string& contents, const std::string& what) {
    if (!platform::DurableFile::write(path, contents)) {
        _fail(fileName(path) + " could not be written.");
        return false;
    }
    controller->setStatus(what + " saved as " + fileName(path) + ".");
    return true;
}

bool MapTool::saveZ2DFile(const std::string& path) {
    return _save(path, MapWriter::stageXML.toXml(), "Level document");
}

bool MapTool::saveClassSourceFile(const std::string& path) {
    try {
        // The source text is built before _save() is entered, so a rejected class name leaves an
        // existing file untouched.
        return _save(path, MapWriter::stageClassSource(), "Level class");
    } catch (const LevelDataError& error) {
        _fail(std::string("No class source: ") + error.what());
        return false;
    }
}

bool MapTool::saveTMXFile(const std::string& path) {
    return _save(path, MapWriter::stageTMX(), "Tiled map");
}

// ---- Test run ------------------------------------------------------------------------------------

platform::Rectangle MapTool::renderBounds() const {
    const Z2dMeta& meta = MapWriter::metaXML;
    // Fractions are cut before any scaling. Bounds of 40.9 by 30 in tiles become 40 by 30, which
    // with 32-pixel tiles gives 1280 by 960 pixels; bounds already in pixels are returned after
    // the cut alone.
    const double w = std::trunc(meta.boundsW), h = std::trunc(meta.boundsH);
    if (!_mapPath.empty() && _boundsInTiles)
        return {0, 0, w * MapWriter::_tileWidth, h * MapWriter::_tileHeight};
    return {0, 0, w, h};
}

bool MapTool::render() {
    // The old run goes before the new stage is made, because its teardown also calls
    // EventManager::clear(), which is not limited to one stage.
    removeRender();
    const std::string base = MapWriter::metaXML.base;
    std::shared_ptr<ZarnStage> stage = _host.makeStage(base);
    if (!stage) {
        _fail("No stage class is named " + base + ".");
        return false;
    }
    stage->bounds = renderBounds();
    // Each side is at least one pixel, so a level with bounds of 0 by 0 still gets a 1 by 1
    // background bitmap. The stage's own bounds keep their zeros.
    const platform::Rectangle size{0, 0, std::max(1.0, stage->bounds.width),
                                   std::max(1.0, stage->bounds.height)};
    // The map's art over the level's colour block, so that no grid shows through its empty cells.
    std::shared_ptr<platform::Bitmap> background =
        rendering::Render::getColorSprite(TEST_RUN_BACKGROUND, size);
    if (!_mapPath.empty()) {
        if (const auto text = platform::WholeFile::read(_mapPath)) {
            try {
                if (const auto art = _mapBackground(TmxProfile::parse(*text))) {
                    const platform::BitmapData& pixels = *art->bitmapData;
                    rendering::Render::writeBmd(pixels,
                                                {0, 0, double(pixels.width()), double(pixels.height())},
                                                *background->bitmapData, 0, 0);
                }
            } catch (const std::exception&) {
                // The map changed on the disk since it was loaded: the colour block alone stands in.
            }
        }
    }
    // The background is the stage's before the level is built: walls drawn on it need no art of their own.
    stage->bg = background;
    // Holds what loadZ2D() reports as left out; the level still runs without it, and the status
    // line shows the first entry only.
    std::vector<std::string> skipped;
    try {
        skipped = stage->loadZ2D(MapWriter::stageXML);
    } catch (const LevelDataError& error) {
        // Nothing has been put on the display root and currentRender is still null, so returning
        // here leaves the tool in editing mode with nothing to undo.
        _fail(std::string("The level cannot be built: ") + error.what());
        return false;
    }
    // Index 0 puts the background beneath the objects that loadZ2D() has already added to the
    // display.
    stage->display->addChildAt(background, 0);
    _runtime.stage->addChild(stage->display);
    // Recorded before the stage starts, so that a removeRender() called during the start finds the
    // run and ends it.
    currentRender = stage;
    _host.startStage(*stage);
    controller->setStatus("Test run in " + base + ". Escape returns to editing." +
                          (skipped.empty() ? "" : " Left out: " + skipped.front()));
    return true;
}

void MapTool::removeRender() {
    // Without a run this does nothing, which lets Escape, render() and the destructor call it at
    // any time.
    if (!currentRender) return;
    // A handle of its own keeps the stage alive to the end of this method, after currentRender has
    // been reset.
    const std::shared_ptr<ZarnStage> stage = currentRender;
    // Paused first, so that the level does not go on running while its bodies are taken away.
    stage->pause();
    // The loop walks a copy, because removing bodies changes the stage's own list and would upset
    // an iteration over it.
    const BodyList bodies = stage->objArray;
    for (const auto& body : bodies) {
        body->die();
        stage->removeObj(*body);
    }
    stage->display->removeChildren();
    // Empties the lists of whatever the loop did not cover, such as bodies added while others
    // died.
    stage->objArray.clear();
    stage->staticArray.clear();
    stage->dynamicArray.clear();
    if (stage->display->parent) stage->display->parent->removeChild(*stage->display);
    currentRender = nullptr;
    EventManager::clear();
    controller->setStatus("Test run ended: editing.");
}

} // namespace zarn::mapwriter
