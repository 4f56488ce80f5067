#pragma once
// Sky projection: from a horizontal direction (azimuth from north through east, altitude; radians)
// to a canvas pixel for the current display mode, and back. The projection context is built once
// per render from a few view quantities; each mode is a small pure object with a forward and a
// backward mapping, so that every mode can be checked both ways without a window.
#include <cstdint>
#include <span>
#include <variant>

#include "astro/precession.h"
#include "skydata/constellation_selection.h"

namespace celes {

// Pixel given to a point outside the direction view's azimuth window.
inline constexpr int kRejectedPixel = -99999999;

// How the direction and zoom views are turned to match what an eyepiece shows: as the sky is seen,
// mirrored left to right (a star diagonal), turned 180 degrees (straight through, a Newtonian) or
// both (which flips top to bottom). Stored in "EYEPIECE"/"TURN" with these numbers.
enum class ChartTurn : int { Normal = 0, Mirrored = 1, Rotated = 2, Both = 3 };
constexpr int operator+(ChartTurn t) {
    return static_cast<int>(t);
}
inline bool TurnFlipsX(ChartTurn t) {
    return t == ChartTurn::Mirrored || t == ChartTurn::Rotated;
}
inline bool TurnFlipsY(ChartTurn t) {
    return t == ChartTurn::Rotated || t == ChartTurn::Both;
}

// What the projection needs to know of the view for one render. The view fills it from its state.
struct ProjectionInput {
    int mode = 0;                      // 0 planisphere, 1 polar, 2 orbits, 11 zenith, 21 direction, 22 zoom
    int direction = 3;                 // quadrant 0 west, 1 north, 2 east, 3 south
    int rotationDeg = 0;               // extra azimuth of the quadrant, degrees
    int height = 0;                    // direction-view height: 0 whole, 1 high, 2 middle, -1 low
    bool navigator = false;            // the zoom navigator window exists
    int zoomHeightDeg = 45;            // navigator centre altitude, degrees
    int zoomFactor = 50;               // navigator magnification x 10
    int horizontalStretch = 13;        // "DIREC"/"WIDE", tenths
    bool horizontalViewpoint = false;  // "TOUEI"/"SUIHEI"
    bool polar2 = false;               // "SCREEN"/"POLER2"
    int clientWidth = 240;             // W
    int diameter = 240;                // D
    int radius = 120;                  // R
    int discOffsetX = 0;               // left edge of the disc
    double azimuthLeft = 0.0;          // direction-view azimuth window, radians in [0, 2 pi)
    double azimuthRight = 0.0;
    double lst = 0.0;       // local sidereal time, radians
    double latitude = 0.0;  // radians, north positive
    // Catalogue mean place -> mean place of the instant (RenderTime::sky.toMean): records other than
    // bodies, and the outline files, are carried by it; the identity draws them as they stand.
    Matrix3 fromCatalogue;
    // Star limits and the selection.
    int magnitudeLimit = 7;                   // "SETTING"/"MAGNIT" (7: all stars)
    int zoomLimitThreshold = 400;             // "ZOOMINVIEW"/"UPTO"
    int zoomMagnitudeLimit = 7;               // "ZOOMINVIEW"/"MAG" (7: all stars)
    bool selectedOnly = false;                // "SETTING"/"SELECT"
    std::span<const std::uint8_t> selection;  // one flag per catalogue index (up to 20000)

    // The eyepiece's turn of the direction and zoom views, applied last to their pixels.
    ChartTurn turn = ChartTurn::Normal;
};

// Azimuthal views: planisphere (scale D / pi per radian from the zenith) and zenith (twice that).
struct ZenithalProjection {
    int width = 0, diameter = 0, radius = 0;
    double scale = 1.0;   // 1 planisphere, 2 zenith
    double turn = 0.0;    // (direction + 1) * pi/2 + rotation: the azimuth at the top of the disc, + pi/2
    double offset = 0.0;  // direction * pi/2 + rotation, for the way back
    bool clip = false;    // zenith: visible only inside the sky square

    bool Forward(double azimuth, double altitude, int& x, int& y) const;
    void Backward(int x, int y, double& azimuth, double& altitude) const;
};

// Polar-alignment view: the celestial pole at the centre, 80 (or 24) times the planisphere scale.
struct PolarProjection {
    int width = 0, diameter = 0, radius = 0;
    double scale = 80.0;
    double tilt = 0.0;  // -(pi/2 - latitude)

