#pragma once
// What the layers need beyond the view state: the switches the view decides (copied into every
// render's snapshot) and the caches the layers keep between renders (owned by whoever renders, so
// the user-interface thread and a render on the worker never share one).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skydata/constellation_selection.h"
#include "skydata/deep_sky.h"
#include "skydata/horizon_profile.h"
#include "skydata/polyline.h"
#include "skydata/star_record.h"
#include "view/layers/field_marks.h"

namespace celes {

struct LayerSwitches {
    // "SETTING"/"SELECT"'s list and the per-record flags the projection's selection test reads.
    ConstellationSelection selection;
    // The add-in list ("ADIN"/"f1" ... ), empty entries included.
    std::vector<std::string> addInPaths;
    // "MEMORY"/"SEIZE_FILES": the constellation files are held in memory. A render that cannot have
    // the memory says so in its result, and the view drops the setting with its next save.
    bool polylinesInMemory = false;
    // The deep layers (stars to magnitude 10.5, the OpenNGC objects): drawn in the zoom view and in
    // direction views narrower than a whole sky, never in the whole-sky modes.
    bool deepLayers = true;
    // The faintest magnitude the deep stars reach whatever the field ("celes render --mag").
    double deepMagnitudeLimit = 10.5;
    // The observer's chosen fields of view (eyepiece, finder, camera, Telrad) and where they stand.
    std::vector<FieldMark> fields;
    FieldCentre fieldCentre;
    // The observer's horizon profile ("TS"/"HORIZON" in the user's folder), nothing when there is none.
    std::shared_ptr<const HorizonProfile> horizonProfile;
};

struct LayerCache {
    // Constellation lines ("celesline.dat") and figures ("celesconste.dat"), following the data
    // folder of the render.
    PolylineSource lines;
    PolylineSource figures;
    // The memory mode in effect for the two files (the switch, until the memory was refused).
    bool polylinesInMemory = false;
    // Point buffers of the outline being drawn (kept to spare an allocation per outline).
    PolylinePoints outlinePoints;

    // Milky Way: one byte per chart pixel, the number of passes that paint it, and the drawing flag
    // that lets a ".p92" file be read.
    std::vector<std::uint8_t> milkyWayMask;
    bool drawingMilkyWay = false;

    // The deep layers' files, mapped on the first chart that shows them, from the data folder they
    // were opened for; a file that cannot be read is told once and left out until the folder changes.
    struct DeepFiles {
        std::string folder;
        bool tried = false;
        DeepStarFile stars;
        DeepObjectFile objects;
    } deep;

    // Sets both file paths from the data folder (ending in '/').
    void setDataFolder(const std::string& folder) {
        lines.setPath(folder + kConstellationLinesFile);
        figures.setPath(folder + kConstellationFiguresFile);
    }
};

}  // namespace celes
