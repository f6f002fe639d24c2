#pragma once

#include "media/SoundAsset.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/DropShadowFilter.h"
#include "platform/GlowFilter.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "puffet/LevelObjectRegistry.h"
#include "zarn2D/rendering/TextureMap.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace puffet {

// The game's built-in resources outside the level packs: the two sprite sheets and their atlases, the
// shared background slots, the menu music, the sound effects, the font and its text formats, two filters,
// and the classes that level data names. Everything is read from the build's data folder by init.
class Assets {
public:
    // A file of the game's own content that cannot be read as what it must be: the game cannot run.
    struct DamagedContent : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    using SoundAsset = zarn::media::SoundAsset;

    // Where the build puts the content (sheets/, audio/, fonts/).
    static std::filesystem::path dataFolder;
    // The tile size in pixels that init chose; the level stage's tile width and height.
    static int tileSize;

    // The main sheet, encoded, and its pixels in spriteSheet while a screen, an overlay or a level is
    // being built (decodeSpriteSheet, releaseSpriteSheet), so what is built copies its images out of it.
    // Each sheet's encoded bytes are let go once its pixels are kept for the run.
    static std::shared_ptr<const std::vector<uint8_t>> spriteSheet_src;
    static std::shared_ptr<platform::BitmapData> spriteSheet;
    // On a desktop the pixels are decoded once and kept for the run, so no screen change or level start
    // decodes the sheet again; where memory is short (phones) this is false and a release frees them.
    static bool keepSpriteSheet;
    // With keepSpriteSheet, init decodes the sheet beside the rest rather than at its first use: the
    // game's first screens need it; tests and tools that never draw are spared the work.
    static bool decodeSheetAtInit;
    static std::shared_ptr<const std::vector<uint8_t>> animSheet_src;
    // The animation sheet, decoded once by init for the whole run.
    static std::shared_ptr<platform::BitmapData> animSheet;
    // Sprite name to rectangle on the main sheet, and frame name to rectangle on the animation sheet.
    static std::shared_ptr<zarn::rendering::TextureMap> tm, tmAnim;

    // The current world's background picture (none until the level flow sets one).
    static std::shared_ptr<platform::Bitmap> background;
    // Holds background and bgFade; the stage puts it behind the level.
    static std::shared_ptr<platform::Sprite> background_container;
    // The blurred, tinted picture of the previous level, rebuilt by the level flow.
    static std::shared_ptr<platform::Bitmap> bgFade;

    // The menu tunes; title_main is held but nothing plays it.
    static SoundAsset title_mini1, title_mini2, title_mini3, title_main;

    static platform::TextFormat tform_fred, tform_fred20;
    static platform::GlowFilter outline;
    static platform::DropShadowFilter drop;

    // Every level-object class by full type name.
    static LevelObjectRegistry levelObjects;

    // Content files init looked for and did not find (art or sound not built yet), as data-folder paths.
    static std::vector<std::string> missingContent;

    // Once at start-up, before any screen: the font and text formats, the tile size, the atlases, the
    // animation sheet, the sounds. Only tile size 32 has sheets. Throws DamagedContent when an atlas
    // is there but damaged.
    static void init(int tileSize = 32);

    // Decodes the main sheet unless its pixels are there already.
    static void decodeSpriteSheet();
    // Frees the pixels unless they are kept.
    static void releaseSpriteSheet();

    // A sound effect by its asset name ("swoosh3"); without a sound when there is no such effect.
    static const SoundAsset& soundEffect(const std::string& name);
    // Every sound effect by asset name.
    static std::map<std::string, SoundAsset> soundEffects;

    // The sound-effect assets, by family and number ("button_over1" to "button_over11", ...).
    static const std::vector<std::string>& soundEffectNames();

private:
    static std::shared_ptr<const std::vector<uint8_t>> _embedded(const std::string& member);
    static std::shared_ptr<zarn::rendering::TextureMap> _atlas(const std::string& member);
    // The animation sheet and every sound (and the main sheet's pixels when asked), side by side.
    static void _decodeContent();
};

} // namespace puffet