    bool Forward(double azimuth, double altitude, int& x, int& y) const;
    void Backward(int x, int y, double& azimuth, double& altitude) const;
};

// Direction and zoom views: azimuthal about a point c degrees from the zenith in the facing
// direction, k times the planisphere scale, stretched by f horizontally.
struct DirectionProjection {
    int width = 0, diameter = 0, radius = 0;
    double c = 0.0, k = 0.0, f = 1.0;
    double offset = 0.0;  // direction * pi/2 + rotation
    int centreY = 0;      // Y0: R, or 2R with the centre on the lower edge
    int backwardCentreX = 0, backwardCentreY = 0;
    // The eyepiece's turn, applied last to the pixel (and undone first on the way back): a flip
    // about the middle of the sky square, so the clip area maps onto itself and the inverse is exact.
    bool flipX = false, flipY = false;

    bool Forward(double azimuth, double altitude, int& x, int& y) const;
    void Backward(int x, int y, double& azimuth, double& altitude) const;
    // The flip alone; it is its own inverse.
    void Turn(int& x, int& y) const {
        if (flipX) x = width - x;
        if (flipY) y = diameter - y;
    }
};

// The planet-orbit view does not project sky directions.
struct NoProjection {
    bool Forward(double, double, int& x, int& y) const {
        x = y = kRejectedPixel;
        return false;
    }
    void Backward(int, int, double& azimuth, double& altitude) const { azimuth = altitude = 0.0; }
};

using ModeProjection = std::variant<NoProjection, ZenithalProjection, PolarProjection, DirectionProjection>;

// The (c degrees, k, f) row of the direction views for a height, viewpoint option and navigator.
struct DirectionParameters {
    double c = 0.0, k = 0.0, f = 1.0;
};
DirectionParameters DirectionParametersFor(const ProjectionInput& in);

struct ProjectionContext {
    ProjectionInput input;
    double sinLatitude = 0.0, cosLatitude = 1.0;
    // A catalogue direction's unit vector to (cos dec cos h, cos dec sin h, sin dec) of date, h the
    // hour angle: precession and the sidereal turn in one matrix, applied once per direction.
    Matrix3 catalogueToHourAngle;
    ModeProjection mode;

    // Limit of ordinary stars for this render, 0.5 above the chosen whole magnitude.
    double MagnitudeLimit() const;
};

ProjectionContext MakeProjectionContext(const ProjectionInput& input);

// One horizontal direction to a pixel; false when outside the clip area or, when asked for, the
// azimuth window (then x = y = kRejectedPixel).
bool ProjectHorizontal(const ProjectionContext& ctx, double azimuth, double altitude, bool azimuthWindow,
                       int& x, int& y);

// The catalogue-record test and projection from equatorial coordinates: limit (ordinary stars,
// type 1), selection, horizon, then ProjectHorizontal without the window. sinAltitude is set once
// the record passes the limit and selection tests.
bool ProjectEquatorial(const ProjectionContext& ctx, double ra, double dec, double magnitude, int type,
                       int index, int& x, int& y, double& sinAltitude);

// The same test and projection for a mean place of the catalogue's epoch, carried to the instant.
bool ProjectCatalogue(const ProjectionContext& ctx, double ra, double dec, double magnitude, int type,
                      int index, int& x, int& y, double& sinAltitude);
// A catalogue direction to horizontal coordinates (azimuth from north through east) of the instant.
void CatalogueToHorizontal(const ProjectionContext& ctx, double ra, double dec, double& azimuth,
                           double& altitude);

// A record where the chart puts it: a body record is a place of date, every other record a mean
// place of the catalogue's epoch.
template <typename Record>
bool ProjectRecord(const ProjectionContext& ctx, const Record& r, int index, int& x, int& y,
                   double& sinAltitude) {
    if (r.isBody())
        return ProjectEquatorial(ctx, r.ra, r.dec, r.magnitude, int(r.type), index, x, y, sinAltitude);
    return ProjectCatalogue(ctx, r.ra, r.dec, r.magnitude, int(r.type), index, x, y, sinAltitude);
}

// The pixel back to a horizontal direction for the context's mode (the mathematical inverse, also
// for pixels outside the drawn sky).
void PixelToHorizontal(const ProjectionContext& ctx, int x, int y, double& azimuth, double& altitude);

// A pixel of the chart as it would lie on the unturned chart, and back (the same flip both ways);
// nothing changes outside the direction and zoom views. Layers that place fills by the unturned
// geometry (the horizon bands) and the edges a tap steers by go through it.
void TurnPixel(const ProjectionContext& ctx, int& x, int& y);

// Truncation toward zero that never overflows: NaN gives 0 and huge values are held at +-2^30.
int TruncPixel(double v);

}  // namespace celes
