#pragma once

#include "mapwriter/MapController.h"
#include "mapwriter/MapStage.h"
#include "mapwriter/MapToolHost.h"
#include "platform/Bitmap.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"
#include "zarn2D/ZarnStage.h"
#include "zarn2D/rendering/Render.h"

#include <functional>
#include <memory>
#include <string>

namespace zarn::mapwriter {

// The desktop map tool: a large map grid with the side panel. It loads a reference image, a Tiled map,
// a level document or a tile sheet, places objects of the types in MapWriter::items, test-runs the level
// in a stage of the class named in the base-class field, and saves the level as a level document, a
// level class's source or a Tiled map. Runs on the runtime's display root, in a window or headless.
class MapTool : public platform::Sprite {
public:
    static constexpr uint32_t TEST_RUN_BACKGROUND = 0xFFEDEDED;

    MapTool(platform::Runtime& runtime, MapToolHost& host);
    ~MapTool() override;

    // Builds the panel and the grid and listens to the runtime; call once the tool is on the display root.
    void init();

    std::shared_ptr<platform::Bitmap> mapBmp; // the tile sheet of "Load Texture"
    std::shared_ptr<MapController> controller;
    std::shared_ptr<MapToolGrid> grid;
    // Draws a map's tilesets by name, any number of them; unset, maps are drawn with one sheet.
    rendering::Render::TilesetImages assetClass;
    std::shared_ptr<ZarnStage> currentRender; // the stage of the test run under way
    std::shared_ptr<MapStage> mapStage = std::make_shared<MapStage>();

    // The Input tab's buttons: a file chooser, then the file. Each file form returns false, with the
    // reason in the status line, when the file cannot be read as what it must be.
    void loadIMG();
    void loadTMX();
    void loadZ2D();
    void loadTexture();
    bool loadImageFile(const std::string& path);
    bool loadMapFile(const std::string& path);
    bool loadZ2DFile(const std::string& path);
    bool loadTextureFile(const std::string& path);

    // The Output tab's buttons: a save chooser suggesting the class field's name, then the file.
    void saveZ2D();
    void saveClassSource();
    void saveTMX();
    bool saveZ2DFile(const std::string& path);
    bool saveClassSourceFile(const std::string& path);
    bool saveTMXFile(const std::string& path);
    static constexpr const char* CLASS_SOURCE_EXTENSION = ".h";

    // A test run of the current level in a new stage of the base class; false when none could start.
    bool render();
    void removeRender();

    void _keyDown(int keyCode);
    // Keeps the panel at the right edge of the display.
    void _resize();

    // The class and base-class names of the fields, each "" while its field holds no qualified name.
    std::pair<std::string, std::string> classNames() const;
    // Sets the class field to the file name up to its first "." when that is a qualified name.
    void fileChosen(const std::string& path);

    // Shows the base class of the document just drawn, so that the field names the class a test run uses.
    void showDocumentBase();
    // The level's extent for a test run, in pixels.
    platform::Rectangle renderBounds() const;

private:
    // The file's image, or nullptr with the reason in the status line.
    std::shared_ptr<platform::BitmapData> _readImage(const std::string& path);
    // Reads the file and hands its text to `load`, which returns the status line or throws.
    bool _readDocument(const std::string& path, const std::function<std::string(const std::string&)>& load);
    bool _save(const std::string& path, const std::string& contents, const std::string& what);
    void _fail(const std::string& message);
    std::shared_ptr<platform::Bitmap> _mapBackground(const TmxProfile& map) const;

    platform::Runtime& _runtime;
    MapToolHost& _host;
    std::string _mapPath;        // the map file loaded, "" when none
    bool _boundsInTiles = false; // the document's bounds are still the loaded map's, in tiles
    std::shared_ptr<platform::Bitmap> _mapPicture; // the loaded map's background under the grid
    std::shared_ptr<char> _alive = std::make_shared<char>();
    platform::ListenerId _keyListener = 0, _resizeListener = 0;
};

} // namespace zarn::mapwriter
