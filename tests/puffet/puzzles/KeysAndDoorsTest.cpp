/*
 * Plays small levels in which a key slides under gravity toward a door, and checks when the door
 * opens, how both bodies leave the level and which keys a door ignores. Most levels are drawn as
 * text rows turned into bodies through one shared legend, then run on a simulated clock that the
 * tests advance by hand. A touch sets `isDead` at once, while removal from the stage comes about a
 * second later, so the tests check the two separately. The last tests look at names and tags
 * without a level, and at the key's bounce animation.
 */
#include "puffet/puzzles/Door.h"
#include "puffet/puzzles/Key.h"
#include "puffet/sprites/KeySprite.h"
#include "support/AsciiLevel.h"

#include <gtest/gtest.h>

namespace puffet {
namespace {

using test::AsciiLevel;

// Key codes of W and S, the values `currentGravity` takes for up and down.
constexpr int W = 87, S = 83;
constexpr double T = 32;

// The letters choose a lettered variant, but the built bodies still answer to the plain class
// names, which is why the tests look them up as `puffet.puzzles.Key` and `puffet.puzzles.Door`.
const std::map<char, std::string> LEGEND = {
    {'k', "puffet.puzzles.KeyA"}, {'d', "puffet.puzzles.Door"}, {'e', "puffet.puzzles.DoorB"}};

// The level once its play-in is over and everything has come to rest.
bool inLevel(AsciiLevel& level, const std::shared_ptr<zarn::ZarnObj>& body) {
    // Compares by identity, not by class name. A dying body is still found here until its fade
    // ends, so this is a different question from `isDead`.
    for (const auto& entry : level.stage().objArray)
        if (entry == body) return true;
    return false;
}

// 0 #######
// 1 #P#.k.#   the key falls into the door of its letter; the character is boxed in
// 2 ###...#
// 3 ###.d.#
// 4 #######
TEST(KeysAndDoors, AKeySlidingIntoItsDoorFliesToItsMiddleAndBothLeaveTheLevel) {
    AsciiLevel level({"#######", "#P#.k.#", "###...#", "###.d.#", "#######"}, LEGEND);
    // Both pointers are read after the bodies have left the stage, so they have to keep the
    // objects alive themselves.
    const auto key = level.hold<puzzles::Key>("puffet.puzzles.Key");
    const auto door = level.hold<puzzles::Door>("puffet.puzzles.Door");
    ASSERT_TRUE(key && door);
    ASSERT_TRUE(level.stepUntil([&] { return door->isDead; }));
    EXPECT_FALSE(door->collidable);
    EXPECT_FALSE(key->collidable);
    EXPECT_TRUE(key->isDead);
    EXPECT_EQ(key->vecY(), 0);
    EXPECT_TRUE(inLevel(level, door)) << "the door stays while it fades";

    // The time of the touch, from which the removal delay is measured.
    const int64_t touched = level.runtime.now();
    level.runtime.advance(600);
    EXPECT_EQ(key->x(), 4 * T);
    EXPECT_EQ(key->y(), 3 * T) << "flown to the door's middle tile";
    EXPECT_EQ(key->display->alpha, 1) << "the fades wait 0.8 s";
    level.stepUntil([&] { return !inLevel(level, door); }, 1000);
    const int64_t removed = level.runtime.now() - touched;
    // With the fades waiting 800 ms, this range leaves 290 to 330 ms for fading and removal.
    EXPECT_GE(removed, 1090);
    EXPECT_LE(removed, 1130);
    EXPECT_FALSE(inLevel(level, key));
    EXPECT_EQ(key->display->alpha, 0);
    EXPECT_EQ(door->display->alpha, 0);
}

// 0 #######
// 1 #P#...#
// 2 ###.k.#   the key rests on its door from the start
// 3 ###.d.#
// 4 #######
TEST(KeysAndDoors, AKeyRestingOnItsDoorOpensItOnlyWhenItSlidesIntoIt) {
    AsciiLevel level({"#######", "#P#...#", "###.k.#", "###.d.#", "#######"}, LEGEND);
    const auto key = level.hold<puzzles::Key>("puffet.puzzles.Key");
    const auto door = level.hold<puzzles::Door>("puffet.puzzles.Door");
    started(level);
    // The key's bottom edge, 64 + 32 = 96 px, already meets the door's top at 3 * 32 = 96 px;
    // contact without movement does not open it.
    EXPECT_FALSE(door->isDead);
    EXPECT_TRUE(door->collidable);
    EXPECT_EQ(key->y(), 2 * T);

    turn(level, W); // the key goes up to the ceiling
    ASSERT_EQ(PuffetKeyController::currentGravity, W);
    EXPECT_EQ(key->y(), 1 * T);
    EXPECT_FALSE(door->isDead);
    // Asking for W while gravity is already W flips it back to S, as the next assertion confirms.
    turn(level, W); // and falls back into the door
    ASSERT_EQ(PuffetKeyController::currentGravity, S);
    EXPECT_TRUE(door->isDead) << "opening";
    // Longer than the 1130 ms upper bound measured in the test above, so both removals are done.
    level.runtime.advance(1200);
    EXPECT_FALSE(inLevel(level, door));
    EXPECT_FALSE(inLevel(level, key));
}

// 0 #######
// 1 #P#.k.#   two keys of the door's letter fall together
// 2 ###.k.#
// 3 ###...#
// 4 ###.d.#
// 5 ###...#
// 6 #######
TEST(KeysAndDoors, ASecondKeyIsNotTakenAndFallsThroughTheOpeningDoor) {
    AsciiLevel level({"#######", "#P#.k.#", "###.k.#", "###...#", "###.d.#", "###...#", "#######"}, LEGEND);
    std::vector<std::shared_ptr<zarn::ZarnObj>> keys;
    // Collected before the level runs, because the key that opens the door drops out of
    // `objArray`.
    for (const auto& body : level.stage().objArray)
        if (body->className == "puffet.puzzles.Key") keys.push_back(body);
    const auto door = level.hold<puzzles::Door>("puffet.puzzles.Door");
    ASSERT_EQ(keys.size(), 2u);
    started(level);
    EXPECT_FALSE(inLevel(level, door));
    // Either key may win; the test picks the survivor afterwards instead of assuming an order.
    const bool firstOpened = !inLevel(level, keys[0]);
    const auto& other = firstOpened ? keys[1] : keys[0];
    EXPECT_NE(inLevel(level, keys[0]), inLevel(level, keys[1])) << "one key opens one door";
    EXPECT_FALSE(other->isDead);
    EXPECT_EQ(other->y(), 5 * T) << "the other key slid on through the door's place";
}

// The `e` door is a DoorB, so the KeyA lands on it as on a wall: door in row 3, key at rest in row
// 2, 64 px down.
TEST(KeysAndDoors, AKeyOfAnotherLetterIsStoppedByTheDoor) {
    AsciiLevel level({"#######", "#P#.k.#", "###...#", "###.e.#", "#######"}, LEGEND);
    const auto key = level.hold<puzzles::Key>("puffet.puzzles.Key");
    const auto door = level.hold<puzzles::Door>("puffet.puzzles.Door");
    started(level);
    EXPECT_TRUE(door->collidable);
    EXPECT_FALSE(key->isDead);
    EXPECT_EQ(key->y(), 2 * T);
}

// A key two tiles wide falls onto two doors of its letter at once.
TEST(KeysAndDoors, AKeyTouchingTwoDoorsOpensOnlyOne) {
    // The walls leave a room two columns wide, columns 1 and 2, which the key fills, so it reaches
    // both doors in row 3 together.
    platform::Runtime runtime;
    LevelPlayHost host(runtime, "");
    host.play(levelMapText(4, 5,
                           {{"puffet.blocks.Wall", 0, 0, 4, 1},
                            {"puffet.blocks.Wall", 0, 4, 4, 1},
                            {"puffet.blocks.Wall", 0, 1, 1, 3},
                            {"puffet.blocks.Wall", 3, 1, 1, 3},
                            {"puffet.puzzles.Key", 1, 1, 2, 1},
                            {"puffet.puzzles.Door", 1, 3},
                            {"puffet.puzzles.Door", 2, 3}}),
              "two_doors");
    host.stage->resume(PuffetStage::PauseReason::Start);
    // Enough for the fall and the removal of the opened door, so the loop below counts just the
    // door left over.
    runtime.advance(3000);
    int doors = 0;
    for (const auto& body : host.stage->objArray)
        if (body->className == "puffet.puzzles.Door") {
            ++doors;
            EXPECT_TRUE(body->collidable);
        }
    EXPECT_EQ(doors, 1);
}

// The letter keeps its case in the art name and is lowered in the tags. A door finds its key
// through the tag alone: its one affector refers to `keyc`, which the key carries.
TEST(KeysAndDoors, TheLetterNamesTheTagsAndTheArt) {
    puzzles::Key key("C");
    EXPECT_EQ(key.refs, (std::vector<std::string>{"key", "physobj", "solid", "keyc"}));
    EXPECT_EQ(key.spriteName, "keyC");
    EXPECT_EQ(key._objType, zarn::ObjType::DYNAMIC);
    puzzles::Door door("C");
    EXPECT_EQ(door.refs, (std::vector<std::string>{"door", "doorc", "solid"}));
    ASSERT_EQ(door.affectors.size(), 1u);
    EXPECT_EQ(door.affectors.front().ref, "keyc");
    EXPECT_EQ(door.spriteName, "DoorC");
    EXPECT_EQ(door.objType(), zarn::ObjType::STATIC);
}

TEST(KeySprite, PlaysItsRestFrameAndFiveBounceFramesPerSide) {
    sprites::KeySprite sprite("keyB");
    EXPECT_EQ(sprite.sequences.at("default")->frames, std::vector<std::string>{"keyB_normal"});
    EXPECT_EQ(sprite.sequences.at("landLeft")->frames,
              (std::vector<std::string>{"keyB_leftHit1", "keyB_leftHit2", "keyB_leftHit3", "keyB_leftHit4",
                                        "keyB_leftHit5", "keyB_normal"}));
    // Five hit frames plus the closing rest frame make six.
    for (const char* land : {"landUp", "landDown", "landRight"})
        EXPECT_EQ(sprite.sequences.at(land)->frames.size(), 6u) << land;
    EXPECT_EQ(sprite.currentSequence, sprite.sequences.at("default"));
    EXPECT_TRUE(sprite.playing);
}

// The key lands under gravity S: it bounces down once, then rests.
TEST(KeySprite, AKeyLandingBouncesTowardGravityThenRests) {
    AsciiLevel level({"#######", "#P#.k.#", "###...#", "#######"}, LEGEND);
    const auto key = level.hold<puzzles::Key>("puffet.puzzles.Key");
    // A cast to a reference throws if the key has some other sprite, so the test fails here
    // instead of reading a null pointer.
    auto& picture = dynamic_cast<sprites::KeySprite&>(*key->sprite);
    ASSERT_TRUE(level.stepUntil([&] { return picture.currentSequence == picture.sequences.at("landDown"); }));
    // Integer arithmetic from left to right gives 18000 / 60 = 300 ms for the bounce; the other 50
    // ms are margin.
    level.runtime.advance(6 * 3 * 1000 / 60 + 50);
    EXPECT_EQ(picture.currentSequence, picture.sequences.at("default"));
}

} // namespace
} // namespace puffet
