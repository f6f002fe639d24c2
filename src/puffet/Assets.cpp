/*
 * Loads the font, sprite sheets, atlases and sounds into static members. init() reads the sheet
 * bytes and atlases, then _decodeContent() lists the sounds and decodes them beside the pictures
 * on a few threads. Files that cannot be found are gathered in missingContent and printed at the
 * end, so start-up goes on without them, while a malformed atlas throws DamagedContent.
 * keepSpriteSheet decides whether the main sheet stays decoded or can be released and decoded
 * again from its compressed bytes.
 */
#include "puffet/Assets.h"

#include "platform/Fonts.h"
#include "platform/ParallelFor.h"
#include "platform/WholeFile.h"
#include "puffet/LevelObjectCatalogue.h"
#include "zarn2D/LevelDataError.h"
#include "zarn2D/rendering/Render.h"

#include <iostream>

namespace puffet {

std::filesystem::path Assets::dataFolder = QUENDLE_DATA_DIR;
int Assets::tileSize = 32;
// The compressed main sheet. Dropped after decoding when keepSpriteSheet is set, otherwise held so
// that a released sheet can be decoded again.
std::shared_ptr<const std::vector<uint8_t>> Assets::spriteSheet_src;
std::shared_ptr<platform::BitmapData> Assets::spriteSheet;
bool Assets::keepSpriteSheet = true;
// Counts only together with keepSpriteSheet; in other cases the sheet waits for a call to
// decodeSpriteSheet().
bool Assets::decodeSheetAtInit = false;
std::shared_ptr<const std::vector<uint8_t>> Assets::animSheet_src;
std::shared_ptr<platform::BitmapData> Assets::animSheet;
std::shared_ptr<zarn::rendering::TextureMap> Assets::tm;
std::shared_ptr<zarn::rendering::TextureMap> Assets::tmAnim;
std::shared_ptr<platform::Bitmap> Assets::background;
std::shared_ptr<platform::Sprite> Assets::background_container;
std::shared_ptr<platform::Bitmap> Assets::bgFade;
Assets::SoundAsset Assets::title_mini1;
Assets::SoundAsset Assets::title_mini2;
Assets::SoundAsset Assets::title_mini3;
Assets::SoundAsset Assets::title_main;
platform::TextFormat Assets::tform_fred;
platform::TextFormat Assets::tform_fred20;
platform::GlowFilter Assets::outline{.color = 0x000000, .alpha = 1, .blurX = 2, .blurY = 2, .strength = 10};
platform::DropShadowFilter Assets::drop{
    .distance = 2, .angle = 90, .color = 0x000000, .alpha = 0.5, .blurX = 4, .blurY = 4};
LevelObjectRegistry Assets::levelObjects;
// Paths relative to dataFolder, gathered afresh by each init().
std::vector<std::string> Assets::missingContent;
std::map<std::string, Assets::SoundAsset> Assets::soundEffects;

namespace {

constexpr const char* FONT_FAMILY = "Fredoka One";
constexpr const char* FONT_FILE = "fonts/game.ttf";
constexpr int MEDIUM_QUALITY = 2;

// The sheet members of each tile size, by the names they are asked for: "spriteSheet", the size and
// "_src"; "animSheet", the size and "_src"; "sprites" and the size; "animSprites" and the size.
const std::map<std::string, std::string> EMBEDDED{
    {"spriteSheet32_src", "sheets/spriteSheet32.png"},
    {"sprites32", "sheets/sprites32.xml"},
    {"animSheet32_src", "sheets/animSheet32.png"},
    {"animSprites32", "sheets/animSprites32.xml"},
};

// Sound-effect assets: a family of numbered members, or (count 0) one sound of that name.
struct Family {
    const char* name;
    int count;
};
const std::vector<Family> EFFECT_FAMILIES{
    {"button_over", 11},        {"button_down", 11},   {"button_activates", 5},   {"enemy_hits_wall", 8},
    {"enemy_moves", 4},         {"exit_activates", 7}, {"exit_activates_new", 0}, {"puffet_collects_star", 4},
    {"puffet_dies_outside", 4}, {"puffet_dies", 4},    {"puffet_hits_wall", 4},   {"puffet_moves", 4},
    {"piston_activates", 4},    {"block_fall", 4},     {"block_hit", 6},          {"swoosh", 14},
};

constexpr size_t DECODING_THREADS = 4;

// Relative to dataFolder, so the same path can be joined to it or listed as missing.
std::filesystem::path audioFile(const std::string& name) {
    return "audio/" + name + ".ogg";
}

} // namespace

void Assets::init(int size) {
    missingContent.clear();

    outline.quality = MEDIUM_QUALITY;
    if (!platform::Fonts::registerFont(FONT_FAMILY, (dataFolder / FONT_FILE).string()))
        missingContent.push_back(FONT_FILE);
    tform_fred = {.font = FONT_FAMILY, .size = 30, .color = 0xFFFFFF, .align = platform::TextAlign::Center};
    tform_fred20 = {.font = FONT_FAMILY, .size = 18, .color = 0xFFFFFF, .align = platform::TextAlign::Center};

    tileSize = size;
    zarn::rendering::Render::defaultTileSize = size;
    LevelObjectCatalogue::fill(levelObjects);

    const std::string n = std::to_string(size);
    // Size 32 asks for "spriteSheet32_src". A size without a table entry gives null bytes and a
    // message.
    spriteSheet_src = _embedded("spriteSheet" + n + "_src");
    // Without this a second init() would keep the old picture, since decodeSpriteSheet() returns
    // early while pixels are present.
    spriteSheet.reset(); // the pixels of the sheet read before, if any
    animSheet_src = _embedded("animSheet" + n + "_src");
    tm = _atlas("sprites" + n);
    tmAnim = _atlas("animSprites" + n);

    // Made once and kept by later calls, so holders of these objects go on sharing them.
    if (!background_container) background_container = std::make_shared<platform::Sprite>();
    if (!bgFade) bgFade = std::make_shared<platform::Bitmap>();

    // Must follow the reading of the sheet bytes, which its tasks decode.
    _decodeContent();

    for (const std::string& missing : missingContent)
        std::cerr << "Assets: " << (dataFolder / missing).string() << " is not there (content not built?)\n";
}

void Assets::_decodeContent() {
    // Each sound's asset in its place, the title's and the effects', with the file it decodes from
    // (empty when it is not there).
    std::vector<SoundAsset*> sounds;
    for (auto [asset, name] :
         {std::pair{&title_mini1, "title_mini1"}, std::pair{&title_mini2, "title_mini2"},
          std::pair{&title_mini3, "title_mini3"}, std::pair{&title_main, "title_main"}}) {
        *asset = {name, nullptr};
        sounds.push_back(asset);
    }
    // Emptied first, because emplace would leave an existing entry and its old sound in place.
    soundEffects.clear();
    // A std::map does not move its entries as it grows, so these pointers stay valid while more
    // effects are added.
    for (const std::string& name : soundEffectNames())
        sounds.push_back(&soundEffects.emplace(name, SoundAsset{name, nullptr}).first->second);
    std::vector<std::filesystem::path> files;
    for (const SoundAsset* sound : sounds) {
        const std::filesystem::path file = audioFile(sound->name);
        const bool there = std::filesystem::exists(dataFolder / file);
        // Noted here, before the threads start, so that only one thread appends to the list.
        if (!there) missingContent.push_back(file.string());
        // One entry for each sound, even an absent one, keeps both lists on the same index.
        files.push_back(there ? dataFolder / file : std::filesystem::path());
    }

    // Decoding is most of the start-up: the sheets and the sounds decode side by side, on a few threads
    // only, since each keeps its own heap and what it freed stays resident.
    const size_t pictures = 2;
    // Task 0 is the animation sheet, task 1 the main sheet, and the rest are sounds: task 6 is
    // sounds[4], the first effect after the four titles. Each task writes only its own asset, so
    // they need no lock between them.
    platform::parallelFor(
        pictures + sounds.size(),
        [&](size_t task) {
            if (task == 0) {
                animSheet = animSheet_src ? platform::BitmapData::loadImage(*animSheet_src) : nullptr;
                // If decoding fails the bytes stay.
                if (animSheet) animSheet_src.reset(); // decoded for the run
            } else if (task == 1) {
                if (keepSpriteSheet && decodeSheetAtInit) decodeSpriteSheet();
            } else if (const std::filesystem::path& file = files[task - pictures]; !file.empty()) {
                sounds[task - pictures]->sound = platform::Sound::loadFile(file.string());
            }
        },
        DECODING_THREADS);
}

void Assets::decodeSpriteSheet() {
    // A sheet object whose pixels are gone does not count as decoded.
    if (spriteSheet && spriteSheet->pixels()) return;
    spriteSheet = spriteSheet_src ? platform::BitmapData::loadImage(*spriteSheet_src) : nullptr;
    if (spriteSheet && keepSpriteSheet) spriteSheet_src.reset(); // never decoded again
}

void Assets::releaseSpriteSheet() {
    // A kept sheet has given up its compressed bytes, so releasing it would leave nothing to
    // decode from.
    if (keepSpriteSheet) return;
    // reset() alone would leave the picture alive for as long as another holder shares it.
    if (spriteSheet) spriteSheet->dispose();
    spriteSheet.reset();
}

const Assets::SoundAsset& Assets::soundEffect(const std::string& name) {
    // Static because the result is a reference, which must stay valid after the call for unknown
    // names too.
    static const SoundAsset none;
    const auto found = soundEffects.find(name);
    return found == soundEffects.end() ? none : found->second;
}

const std::vector<std::string>& Assets::soundEffectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Family& family : EFFECT_FAMILIES) {
            // "exit_activates_new", with count 0, gives its bare name and skips the loop below;
            // "button_activates", with count 5, gives "button_activates1" to "button_activates5".
            if (family.count == 0) all.push_back(family.name);
            for (int i = 1; i <= family.count; ++i)
                all.push_back(family.name + std::to_string(i));
        }
        return all;
    }();
    return names;
}

