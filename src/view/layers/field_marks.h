#pragma once
// The fields of view the direction and zoom views draw around their centre: what an eyepiece, a
// finder, a camera or a Telrad will frame. The observer's equipment (userdata) turns its chosen
// items into these marks; the view draws them in sky terms, so every mode's projection and the
// eyepiece's turn shape them as they shape the stars.
#include <string>
#include <vector>

namespace celes {

struct RenderContext;  // view/render_context.h

struct FieldMark {
    // Circles (true field diameters, radians): one for an eyepiece or a finder, three for a Telrad.
    std::vector<double> diameters;
    // A camera's frame: true field across the sensor's width and height, radians (0: no frame),
    // turned by `angle` (radians, from north through east: 0 puts the width east-west).
    double frameWidth = 0.0, frameHeight = 0.0, angle = 0.0;
    std::string label;  // UTF-8: name, magnification, true field
};

// Where a connected telescope points, besides the chart's centre where the fields always stand:
// its mean place of the chart's date (right ascension and declination as the chart draws them).
struct FieldCentre {
    bool onSky = false;
    double rightAscension = 0.0, declination = 0.0;
};

// A sky point `distance` radians from (ra0, dec0) at position angle `angle` (from north through
// east): the outline points of every mark.
void OffsetOnSky(double ra0, double dec0, double distance, double angle, double& ra, double& dec);

// The outlines of one mark around (ra, dec): closed polylines of sky points (right ascension,
// declination pairs), one per circle and one for the frame. The frame is a rectangle on the
// tangent plane, as a sensor sees the sky.
struct FieldPoint {
    double ra = 0.0, dec = 0.0;
};
std::vector<std::vector<FieldPoint>> FieldOutlines(const FieldMark& mark, double ra, double dec);

// The largest true field of a mark (its widest circle or frame side), radians.
double FieldExtent(const FieldMark& mark);

// The zoom factor (tenths, the navigator's 30..900) at which a field of `extent` radians fills
// nine tenths of the chart's sky square.
int ZoomFactorToFill(double extent);

// The layer: each mark of the render's switches, in the telescope's colour.
void DrawFields(RenderContext& rc);

}  // namespace celes
