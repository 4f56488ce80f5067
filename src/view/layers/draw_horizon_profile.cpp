// The observer's own horizon (skydata/horizon_profile.h): the line of the profile and, under it down
// to the true horizon, the ground it hides, darkened, in the views that look along the horizon.
#include <cmath>
#include <vector>

#include "astro/time.h"
#include "platform/graphics.h"
#include "skydata/horizon_profile.h"
#include "view/colour_table.h"
#include "view/draw_sky.h"
#include "view/layers/layer_state.h"
#include "view/sky_canvas.h"

namespace celes {

namespace {

constexpr double kStepDegrees = 1.0;

bool DrawsProfile(ViewMode mode) {
    return mode == ViewMode::Direction || mode == ViewMode::Zenith || mode == ViewMode::Zoom;
}

// Halfway from the colour to black: the ground behind trees and houses, darker than the open sky.
Colour Darkened(Colour c) {
    const Colour r = (c & 0xFF) / 2, g = ((c >> 8) & 0xFF) / 2, b = ((c >> 16) & 0xFF) / 2;
    return r | (g << 8) | (b << 16);
}

}  // namespace

void DrawHorizonProfile(RenderContext& rc) {
    const HorizonProfile* profile = rc.switches.horizonProfile.get();
    if (!profile || profile->empty() || !DrawsProfile(rc.view.mode)) return;
    platform::Graphics& gc = rc.canvas.Gc();
    gc.save();
    const Colour ground = Darkened(rc.background(ColourEntry::GroundScale));
    const Colour line = rc.foreground(ColourEntry::GeneralText);
    gc.setPen(ground, 1);
    gc.setBrush(ground);
    // One slice per degree of azimuth: the ground between the true horizon and the profile is filled,
    // then the profile's line is drawn over the slices.
    std::vector<std::pair<bool, platform::Point>> top;
    const int steps = static_cast<int>(360.0 / kStepDegrees);
    top.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double az = i * kStepDegrees;
        const double alt = profile->altitudeAt(az);
        int x = 0, y = 0;
        const bool in = ProjectHorizontal(rc, az * kDegToRad, alt * kDegToRad, false, x, y);
        top.push_back({in, {x, y}});
    }
    for (int i = 0; i < steps; ++i) {
        const double az0 = i * kStepDegrees, az1 = (i + 1) * kStepDegrees;
        const double alt0 = profile->altitudeAt(az0), alt1 = profile->altitudeAt(az1);
        if (alt0 <= 0 && alt1 <= 0) continue;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const bool b0 = ProjectHorizontal(rc, az0 * kDegToRad, 0.0, false, x0, y0);
        const bool b1 = ProjectHorizontal(rc, az1 * kDegToRad, 0.0, false, x1, y1);
        const auto& t0 = top[static_cast<std::size_t>(i)];
        const auto& t1 = top[static_cast<std::size_t>(i) + 1];
        if (!b0 || !b1 || !t0.first || !t1.first) continue;
        const platform::Point quad[4] = {t0.second, t1.second, {x1, y1}, {x0, y0}};
        gc.polygon(quad, 4);
    }
    gc.setPen(line, 2);
    for (int i = 0; i < steps; ++i) {
        const auto& a = top[static_cast<std::size_t>(i)];
        const auto& b = top[static_cast<std::size_t>(i) + 1];
        if (a.first && b.first) gc.line(a.second.x, a.second.y, b.second.x, b.second.y);
    }
    gc.restore();
}

}  // namespace celes
