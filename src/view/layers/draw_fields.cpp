// Fields of view over the direction and zoom views: eyepiece and finder circles, Telrad rings and
// camera frames. Each outline is a polyline of sky points projected like the stars, so the turn of
// the chart, the direction view's stretch and the sky's curvature all apply to it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "astro/time.h"
#include "view/colour_table.h"
#include "view/display_modes.h"
#include "view/draw_sky.h"
#include "view/layers/field_marks.h"
#include "view/layers/layer_state.h"
#include "view/projection.h"
#include "view/screen_to_sky.h"
#include "view/sky_canvas.h"

namespace celes {

namespace {

constexpr int kCirclePoints = 120;
constexpr int kEdgePoints = 24;

// A tangent-plane offset (xi toward east, eta toward north, in units of the focal length) back
// onto the sky around (ra0, dec0).
FieldPoint FromTangentPlane(double ra0, double dec0, double xi, double eta) {
    FieldPoint p;
    OffsetOnSky(ra0, dec0, std::atan(std::hypot(xi, eta)), std::atan2(xi, eta), p.ra, p.dec);
    return p;
}

}  // namespace

void OffsetOnSky(double ra0, double dec0, double distance, double angle, double& ra, double& dec) {
    const double sd =
        std::sin(dec0) * std::cos(distance) + std::cos(dec0) * std::sin(distance) * std::cos(angle);
    dec = std::asin(std::clamp(sd, -1.0, 1.0));
    ra = ra0 + std::atan2(std::sin(angle) * std::sin(distance) * std::cos(dec0),
                          std::cos(distance) - std::sin(dec0) * sd);
}

std::vector<std::vector<FieldPoint>> FieldOutlines(const FieldMark& mark, double ra, double dec) {
    std::vector<std::vector<FieldPoint>> out;
    for (double d : mark.diameters) {
        if (!(d > 0.0)) continue;
        std::vector<FieldPoint> ring;
        ring.reserve(kCirclePoints + 1);
        for (int i = 0; i <= kCirclePoints; ++i) {
            FieldPoint p;
            OffsetOnSky(ra, dec, d / 2, kTwoPi * i / kCirclePoints, p.ra, p.dec);
            ring.push_back(p);
        }
        out.push_back(std::move(ring));
    }
    if (mark.frameWidth > 0.0 && mark.frameHeight > 0.0) {
        // Corners of the sensor on the tangent plane, width along east-west before the turn.
        const double hx = std::tan(mark.frameWidth / 2), hy = std::tan(mark.frameHeight / 2);
        const double c = std::cos(mark.angle), s = std::sin(mark.angle);
        const double corners[5][2] = {{-hx, hy}, {hx, hy}, {hx, -hy}, {-hx, -hy}, {-hx, hy}};
        std::vector<FieldPoint> frame;
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < kEdgePoints; ++i) {
                const double t = double(i) / kEdgePoints;
                const double u = corners[k][0] + (corners[k + 1][0] - corners[k][0]) * t;
                const double v = corners[k][1] + (corners[k + 1][1] - corners[k][1]) * t;
                // Turned from north through east: the east axis turns toward south.
                const double xi = u * c + v * s, eta = -u * s + v * c;
                frame.push_back(FromTangentPlane(ra, dec, xi, eta));
            }
        }
        frame.push_back(frame.front());
        out.push_back(std::move(frame));
    }
    return out;
}

double FieldExtent(const FieldMark& mark) {
    double extent = std::max(mark.frameWidth, mark.frameHeight);
    for (double d : mark.diameters) extent = std::max(extent, d);
    return extent;
}

int ZoomFactorToFill(double extent) {
    if (!(extent > 0.0)) return 900;
    const double tenths = 10.0 * 0.9 * kPi / extent;
    return static_cast<int>(std::clamp(std::lround(tenths), 30L, 900L));
}

void DrawFields(RenderContext& rc) {
    const ViewState& v = rc.view;
    if (rc.switches.fields.empty() || !ModeHas(v.mode, ModeCapability::Turns)) return;
    // Around the middle of the sky square, wherever the projection's own centre lies, and around the
    // telescope's reported place while a mount answers: what the eyepiece shows now, and what it will
    // show once the chart's centre is slewed to.
    std::vector<FieldPoint> centres(1);
    {
        int x = v.clientWidth / 2, y = v.diameter / 2;
        ScreenToSky(rc.projection, x, y, centres[0].ra, centres[0].dec);
    }
    if (rc.switches.fieldCentre.onSky)
        centres.push_back({rc.switches.fieldCentre.rightAscension, rc.switches.fieldCentre.declination});
    CSkyCanvas& canvas = rc.canvas;
    platform::Graphics& gc = canvas.Gc();
    const Colour colour = rc.foreground(ColourEntry::TelescopeTrace);
    gc.save();
    gc.setTextColour(colour);
    gc.setTransparentText(true);
    int labelRow = 0;
    std::vector<platform::Rect> written;
    for (const FieldMark& mark : rc.switches.fields) {
        // The label goes beside the outline's upper right point as the chart shows it.
        int labelX = 0, labelY = 0;
        bool placed = false;
        for (std::size_t c = 0; c < centres.size(); ++c)
            for (const std::vector<FieldPoint>& outline :
                 FieldOutlines(mark, centres[c].ra, centres[c].dec)) {
                int px = 0, py = 0;
                bool havePrevious = false;
                for (const FieldPoint& p : outline) {
                    double azimuth = 0.0, altitude = 0.0;
                    ToHorizontal(rc, p.ra, p.dec, azimuth, altitude);
                    int x = 0, y = 0;
                    ProjectHorizontal(rc, azimuth, altitude, false, x, y);
                    if (havePrevious && std::abs(x - px) < 4 * v.diameter &&
                        std::abs(y - py) < 4 * v.diameter)
                        canvas.Line(px, py, x, y, colour, 100);
                    px = x;
                    py = y;
                    havePrevious = true;
                    if (c == 0 && (!placed || x - y > labelX - labelY)) {  // labelled at the chart's centre
                        labelX = x;
                        labelY = y;
                        placed = true;
                    }
                }
            }
        if (!placed || mark.label.empty()) continue;
        const platform::Extent e = gc.textExtent(mark.label);
        int tx = labelX + 2, ty = labelY - e.cy;
        // Kept on the sky square; labels that would fall off stack in its upper corner instead.
        if (tx + e.cx > v.clientWidth || ty < 0 || tx < 0 || ty + e.cy > v.diameter) {
            tx = std::max(0, v.clientWidth - e.cx - 2);
            ty = labelRow * e.cy;
            ++labelRow;
        }
        // A label that would cover one already written moves down a line at a time.
        const auto overlaps = [&](int x, int y) {
            for (const platform::Rect& r : written)
                if (x < r.right && x + e.cx > r.left && y < r.bottom && y + e.cy > r.top) return true;
            return false;
        };
        for (int tries = 0; tries < 8 && overlaps(tx, ty); ++tries) ty += std::max(1, e.cy);
        gc.textOut(tx, ty, mark.label);
        written.push_back({tx, ty, tx + e.cx, ty + e.cy});
    }
    gc.restore();
}

}  // namespace celes
