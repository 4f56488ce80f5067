#pragma once
// The Sun, the planets and the Moon on the chart, the Moon's phase disc and its corner icon.
#include "view/render_context.h"

namespace celes {

// The Moon's phase disc as the chart draws it.
struct MoonDisc {
    int size = 11;                 // pixels, 11..32
    double age = 0.0;              // days since the last new moon (RenderEphemeris::moonAge)
    double brightLimbAngle = 0.0;  // radians
};
// Size from the projected half-degree, age from the render's ephemeris, bright limb towards the Sun.
MoonDisc ComputeMoonDisc(const RenderContext& rc, int moonX, int moonY);

// The phase icon of the whole-sky views: centre and size in pixels, at the chart's top left.
inline constexpr int kMoonIconCentre = 20;
inline constexpr int kMoonIconSize = 20;
inline constexpr int kMoonIconBottom = kMoonIconCentre + kMoonIconSize / 2;

// Age shown by the phase icon: the same age as the disc's.
double MoonIconAge(const RenderContext& rc);

}  // namespace celes
