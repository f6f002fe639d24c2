/*
 * Checks that TilesetShelf decodes a tileset image once, hands the same image to later callers,
 * and lets go of the one unused longest when it is full. A fake level pack stands behind the shelf
 * and records how often, and on which threads, it was asked to decode. The first test makes direct
 * requests; the second goes through prepare(), which starts the decoding on worker threads before
 * image() collects the results.
 */
#include "puffet/base/TilesetShelf.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace {

// A pack whose every image member decodes to a new 1 x 1 image, counting the decodes and noting the
// threads they ran on.
class CountingPack : public zarn::LevelPack {
public:
    std::string className() const override { return "puffet.levelpacks.Counting"; }
    const std::vector<zarn::WorldRecord>& worlds() const override { return _worlds; }
    std::optional<std::string> document(std::string_view) const override { return std::nullopt; }
    // Each successful call makes a new image, so two equal pointers from the shelf prove that it
    // reused one.
    std::shared_ptr<platform::BitmapData> image(std::string_view member) const override {
        // The missing member leaves before the counter, so decodes counts only images really made.
        if (member == "none_32") return nullptr;
        ++decodes;
        {
            // Workers may decode several sets at the same time, and std::set does not allow
            // concurrent inserts.
            std::lock_guard lock(_threadsLock);
            _threads.insert(std::this_thread::get_id());
        }
        return std::make_shared<platform::BitmapData>(1, 1);
    }
    std::optional<std::string> musicFile(std::string_view) const override { return std::nullopt; }
    bool decodedOn(std::thread::id thread) const {
        std::lock_guard lock(_threadsLock);
        return _threads.contains(thread);
    }
    // Mutable because image() is const, atomic because workers may raise it in parallel.
    mutable std::atomic<int> decodes = 0;

private:
    std::vector<zarn::WorldRecord> _worlds;
    mutable std::mutex _threadsLock;
    mutable std::set<std::thread::id> _threads;
};

// Numbers the tilesets 1, 51, 101 and so on. Names go in without the suffix used when asking the
// shelf: dirt here is dirt_32 there.
zarn::TmxProfile mapPaintedWith(const std::vector<std::string>& tilesets) {
    zarn::TmxProfile map;
    for (const std::string& name : tilesets)
        map.tilesets.push_back({uint32_t(1 + 50 * map.tilesets.size()), name});
    return map;
}

} // namespace

TEST(TilesetShelf, DecodesEachSetOnceWhileItIsAmongTheLatest) {
    CountingPack pack, other;
    puffet::TilesetShelf shelf;
    const auto lookup = shelf.lookup(pack);
    // Keeping this pointer also keeps the image alive, so a later decode cannot land at the same
    // address and pass for it.
    const auto dirt = lookup("dirt_32");
    EXPECT_EQ(lookup("dirt_32"), dirt) << "the art and the previous level's picture share one image";
    EXPECT_EQ(shelf.image(pack, "dirt_32"), dirt);
    EXPECT_EQ(pack.decodes, 1);
    EXPECT_EQ(lookup("none_32"), nullptr);

    // Together with dirt_32 these fill the shelf exactly. The null result of none_32 must take no
    // place, or dirt_32 would be gone at the next check.
    for (size_t i = 0; i < puffet::TilesetShelf::CAPACITY - 1; ++i)
        lookup("set" + std::to_string(i) + "_32");
    EXPECT_EQ(lookup("dirt_32"), dirt) << "still among the latest";
    // The check above made dirt_32 the latest again, so set0_32 is now the oldest and makes room
    // first.
    lookup("one_more_32");
    lookup("and_another_32");
    EXPECT_EQ(lookup("dirt_32"), dirt) << "asked for again, it stays";
    const int before = pack.decodes;
    lookup("set0_32"); // the oldest was let go
    EXPECT_EQ(pack.decodes, before + 1);

    EXPECT_NE(shelf.image(other, "dirt_32"), dirt) << "another pack's sets are its own";
}

TEST(TilesetShelf, PreparedSetsAreDecodedOnWorkersOnceAndHandedOverWhenAskedFor) {
    CountingPack pack;
    puffet::TilesetShelf shelf;
    const auto dirt = shelf.image(pack, "dirt_32");
    shelf.prepare(pack, mapPaintedWith({"dirt", "grass", "leaves", "none"}));
    shelf.prepare(pack, mapPaintedWith({"grass", "leaves"})); // awaited already
    const auto grass = shelf.image(pack, "grass_32");
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(shelf.image(pack, "grass_32"), grass) << "taken from its worker, then held";
    EXPECT_NE(shelf.image(pack, "leaves_32"), nullptr);
    EXPECT_EQ(shelf.image(pack, "dirt_32"), dirt) << "a held set is not decoded again";
    EXPECT_EQ(shelf.image(pack, "none_32"), nullptr);
    // One each for dirt_32, grass_32 and leaves_32, in spite of the overlapping prepare() calls.
    EXPECT_EQ(pack.decodes, 3);

    // The thread check needs a fresh pack, as the first one was asked for dirt_32 directly, before
    // any prepare().
    CountingPack prepared;
    shelf.prepare(prepared, mapPaintedWith({"dirt", "grass"}));
    EXPECT_NE(shelf.image(prepared, "dirt_32"), dirt) << "another pack's sets are its own";
    EXPECT_NE(shelf.image(prepared, "grass_32"), nullptr);
    EXPECT_EQ(prepared.decodes, 2);
    EXPECT_FALSE(prepared.decodedOn(std::this_thread::get_id())) << "the workers decoded them";
}
