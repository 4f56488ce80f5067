#pragma once
// What a press names: the label text of a record and the tests on records that the labels, the
// popups and the above-horizon list share. TapHandler::identify and its label drawing live in
// tap_labels.cpp beside these.
#include <string>

#include "skydata/star_record.h"
#include "view/view_state.h"

namespace celes {

// The label the identification draws for a record (UTF-8): stars "αオリオン座 ベテルギウス 0.5等",
// deep-sky objects with their type label, bodies by name (the Moon with its age outside the
// planisphere), constellation labels "%s座". `moonAge` is the Moon's age in days at the view's instant
// (MoonAgeOfView). A deep star or OpenNGC object tells its number or designation, magnitude, size,
// constellation and its mean place at the Julian `epoch` (the chart's instant; 2030.0 gives the record's own
// place).
std::string IdentificationText(const StarRecord& record, ViewMode mode, double moonAge,
                               double epoch = 2030.0);
// The star's constellation name (UTF-8, without 座), or empty.
std::string ConstellationNameOf(const StarRecord& record);
// A star of the catalogue (not a body, not a registered tap).
bool IsCatalogueStar(const StarRecord& record);

}  // namespace celes
