// The fixed sky carried from the catalogue's epoch (2030.0) to the chart's instant: where a star is
// drawn, found under a tap, registered as a tap and met by an outline, at dates far on either side of
// the epoch, against mean places of date from PyEphem (python3-ephem: a FixedBody of J2000 computed
// with the observer's epoch set to the instant, a_ra/a_dec).
#include <gtest/gtest.h>

#include <cmath>

#include "astro/precession.h"
#include "draw_layers_fixture.h"
#include "view/draw_sky.h"
#include "view/layers/draw_constellations.h"
#include "view/screen_to_sky.h"

namespace celes {
namespace {

using testing::LayerHarness;
using testing::Record;

constexpr double kDeg = kDegToRad;
constexpr double kArcsec = kDeg / 3600.0;

double SeparationArcsec(const Equatorial& a, const Equatorial& b) {
    const Vector3 u = UnitVector(a), v = UnitVector(b);
    const double dot = u.x * v.x + u.y * v.y + u.z * v.z;
    const Vector3 c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    return std::atan2(std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z), dot) / kArcsec;
}

struct Case {
    const char* name;
    int year, month, day, hour, minute;  // local time, 9 hours ahead of UT
    double catalogueRa, catalogueDec;    // degrees, mean place of 2030.0
    double dateRa, dateDec;              // degrees, mean place of the instant
};

// Polaris and Betelgeuse (J2000 02h31m49.09s +89d15'50.8", 05h55m10.31s +07d24'25.4", no proper
// motion), seen from 135 E, 35 N.
const Case kCases[] = {
    {"Polaris 1990", 1990, 3, 20, 19, 30, 48.02234174, 89.38671863, 35.36945023, 89.22039873},
    {"Polaris 2061", 2061, 7, 28, 4, 30, 48.02234174, 89.38671863, 63.22079466, 89.48677771},
    {"Betelgeuse 1990", 1990, 3, 20, 19, 30, 89.19907657, 7.40998201, 88.66051195, 7.40584496},
    {"Betelgeuse 2061", 2061, 7, 28, 4, 30, 89.19907657, 7.40998201, 89.62652165, 7.41178298},
};

TEST(SkyOfDate, StarsAreDrawnFoundAndRegisteredWhereTheyStandOnTheChartsDate) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const StarRecord star =
            Record(+ObjectType::Star, c.catalogueRa * kDeg, c.catalogueDec * kDeg, 2.0, "Ori", "   Alp");
        LayerHarness h({star}, {}, 480, 480);
        h.view.year = c.year, h.view.month = c.month, h.view.day = c.day;
        h.view.hour = c.hour, h.view.minute = c.minute;
        h.view.timeDifference = 9;
        const Equatorial expected{c.dateRa * kDeg, c.dateDec * kDeg};

        // The place the lists and find use.
        const RenderTime time = MakeRenderTime(h.view);
        EXPECT_LT(SeparationArcsec(PlaceOfDate(time, star), expected), 1.0);

        // A zoom view of 30 times (1.3 pixels an arc minute) aimed at the star's place of date.
        RenderContext& planisphere = h.context();
        double azimuth = 0, altitude = 0;
        ToHorizontal(planisphere, expected.ra, expected.dec, azimuth, altitude);
        const int heading = (static_cast<int>(std::lround(azimuth / kDeg)) + 450) % 360;
        h.view.mode = ViewMode::Zoom;
        h.view.navigatorExists = true;
        h.view.direction = heading / 90;
        h.view.rotation = heading % 90;
        h.view.zoomHeight = static_cast<int>(std::lround(altitude / kDeg));
        h.view.zoomFactor = 300;
        RenderContext& rc = h.context();
        int ex = 0, ey = 0, ux = 0, uy = 0;
        ASSERT_TRUE(h.Where(expected.ra, expected.dec, ex, ey));
        // Drawn as a place of date, the catalogue place would stand tens of pixels away.
        h.Where(star.ra, star.dec, ux, uy);
        EXPECT_GT(std::hypot(ux - ex, uy - ey), 10.0);

        DrawStars(rc);
        ASSERT_EQ(h.result.drawn.Size(), 1);
        const DrawnObject& drawn = h.result.drawn.Entries()[0];
        EXPECT_LE(std::abs(drawn.x - ex), 1);
        EXPECT_LE(std::abs(drawn.y - ey), 1);
        // A tap on the place finds the star.
        h.result.rendered = true;
        const auto found = h.result.FindObjectAt(h.records, ex, ey, false);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->record, &h.records.object(0));

        // An outline point at the star's catalogue place meets the star.
        ScreenPoint p;
        ASSERT_TRUE(ProjectOutlinePoint(rc, star.ra, star.dec, p));
        EXPECT_EQ(p.x, drawn.x);
        EXPECT_EQ(p.y, drawn.y);

        // A tap registered at the star's pixel is stored as a catalogue place next to the star's, and
        // drawn back on it.
        double ra = 0, dec = 0;
        ScreenToSky(h.projection, drawn.x, drawn.y, ra, dec);
        EXPECT_LT(SeparationArcsec({ra, dec}, expected), 90.0);  // two pixels
        const Equatorial stored = CataloguePlace(rc.time, ra, dec);
        EXPECT_LT(SeparationArcsec(stored, {star.ra, star.dec}), 90.0);
        StarRecord tap = star;
        tap.ra = stored.ra;
        tap.dec = stored.dec;
        int tx = 0, ty = 0;
        double s = 0;
        ASSERT_TRUE(ProjectRecord(rc, tap, kNotInCatalogue, tx, ty, s));
        EXPECT_LE(std::abs(tx - drawn.x), 1);
        EXPECT_LE(std::abs(ty - drawn.y), 1);
    }
}

// Body records are places of date already: the render draws them as they stand.
TEST(SkyOfDate, BodyRecordsAreNotCarried) {
    LayerHarness h;
    h.view.year = 1990;
    RenderContext& rc = h.context();
    StarRecord body = Record(bodyTypeCode(3), 1.0, 0.3, -2.0);
    body.constellation[0] = '#';
    EXPECT_LT(SeparationArcsec(PlaceOfDate(rc.time, body), {1.0, 0.3}), 1e-6);
    StarRecord fixed = body;
    fixed.constellation[0] = ' ';
    EXPECT_GT(SeparationArcsec(PlaceOfDate(rc.time, fixed), {1.0, 0.3}), 1000.0);
}

}  // namespace
}  // namespace celes
