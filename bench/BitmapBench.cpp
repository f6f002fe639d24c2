#include "platform/BitmapData.h"

#include <benchmark/benchmark.h>
#include <numbers>

using namespace platform;

namespace {

constexpr int TILES = 35, TILE = 32;

// A tileset-like sheet: 8 x 8 tiles of varied, partly transparent pixels.
std::shared_ptr<BitmapData> makeSheet() {
    auto sheet = std::make_shared<BitmapData>(8 * TILE, 8 * TILE);
    uint32_t* p = sheet->writablePixels();
    for (int i = 0; i < sheet->width() * sheet->height(); ++i) {
        const uint32_t alpha = (i / 7) % 3 == 0 ? 0x80 : 0xFF;
        p[i] = alpha << 24 | (uint32_t(i) * 2654435761u & 0xFFFFFF);
    }
    return sheet;
}

// A whole level background: every cell of a 35 x 35 map gets a tile, blended.
void BM_CopyTilesBlended(benchmark::State& state) {
    const auto sheetOwner = makeSheet();
    const BitmapData& sheet = *sheetOwner;
    BitmapData background(TILES * TILE, TILES * TILE);
    for (auto _ : state) {
        for (int cell = 0; cell < TILES * TILES; ++cell) {
            const int tile = cell % 64;
            background.copyPixels(sheet, {double(tile % 8 * TILE), double(tile / 8 * TILE), TILE, TILE},
                                  {double(cell % TILES * TILE), double(cell / TILES * TILE)}, true);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * TILES * TILES);
}
BENCHMARK(BM_CopyTilesBlended)->Unit(benchmark::kMillisecond);

// The same background drawn through translation matrices (whole pixels: the row-blend path).
void BM_DrawTilesTranslated(benchmark::State& state) {
    BitmapData tile(TILE, TILE, true, 0xC0336699);
    BitmapData background(TILES * TILE, TILES * TILE);
    for (auto _ : state) {
        for (int cell = 0; cell < TILES * TILES; ++cell)
            background.draw(tile,
                            Matrix{1, 0, 0, 1, double(cell % TILES * TILE), double(cell / TILES * TILE)});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * TILES * TILES);
}
BENCHMARK(BM_DrawTilesTranslated)->Unit(benchmark::kMillisecond);

// A 1120 x 1120 picture drawn rotated and scaled onto a 1280 x 720 frame, nearest and smoothed.
void BM_DrawRotatedScaled(benchmark::State& state) {
    const auto sheetOwner = makeSheet();
    const BitmapData& sheet = *sheetOwner;
    BitmapData picture(TILES * TILE, TILES * TILE);
    for (int cell = 0; cell < TILES * TILES; ++cell)
        picture.copyPixels(sheet, {0, 0, TILE, TILE},
                           {double(cell % TILES * TILE), double(cell / TILES * TILE)});
    BitmapData frame(1280, 720, false);
    Matrix m;
    m.translate(-560, -560).rotate(std::numbers::pi / 7).scale(0.9, 0.9).translate(640, 360);
    for (auto _ : state) {
        frame.draw(picture, m, nullptr, state.range(0) != 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1280 * 720);
}
BENCHMARK(BM_DrawRotatedScaled)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The blurred fade background: a whole level picture tinted and blurred 8 x 8 at medium quality.
void BM_TintAndBlurBackground(benchmark::State& state) {
    const auto sheetOwner = makeSheet();
    const BitmapData& sheet = *sheetOwner;
    for (auto _ : state) {
        state.PauseTiming();
        BitmapData picture(TILES * TILE, TILES * TILE);
        picture.copyPixels(sheet, sheet.rect(), {0, 0});
        state.ResumeTiming();
        picture.tint(0x204060, 0.7);
        picture.applyFilter(BlurFilter{8, 8, 2});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TintAndBlurBackground)->Unit(benchmark::kMillisecond);

} // namespace
