#include "puffet/base/TilesetShelf.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A pack whose every image member decodes to a new 1 x 1 image, counting the decodes.
class CountingPack : public zarn::LevelPack {
public:
    std::string className() const override { return "puffet.levelpacks.Counting"; }
    const std::vector<zarn::WorldRecord>& worlds() const override { return _worlds; }
    std::optional<std::string> document(std::string_view) const override { return std::nullopt; }
    std::shared_ptr<platform::BitmapData> image(std::string_view member) const override {
        if (member == "none_32") return nullptr;
        ++decodes;
        return std::make_shared<platform::BitmapData>(1, 1);
    }
    std::optional<std::string> musicFile(std::string_view) const override { return std::nullopt; }
    mutable int decodes = 0;

private:
    std::vector<zarn::WorldRecord> _worlds;
};

} // namespace

TEST(TilesetShelf, DecodesEachSetOnceWhileItIsAmongTheLatest) {
    CountingPack pack, other;
    puffet::TilesetShelf shelf;
    const auto lookup = shelf.lookup(pack);
    const auto dirt = lookup("dirt_32");
    EXPECT_EQ(lookup("dirt_32"), dirt) << "the art and the previous level's picture share one image";
    EXPECT_EQ(shelf.image(pack, "dirt_32"), dirt);
    EXPECT_EQ(pack.decodes, 1);
    EXPECT_EQ(lookup("none_32"), nullptr);

    for (size_t i = 0; i < puffet::TilesetShelf::CAPACITY - 1; ++i)
        lookup("set" + std::to_string(i) + "_32");
    EXPECT_EQ(lookup("dirt_32"), dirt) << "still among the latest";
    lookup("one_more_32");
    lookup("and_another_32");
    EXPECT_EQ(lookup("dirt_32"), dirt) << "asked for again, it stays";
    const int before = pack.decodes;
    lookup("set0_32"); // the oldest was let go
    EXPECT_EQ(pack.decodes, before + 1);

    EXPECT_NE(shelf.image(other, "dirt_32"), dirt) << "another pack's sets are its own";
}
