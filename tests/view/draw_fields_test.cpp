#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "astro/time.h"
#include "draw_layers_fixture.h"
#include "view/draw_sky.h"
#include "view/layers/field_marks.h"
#include "view/projection.h"
#include "view/screen_to_sky.h"

namespace celes {
namespace {

using testing::LayerHarness;

double Separation(double ra0, double dec0, double ra1, double dec1) {
    const double c = std::sin(dec0) * std::sin(dec1) + std::cos(dec0) * std::cos(dec1) * std::cos(ra1 - ra0);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

TEST(FieldMarks, OutlinesLieAtTheirTrueFieldOnTheSky) {
    struct Case {
        double ra, dec;
    };
    for (const Case c : {Case{1.0, 0.3}, Case{4.0, -1.2}, Case{0.2, 1.45}}) {
        FieldMark telrad;
        telrad.diameters = {0.5 * kDegToRad, 2 * kDegToRad, 4 * kDegToRad};
        const auto rings = FieldOutlines(telrad, c.ra, c.dec);
        ASSERT_EQ(rings.size(), 3u);
        for (std::size_t i = 0; i < rings.size(); ++i)
            for (const FieldPoint& p : rings[i])
                EXPECT_NEAR(Separation(c.ra, c.dec, p.ra, p.dec), telrad.diameters[i] / 2, 1e-9);

        // An APS-C sensor at 400 mm turned 30 degrees: the corners lie at the tangent plane's
        // diagonal, and the frame's first corner is turned from north-west by the angle.
        FieldMark camera;
        camera.frameWidth = 2 * std::atan(23.5 / 800);
        camera.frameHeight = 2 * std::atan(15.6 / 800);
        camera.angle = 30 * kDegToRad;
        const auto frame = FieldOutlines(camera, c.ra, c.dec);
        ASSERT_EQ(frame.size(), 1u);
        const double corner = std::atan(std::hypot(23.5 / 800, 15.6 / 800));
        EXPECT_NEAR(Separation(c.ra, c.dec, frame[0].front().ra, frame[0].front().dec), corner, 1e-9);
        EXPECT_NEAR(frame[0].front().ra, frame[0].back().ra, 1e-12);
        double minSeparation = 10;
        for (const FieldPoint& p : frame[0])
            minSeparation = std::min(minSeparation, Separation(c.ra, c.dec, p.ra, p.dec));
        EXPECT_NEAR(minSeparation, std::atan(15.6 / 800), 1e-4) << "the long sides' middles";
    }
}

TEST(FieldMarks, ZoomToFillTakesNineTenthsOfTheSquareWithinTheNavigatorsRange) {
    EXPECT_EQ(ZoomFactorToFill(2 * kDegToRad), 810);
    EXPECT_EQ(ZoomFactorToFill(5.8 * kDegToRad), 279);
    EXPECT_EQ(ZoomFactorToFill(0.5 * kDegToRad), 900);
    EXPECT_EQ(ZoomFactorToFill(90 * kDegToRad), 30);
    EXPECT_EQ(ZoomFactorToFill(0.0), 900);
    FieldMark m;
    m.diameters = {0.5 * kDegToRad, 4 * kDegToRad};
    m.frameWidth = 3 * kDegToRad;
    EXPECT_DOUBLE_EQ(FieldExtent(m), 4 * kDegToRad);
}

// The pixels a layer drew in the telescope's colour.
std::set<std::pair<int, int>> Drawn(LayerHarness& h, Colour c) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < h.canvas.Height(); ++y)
        for (int x = 0; x < h.canvas.Width(); ++x)
            if (h.canvas.GetPixel(x, y) == c) out.insert({x, y});
    return out;
}

void MakeZoom(LayerHarness& h, int turn) {
    h.view.mode = ViewMode::Zoom;
    h.view.navigatorExists = true;
    h.view.zoomFactor = 100;  // k = 10: 240 * 10 / pi pixels per radian
    h.view.zoomHeight = 50;
    h.view.direction = 3;
    h.view.chartTurn = turn;
}

TEST(DrawFields, CircleRadiusFollowsTheZoomAndTheTurnMirrorsTheFrame) {
    FieldMark eyepiece;
    eyepiece.diameters = {3.0 * kDegToRad};
    FieldMark camera;
    camera.frameWidth = 2.0 * kDegToRad;
    camera.frameHeight = 1.0 * kDegToRad;
    camera.angle = 25 * kDegToRad;

    LayerHarness normal({}, {}, 240, 240);
    MakeZoom(normal, +ChartTurn::Normal);
    normal.switches.fields = {eyepiece};
    RenderContext& rc = normal.context();
    const Colour colour = rc.foreground(ColourEntry::TelescopeTrace);
    DrawFields(rc);
    const auto ring = Drawn(normal, colour);
    ASSERT_GT(ring.size(), 100u);
    const double expected = 1.5 * kDegToRad * 240 * 10 / kPi;  // 20 pixels
    for (auto [x, y] : ring) EXPECT_NEAR(std::hypot(x - 120, y - 120), expected, 1.6) << x << "," << y;

    // The frame on each turn of the chart is the unturned frame flipped.
    LayerHarness plain({}, {}, 240, 240);
    MakeZoom(plain, +ChartTurn::Normal);
    plain.switches.fields = {camera};
    DrawFields(plain.context());
    const auto frame = Drawn(plain, colour);
    ASSERT_GT(frame.size(), 50u);
    for (ChartTurn turn : {ChartTurn::Mirrored, ChartTurn::Rotated, ChartTurn::Both}) {
        LayerHarness turned({}, {}, 240, 240);
        MakeZoom(turned, +turn);
        turned.switches.fields = {camera};
        DrawFields(turned.context());
        std::set<std::pair<int, int>> flipped;
        for (auto [x, y] : frame)
            flipped.insert({TurnFlipsX(turn) ? 240 - x : x, TurnFlipsY(turn) ? 240 - y : y});
        const auto got = Drawn(turned, colour);
        std::size_t common = 0;
        for (const auto& p : got) common += flipped.count(p);
        // Lines are drawn from the other end after a flip, so a few pixels may differ.
        EXPECT_GT(common, frame.size() * 9 / 10) << +turn;
    }
}

// While a mount answers, its place gets the same circle as the chart's centre: one ring around each,
// each of the field's true size.
TEST(DrawFields, AConnectedTelescopesPlaceGetsACircleOfItsOwn) {
    FieldMark eyepiece;
    eyepiece.diameters = {3.0 * kDegToRad};
    double ra = 0.0, dec = 0.0;
    {
        LayerHarness probe({}, {}, 240, 240);
        MakeZoom(probe, +ChartTurn::Normal);
        ScreenToSky(probe.context().projection, 120, 120, ra, dec);
    }
    double scopeRa = 0.0, scopeDec = 0.0;
    OffsetOnSky(ra, dec, 5.0 * kDegToRad, 0.5 * kPi, scopeRa, scopeDec);

    LayerHarness h({}, {}, 240, 240);
    MakeZoom(h, +ChartTurn::Normal);
    h.switches.fields = {eyepiece};
    h.switches.fieldCentre = {true, scopeRa, scopeDec};
    RenderContext& rc = h.context();
    double azimuth = 0.0, altitude = 0.0;
    ToHorizontal(rc, scopeRa, scopeDec, azimuth, altitude);
    int sx = 0, sy = 0;
    ASSERT_TRUE(ProjectHorizontal(rc, azimuth, altitude, false, sx, sy));
    ASSERT_GT(std::hypot(sx - 120, sy - 120), 60.0);  // 5 degrees away: the two rings stand apart
    DrawFields(rc);
    const double radius = 1.5 * kDegToRad * 240 * 10 / kPi;  // 20 pixels
    int aroundCentre = 0, aroundScope = 0, elsewhere = 0;
    for (auto [x, y] : Drawn(h, rc.foreground(ColourEntry::TelescopeTrace))) {
        if (std::abs(std::hypot(x - 120, y - 120) - radius) < 2.5)
            ++aroundCentre;
        else if (std::abs(std::hypot(x - sx, y - sy) - radius) < 2.5)
            ++aroundScope;
        else
            ++elsewhere;
    }
    EXPECT_GT(aroundCentre, 100);
    EXPECT_GT(aroundScope, 100);
    // The label stands at the chart's centre only; here the mark has none.
    EXPECT_EQ(elsewhere, 0);
}

TEST(DrawFields, NothingOutsideTheDirectionAndZoomViews) {
    FieldMark finder;
    finder.diameters = {5.8 * kDegToRad};
    for (ViewMode mode : {ViewMode::Planisphere, ViewMode::Zenith, ViewMode::Polar}) {
        LayerHarness h;
        h.view.mode = mode;
        h.switches.fields = {finder};
        RenderContext& rc = h.context();
        DrawFields(rc);
        EXPECT_EQ(h.CountPixels(rc.foreground(ColourEntry::TelescopeTrace)), 0) << static_cast<int>(mode);
    }
}

}  // namespace
}  // namespace celes
