// The deep layers over the shipped files: when they are read at all, which stars a field shows,
// and what a tap on them says.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/precession.h"
#include "astro/time.h"
#include "draw_layers_fixture.h"
#include "skydata/deep_sky.h"
#include "view/layers/draw_deep_layers.h"

namespace celes {
namespace {

using testing::LayerHarness;
using testing::TempFolder;

const std::string kData = std::string(CELES_DATA_SOURCE_DIR) + "/";

TEST(DeepLayers, LimitFollowsTheField) {
    const struct {
        double field, limit;
    } cases[] = {{180, 6.5}, {60, 6.5}, {10, 9.0}, {3, 10.5}, {0.5, 10.5}};
    for (const auto& c : cases) EXPECT_NEAR(DeepStarLimit(c.field), c.limit, 1e-9) << c.field;
    // Fainter as the field narrows, never a step back.
    for (double f = 59; f > 2; f *= 0.9) EXPECT_GE(DeepStarLimit(f * 0.9), DeepStarLimit(f)) << f;
    EXPECT_NEAR(DeepObjectLimit(60), 8.0, 1e-9);
    EXPECT_NEAR(DeepObjectLimit(10), 11.0, 1e-9);
    EXPECT_NEAR(DeepObjectLimit(1), 15.0, 1e-9);
}

// A zoom chart 480 x 270 pixels, 5 degrees across, looking up at altitude 60 to the south.
void ZoomIn(LayerHarness& h) {
    h.view.mode = ViewMode::Zoom;
    h.view.navigatorExists = true;
    h.view.zoomFactor = 640;
    h.view.zoomHeight = 60;
    h.view.zoomDirection = +Quadrant::South;
    h.view.zoomRotation = 0;
    h.view.direction = +Quadrant::South;
}

TEST(DeepLayers, ZoomChartDrawsStarsToTheFieldsLimitInsideTheChart) {
    LayerHarness h({}, kData, 480, 270);
    ZoomIn(h);
    RenderContext& rc = h.context();
    const std::optional<double> field = ChartFieldDegrees(rc.projection);
    ASSERT_TRUE(field);
    EXPECT_NEAR(*field, 5.0, 0.3);
    DrawDeepLayers(rc);
    ASSERT_FALSE(h.result.deep.empty());
    EXPECT_EQ(h.result.drawn.Size(), static_cast<int>(h.result.deep.size()));
    int stars = 0;
    for (const DrawnObject& e : h.result.drawn.Entries()) {
        const StarRecord* r = h.result.Resolve(h.records, e.ref);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(IsDeepRecord(*r));
        if (r->type != +ObjectType::Star) continue;
        ++stars;
        EXPECT_LE(r->magnitude, DeepStarLimit(*field) + 1e-9);
        EXPECT_TRUE(e.x >= 0 && e.x < 480 && e.y >= 0 && e.y < 270) << e.x << "," << e.y;
        // The record keeps the catalogue's epoch; carried to the chart's date it lands where it was drawn.
        const Equatorial ofDate =
            MeanOfDate(MakeSkyOfDate(kCatalogueEpoch, RenderEpoch(rc.time)), {r->ra, r->dec});
        int x = 0, y = 0;
        ASSERT_TRUE(h.Where(ofDate.ra, ofDate.dec, x, y));
        EXPECT_LE(std::abs(x - e.x), 1);
        EXPECT_LE(std::abs(y - e.y), 1);
    }
    EXPECT_GT(stars, 20);

    // The constellation filter: only the chosen constellation's deep stars stay.
    std::string some;
    for (const StarRecord& r : h.result.deep)
        if (r.type == +ObjectType::Star) some = fieldText(r.constellation);
    h.switches.selection.clear();
    h.switches.selection.add(some);
    h.view.selectedOnly = true;
    DrawDeepLayers(h.context());
    ASSERT_FALSE(h.result.deep.empty());
    for (const StarRecord& r : h.result.deep) EXPECT_EQ(fieldText(r.constellation), some);
    h.view.selectedOnly = false;

    h.switches.deepLayers = false;
    RenderContext& off = h.context();
    DrawDeepLayers(off);
    EXPECT_TRUE(h.result.deep.empty());
}

TEST(DeepLayers, WholeSkyChartNeverReadsTheFiles) {
    LayerHarness h({}, kData);
    h.view.mode = ViewMode::Planisphere;
    DrawDeepLayers(h.context());
    EXPECT_FALSE(h.cache.deep.tried);
    EXPECT_TRUE(h.result.deep.empty());
}

TEST(DeepLayers, MissingFilesLeaveTheChartWithoutThem) {
    TempFolder empty;
    LayerHarness h({}, empty.folder(), 480, 270);
    ZoomIn(h);
    ::testing::internal::CaptureStderr();
    DrawDeepLayers(h.context());
    DrawDeepLayers(h.context());  // told once
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(h.result.deep.empty());
    EXPECT_NE(said.find(empty.folder() + kDeepStarFile), std::string::npos) << said;
    EXPECT_EQ(said.find(kDeepStarFile), said.rfind(kDeepStarFile)) << said;
}

TEST(DeepLayers, TapTextsNameNumberMagnitudeSizeAndConstellation) {
    DeepStarFile stars;
    DeepObjectFile objects;
    ASSERT_TRUE(stars.open(kData + kDeepStarFile));
    ASSERT_TRUE(objects.open(kData + kDeepObjectFile));
    const std::string star = DeepIdentificationText(DeepStarRecord(*stars.findHip(1), stars.epoch()), 2000.0);
    EXPECT_EQ(star.rfind("HIP 1 9.1等 うお座 赤経 0h00m00s 赤緯 +01°05′", 0), 0u) << star;
    const std::string galaxy =
        DeepIdentificationText(DeepObjectRecord(*objects.find("NGC 891"), objects.epoch()), 2000.0);
    EXPECT_EQ(galaxy.rfind("銀河 NGC 891 10.8等 13.0′×3.0′ アンドロメダ座", 0), 0u) << galaxy;
    // No magnitude known: none is told.
    const std::string nebula =
        DeepIdentificationText(DeepObjectRecord(*objects.find("IC 1396"), objects.epoch()), 2000.0);
    EXPECT_EQ(nebula.rfind("散光星雲 IC 1396 14.0′×4.0′", 0), 0u) << nebula;
}

}  // namespace
}  // namespace celes
