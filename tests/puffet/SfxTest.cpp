/*
 * Checks the named sets of sound effects: what they contain, how one recording is drawn from a
 * set, and what playing a set does. The draws use seeded generators, so a run gives the same
 * results each time.
 */
#include "puffet/Sfx.h"

#include "puffet/Assets.h"
#include "support/TestAudio.h"

#include <algorithm>
#include <gtest/gtest.h>

using puffet::Assets;
using puffet::Sfx;

TEST(SfxTest, SetsHoldTheirRecordings) {
    const auto& sets = Sfx::sets();
    EXPECT_EQ(sets.size(), 26u);
    const std::vector<std::pair<const char*, size_t>> counts{
        {"btn_over", 11},        {"btn_down", 11},      {"button_activates", 5},     {"enemy_hits_wall", 8},
        {"enemy_moves", 8},      {"exit_activates", 1}, {"puffet_collects_star", 4}, {"puffet_moves", 8},
        {"piston_activates", 4}, {"block_hits", 6},     {"block_moves", 8},          {"puffet_hits_ud", 4}};
    for (const auto& [name, count] : counts)
        EXPECT_EQ(sets.at(name).size(), count) << name;

    EXPECT_EQ(sets.at("exit_activates"), std::vector<std::string>{"exit_activates_new"});
    // Two names may share one list of recordings.
    EXPECT_EQ(sets.at("puffet_dies"), sets.at("puffet_dies_outside"));
    EXPECT_EQ(sets.at("puffet_dies").front(), "puffet_dies_outside1");
    EXPECT_EQ(sets.at("enemy_moves").back(), "swoosh8");
    EXPECT_EQ(sets.at("block_hits").back(), "block_hit6");
    EXPECT_EQ(sets.at("puffet_breaks_breakable"), sets.at("puffet_hits_wall"));

    // A member missing from the asset names could be drawn but would have no sound behind it, so
    // each one is looked up.
    const auto& assets = Assets::soundEffectNames();
    for (const auto& [name, members] : sets)
        for (const std::string& member : members)
            EXPECT_NE(std::find(assets.begin(), assets.end(), member), assets.end())
                << name << ": " << member;
}

TEST(SfxTest, EveryDrawPicksAMemberAndEachMemberComesUp) {
    platform::Random random(20261227);
    for (const auto& [name, members] : Sfx::sets()) {
        std::map<std::string, int> drawn;
        // With 400 even draws from a set of 11, the chance of missing a given member is about
        // (10/11)^400, which is practically nil.
        for (int i = 0; i < 400; ++i)
            ++drawn[*Sfx::pick(name, random)];
        // The size is compared before the lookups below, because operator[] adds an entry of zero
        // for a missing name.
        EXPECT_EQ(drawn.size(), members.size()) << name;
        for (const std::string& member : members)
            EXPECT_GT(drawn[member], 0) << name << ": " << member;
    }

    platform::Random first(7), second(7);
    // These failed picks use only the first generator. The two still agree afterwards, so an
    // unknown name must not use up a draw.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Sfx::pick("swoosh1", first), std::nullopt) << "a recording is not a set";
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Sfx::pick("btn_down", first), Sfx::pick("btn_down", second)) << "a seed gives its draws";
}

TEST(SfxTest, PlaysOneMemberAndANameThatIsNoSetPlaysNothing) {
    testaudio::AudioScene scene;
    // Tones stand in for the recordings swoosh1 to swoosh8.
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "swoosh" + std::to_string(i);
        Assets::soundEffects[name] = testaudio::tone(name, 200);
    }
    platform::Random::cosmetic().seed(1);

    const auto channel = Sfx::playSound("puffet_moves");
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->isPlaying());

    EXPECT_EQ(Sfx::playSound("puffet_jumps"), nullptr);
    EXPECT_EQ(Sfx::playSound(""), nullptr);
    // Once the one known channel is stopped, a sound started by either of the two failed names
    // would be the only thing left to hear.
    channel->stop();
    // The buffer starts at 1, so the zeros must come from the mixer. It holds two floats for each
    // of the 256 frames.
    std::vector<float> mixed(2 * 256, 1.0f);
    scene.device.mixer().mix(mixed.data(), 256);
    EXPECT_TRUE(std::all_of(mixed.begin(), mixed.end(), [](float sample) { return sample == 0; }))
        << "nothing else is playing";
}
