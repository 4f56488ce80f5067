#pragma once
// The deep layers: stars to magnitude 10.5 and the OpenNGC objects beyond the catalogue, drawn in
// the zoom view and in direction views narrower than the whole sky. The limiting magnitude follows
// the field (about 6.5 for 60 degrees, 9 for 10, 10.5 below 3), so a chart neither fills with dots
// nor goes empty; the catalogue's own stars keep the magnitude settings they always had.
#include <optional>
#include <string>

#include "skydata/deep_sky.h"
#include "skydata/star_record.h"
#include "view/render_context.h"

namespace celes {

struct ProjectionContext;

// The Julian epoch of a render's instant. One place, so the render time's own epoch can take over.
double RenderEpoch(const RenderTime& time);

// The chart's field in degrees (its larger side), or nothing for charts that are not a part of the
// sky seen through the direction projection (the whole-sky modes, the orbit diagram).
std::optional<double> ChartFieldDegrees(const ProjectionContext& projection);
// The faintest deep star a field shows: 6.5 at 60 degrees and more, 9 at 10, 10.5 at 3 and less,
// straight in the logarithm of the field between.
double DeepStarLimit(double fieldDegrees);
// The faintest OpenNGC object shown: 8 at 60 degrees, 11 at 10, 15 at 1 (those without a known
// magnitude count as 13.5, so they show below about 3 degrees).
double DeepObjectLimit(double fieldDegrees);

// Draws the deep objects and then the deep stars (DrawSky's step before the catalogue's stars).
void DrawDeepLayers(RenderContext& rc);

// Whether a record is one the deep layers made (RecordKind::Deep).
bool IsDeepRecord(const StarRecord& record);
// What a tap on a deep record says: "HIP 1 9.1等 うお座 赤経 0h00m55s 赤緯 +01°05′" for a star (its
// magnitude alone when it has no number), "銀河 NGC 891 10.8等 13.0′×3.0′ アンドロメダ座" for an
// object. The position is the mean place of `epoch`.
std::string DeepIdentificationText(const StarRecord& record, double epoch);

// The record a deep star or object is given in the drawn list, at the catalogue's epoch.
StarRecord DeepStarRecord(const DeepStar& star, double fileEpoch);
StarRecord DeepObjectRecord(const DeepObject& object, double fileEpoch);

}  // namespace celes
