#pragma once

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Point.h"
#include "platform/Sprite.h"
#include "zarn2D/rendering/TextureMap.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace zarn::ui {

// Free data a screen hangs on a button for its action: named texts and numbers.
using FuncData = std::map<std::string, std::variant<std::string, double>>;

// The menu kit's button: a picture cut from the shared interface sheet, the name of the action it
// stands for, and three look images that the game's button classes fill and show from the state
// operations. The menu calls the state operations from the pointer and from its key cursor.
class MenuButton : public platform::Sprite {
public:
    // The interface sheet and its atlas that named buttons copy their picture from; the sheet is set
    // only while a screen is being built.
    static inline std::shared_ptr<platform::BitmapData> spriteSheet;
    static inline std::shared_ptr<rendering::TextureMap> tileMap;
    // Where a record with a type name ("data2") and a colour ("data3") registers that colour; the
    // level editor's colour table sets it.
    static inline std::function<void(const std::string& typeName, uint32_t colour)> recordColour;

    // With a region name the picture is that region of the sheet (none while the sheet or atlas is
    // unset or released); without one it is a transparent 32 x 32 square. Disabled buttons take no pointer
    // input.
    explicit MenuButton(const std::string& regionName = "", double x = 0, double y = 0, bool enabled = true);

    std::shared_ptr<platform::Bitmap> sprite;
    std::string funcRef;
    std::shared_ptr<platform::BitmapData> bitmapObj, bitmapObj_over, bitmapObj_down;
    double distance = 0; // scratch: the menu's nearest-button search writes it

    // The button's top-left corner in stage coordinates, worked out at each read.
    platform::Point menuGrid() const;
    const FuncData& funcData() const { return _funcData; }
    void setFuncData(FuncData data);

    virtual void destroy();
    // Gives the keys to this button: the enclosing menu stops navigating until released.
    void captureDpadCursor();
    void releaseDpadCursor();
    std::string toString() const;

    virtual void over() {}
    virtual void out() {}
    virtual void down() {}
    virtual void up() {}

protected:
    static void _dispose(std::shared_ptr<platform::BitmapData>& image);
    void _setCaptured(bool captured);

private:
    FuncData _funcData;
};

} // namespace zarn::ui