std::shared_ptr<const std::vector<uint8_t>> Assets::_embedded(const std::string& member) {
    const auto found = EMBEDDED.find(member);
    // An unknown member is a wrong tile size, not an absent file, so it is not added to
    // missingContent.
    if (found == EMBEDDED.end()) {
        std::cerr << "Assets: no member \"" << member << "\"; sheets exist for tile size 32 only\n";
        return nullptr;
    }
    const std::optional<std::string> bytes = platform::WholeFile::read(dataFolder / found->second);
    // A file that exists but cannot be read to its end is listed as missing too.
    if (!bytes) {
        missingContent.push_back(found->second);
        return nullptr;
    }
    return std::make_shared<const std::vector<uint8_t>>(bytes->begin(), bytes->end());
}

std::shared_ptr<zarn::rendering::TextureMap> Assets::_atlas(const std::string& member) {
    const auto bytes = _embedded(member);
    // Without its atlas every name cuts the sheet's top-left tile, as for any name not in it.
    if (!bytes) return std::make_shared<zarn::rendering::TextureMap>("<TextureAtlas/>");
    try {
        return std::make_shared<zarn::rendering::TextureMap>(std::string(bytes->begin(), bytes->end()));
    } catch (const zarn::LevelDataError& error) {
        // The lookup cannot fail here, since _embedded() returned bytes only after finding this
        // member in the table.
        throw DamagedContent("The game's file " + (dataFolder / EMBEDDED.at(member)).string() +
                             " is damaged (" + error.what() + "). Installing the game again mends it.");
    }
}

} // namespace puffet
