// The deep layers: the files are mapped on the first chart that shows them, each chart reads the
// cells of its own field, and every position is carried from the file's epoch (J2000, with the
// star's own motion) to the mean place of the chart's instant before it is projected.
#include "view/layers/draw_deep_layers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

#include "astro/precession.h"
#include "skydata/constellation_names.h"
#include "skydata/text_codec.h"
#include "view/colour_table.h"
#include "view/draw_sky.h"
#include "view/layers/layer_state.h"
#include "view/projection.h"
#include "view/render_result.h"
#include "view/sky_canvas.h"

namespace celes {

namespace {

// Byte 19 of the class text marks a deep record (the text itself ends earlier).
constexpr char kDeepMark = '\x7F';
constexpr std::size_t kDeepMarkAt = 19;
// At most this many deep records a chart makes tappable: the drawn list keeps room for the
// taps, marks and bodies drawn after them.
constexpr std::size_t kMaxDeepRecords = 5000;
constexpr double kWholeSkyField = 60.0;
constexpr double kNoMagnitude = 30.0;
constexpr double kUnknownObjectMagnitude = 13.5;

// OpenNGC's type to the catalogue's mark code of its kind (view/layers/draw_deepsky.h).
int MarkCode(DeepObjectType t) {
    switch (t) {
        case DeepObjectType::OpenCluster:
            return -2;
        case DeepObjectType::GlobularCluster:
            return -6;
        case DeepObjectType::Nebula:
        case DeepObjectType::DarkNebula:
            return -11;
        case DeepObjectType::PlanetaryNebula:
            return -3;
        case DeepObjectType::SupernovaRemnant:
            return -4;
        case DeepObjectType::Galaxy:
            return -1;
        case DeepObjectType::Asterism:
            return -8;
        default:
            return -10;  // stars and double stars: a dot
    }
}

const char* TypeLabel(int openNgcType) {
    switch (static_cast<DeepObjectType>(openNgcType)) {
        case DeepObjectType::Star:
            return "恒星";
        case DeepObjectType::OpenCluster:
            return "散開星団";
        case DeepObjectType::GlobularCluster:
            return "球状星団";
        case DeepObjectType::Nebula:
            return "散光星雲";
        case DeepObjectType::PlanetaryNebula:
            return "惑星状星雲";
        case DeepObjectType::SupernovaRemnant:
            return "超新星残骸";
        case DeepObjectType::Galaxy:
            return "銀河";
        case DeepObjectType::Asterism:
            return "星群";
        case DeepObjectType::DarkNebula:
            return "暗黒星雲";
        case DeepObjectType::DoubleStar:
            return "二重星";
        default:
            return "天体";
    }
}

// The spectral letter whose colour a B-V index has (the star colour classes the catalogue's stars use).
char SpectralLetter(double bv) {
    if (bv < -0.02) return 'B';
    if (bv < 0.30) return 'A';
    if (bv < 0.58) return 'F';
    if (bv < 0.81) return 'G';
    if (bv < 1.40) return 'K';
    return 'M';
}

Equatorial WithMotion(double ra, double dec, double pmRa, double pmDec, double years) {
    if (pmRa == 0.0 && pmDec == 0.0) return {ra, dec};
    const double c = std::max(1e-9, std::cos(dec));
    return {ra + pmRa * years / c, std::clamp(dec + pmDec * years, -kHalfPi, kHalfPi)};
}

std::string Sexagesimal(const Equatorial& p) {
    double h = p.ra * kRadToDeg / 15.0;
    h = std::fmod(h + 24.0, 24.0);
    int hs = static_cast<int>(std::lround(h * 3600.0)) % 86400;
    const double d = p.dec * kRadToDeg;
    int ds = static_cast<int>(std::lround(std::fabs(d) * 60.0));
    char buf[96];
    std::snprintf(buf, sizeof buf, "赤経 %dh%02dm%02ds 赤緯 %c%02d°%02d′", hs / 3600, hs / 60 % 60, hs % 60,
                  d < 0 ? '-' : '+', ds / 60, ds % 60);
    return buf;
}

std::string ConstellationText(const StarRecord& r) {
    std::string name;
    if (FindConstellationName(std::string_view(r.constellation.data(), 3), name) < 0) return {};
    return cp932ToUtf8(name) + "座";
}

void OpenFiles(RenderContext& rc) {
    LayerCache::DeepFiles& d = rc.cache.deep;
    if (d.tried && d.folder == rc.dataFolder) return;
    d.tried = true;
    d.folder = rc.dataFolder;
    std::string error;
    if (!d.stars.open(rc.dataFolder + kDeepStarFile, &error))
        std::fprintf(stderr, "celes: %s (the deep stars are left out)\n", error.c_str());
    if (!d.objects.open(rc.dataFolder + kDeepObjectFile, &error))
        std::fprintf(stderr, "celes: %s (the OpenNGC objects are left out)\n", error.c_str());
}

struct Frame {
    SkyOfDate toChart;         // file epoch -> mean place of the chart's instant
    SkyOfDate toRecords;       // file epoch -> the catalogue's epoch (the document's records)
    double years = 0.0;        // from the file's epoch to the chart's instant
    double recordYears = 0.0;  // from the file's epoch to the catalogue's
};

bool Project(const RenderContext& rc, const Frame& f, double ra, double dec, int& x, int& y, double& sinAlt) {
    const Equatorial p = MeanOfDate(f.toChart, {ra, dec});
    double az = 0.0, alt = 0.0;
    ToHorizontal(rc, p.ra, p.dec, az, alt);
    if (alt < 0.0) return false;
    sinAlt = std::sin(alt);
    return ProjectHorizontal(rc, az, alt, false, x, y);
}

// The ellipse of an object at its true size and angle, when its long axis spans a few pixels.
bool DrawEllipse(RenderContext& rc, const Frame& f, const DeepObject& o, const Equatorial& at, int x, int y,
                 Colour pen) {
    if (o.majorArcmin <= 0.0) return false;
    const double a = o.majorArcmin / 2.0 / 60.0 * kDegToRad;
    const double b = (o.minorArcmin > 0.0 ? o.minorArcmin : o.majorArcmin) / 2.0 / 60.0 * kDegToRad;
    // The pixel steps of a small step north and east of the object.
    const double step = std::max(a, 1e-5);
    int xn, yn, xe, ye;
    double s;
    if (!Project(rc, f, at.ra, at.dec + step, xn, yn, s)) return false;
    if (!Project(rc, f, at.ra + step / std::max(1e-6, std::cos(at.dec)), at.dec, xe, ye, s)) return false;
    const double nx = (xn - x) / step, ny = (yn - y) / step, ex = (xe - x) / step, ey = (ye - y) / step;
    if (std::hypot(nx, ny) * a * 2 < 6.0) return false;  // a few pixels: the mark says more
    const double pa = o.positionAngle.value_or(0.0);
    const double ca = std::cos(pa), sa = std::sin(pa);
    CSkyCanvas& c = rc.canvas;
    int px = 0, py = 0;
    constexpr int kSteps = 36;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = kTwoPi * i / kSteps;
        const double u = a * std::cos(t), v = b * std::sin(t);  // along the long and short axes
        const double north = u * ca - v * sa, east = u * sa + v * ca;
        const int qx = TruncPixel(x + north * nx + east * ex);
        const int qy = TruncPixel(y + north * ny + east * ey);
        if (i > 0) c.Line(px, py, qx, qy, pen, 100);
        px = qx;
        py = qy;
    }
    return true;
}

}  // namespace

double RenderEpoch(const RenderTime& time) {
    return 2000.0 + (time.julianDayUT - 2451545.0) / 365.25;
}

std::optional<double> ChartFieldDegrees(const ProjectionContext& projection) {
    const auto* d = std::get_if<DirectionProjection>(&projection.mode);
    if (!d || d->k <= 0.0 || d->diameter <= 0) return std::nullopt;
    const double pixelsPerRadian = d->k * d->diameter / kPi;
    const int side = std::max(projection.input.clientWidth, d->diameter);
    return side / pixelsPerRadian * kRadToDeg;
}

double DeepStarLimit(double field) {
    if (field >= kWholeSkyField) return 6.5;
    if (field <= 3.0) return 10.5;
    if (field >= 10.0) return 9.0 - 2.5 * std::log10(field / 10.0) / std::log10(kWholeSkyField / 10.0);
    return 10.5 - 1.5 * std::log10(field / 3.0) / std::log10(10.0 / 3.0);
}

double DeepObjectLimit(double field) {
    if (field >= kWholeSkyField) return 8.0;
    if (field <= 1.0) return 15.0;
    if (field >= 10.0) return 11.0 - 3.0 * std::log10(field / 10.0) / std::log10(kWholeSkyField / 10.0);
    return 15.0 - 4.0 * std::log10(field) / std::log10(10.0);
}

bool IsDeepRecord(const StarRecord& r) {
    return r.classText[kDeepMarkAt] == kDeepMark;
}

namespace {

StarRecord MakeStarRecord(const DeepStar& star, const SkyOfDate& toRecords, double years) {
    StarRecord r;
    const Equatorial p = MeanOfDate(toRecords, WithMotion(star.ra, star.dec, star.pmRa, star.pmDec, years));
    r.ra = p.ra;
    r.dec = p.dec;
    r.magnitude = star.magnitude;
    r.type = +ObjectType::Star;
    r.designation[3] = '*';  // found by a tap, though it has no Greek letter
    r.constellation = star.constellation;
    char name[32] = "";
    if (star.hip > 0)
        std::snprintf(name, sizeof name, "HIP %d", star.hip);
    else if (star.hd > 0)
        std::snprintf(name, sizeof name, "HD %d", star.hd);
    if (name[0]) r.name = name;
    r.classText[0] = SpectralLetter(star.bv);
    r.classText[kDeepMarkAt] = kDeepMark;
    return r;
}

StarRecord MakeObjectRecord(const DeepObject& o, const SkyOfDate& toRecords) {
    StarRecord r;
    const Equatorial p = MeanOfDate(toRecords, {o.ra, o.dec});
    r.ra = p.ra;
    r.dec = p.dec;
    r.magnitude = o.magnitude.value_or(kNoMagnitude);
    r.type = static_cast<std::int16_t>(MarkCode(o.type));
    // Bytes 0..2: the OpenNGC type; from byte 3 the chart label in the catalogue's short form.
    r.designation[0] = static_cast<char>(static_cast<std::uint8_t>(o.type));
    std::string shortName = o.designation;
    if (shortName.rfind("NGC ", 0) == 0) shortName.replace(0, 4, "N");
    if (shortName.rfind("IC ", 0) == 0) shortName.replace(0, 3, "IC");
    for (std::size_t i = 0; i < 7 && i < shortName.size(); ++i) r.designation[3 + i] = shortName[i];
    r.constellation = o.constellation;
    r.name = o.designation;
    char size[24] = "";
    if (o.majorArcmin > 0.0 && o.minorArcmin > 0.0)
        std::snprintf(size, sizeof size, "%.1fx%.1f", o.majorArcmin, o.minorArcmin);
    else if (o.majorArcmin > 0.0)
        std::snprintf(size, sizeof size, "%.1f", o.majorArcmin);
    for (std::size_t i = 0; i < kDeepMarkAt && size[i]; ++i) r.classText[i] = size[i];
    if (!o.magnitude) r.classText[kDeepMarkAt - 1] = '-';  // no magnitude known
    r.classText[kDeepMarkAt] = kDeepMark;
    return r;
}

}  // namespace

StarRecord DeepStarRecord(const DeepStar& star, double fileEpoch) {
    return MakeStarRecord(star, MakeSkyOfDate(fileEpoch, kCatalogueEpoch), kCatalogueEpoch - fileEpoch);
}

StarRecord DeepObjectRecord(const DeepObject& object, double fileEpoch) {
    return MakeObjectRecord(object, MakeSkyOfDate(fileEpoch, kCatalogueEpoch));
}

std::string DeepIdentificationText(const StarRecord& r, double epoch) {
    const Equatorial p = MeanOfDate(MakeSkyOfDate(kCatalogueEpoch, epoch), {r.ra, r.dec});
    char mag[32];
    std::snprintf(mag, sizeof mag, "%.1f等", r.magnitude);
    std::string text;
    if (r.type == +ObjectType::Star) {
        if (r.name && !r.name->empty()) text += *r.name + " ";
        text += mag;
    } else {
        text += TypeLabel(static_cast<std::uint8_t>(r.designation[0]));
        text += ' ';
        text += r.name.value_or("");
        if (r.classText[kDeepMarkAt - 1] != '-') text += std::string(" ") + mag;
        const std::string size = fieldText(r.classText);
        if (!size.empty() && size[0] != '-') {
            std::string shown;
            for (char c : size) {
                if (c == 'x')
                    shown += "′×";
                else
                    shown += c;
            }
            text += " " + shown + "′";
        }
    }
    if (const std::string c = ConstellationText(r); !c.empty()) text.append(" ").append(c);
    text.append(" ").append(Sexagesimal(p));
    return text;
}

void DrawDeepLayers(RenderContext& rc) {
    const ViewState& v = rc.view;
    if (!rc.switches.deepLayers || v.isWholeSky()) return;
    const std::optional<double> field = ChartFieldDegrees(rc.projection);
    if (!field || *field >= kWholeSkyField) return;
    const double starLimit = std::min(DeepStarLimit(*field), rc.switches.deepMagnitudeLimit);
    const double objectLimit = DeepObjectLimit(*field);
    OpenFiles(rc);
    LayerCache::DeepFiles& files = rc.cache.deep;
    if (!files.stars.isOpen() && !files.objects.isOpen()) return;

    // The part of the sky the chart shows, as a cap at the files' epoch: the chart's centre
    // taken back from the mean place of date, and half its diagonal with a margin.
    const double epoch = RenderEpoch(rc.time);
    const int w = rc.canvas.Width(), h = rc.canvas.Height();
    double az = 0.0, alt = 0.0;
    PixelToHorizontal(rc.projection, w / 2, h / 2, az, alt);
    // Horizontal to equatorial of date: the same rotation as ToHorizontal, backwards.
    const double sinDec =
        std::sin(alt) * rc.time.sinLatitude + std::cos(alt) * rc.time.cosLatitude * std::cos(az);
    const double dec = std::asin(std::clamp(sinDec, -1.0, 1.0));
    const double hourAngle =
        std::atan2(-std::sin(az) * std::cos(alt),
                   std::sin(alt) * rc.time.cosLatitude - std::cos(alt) * rc.time.sinLatitude * std::cos(az));
    const Equatorial centreOfDate{std::fmod(rc.time.lst - hourAngle + 2 * kTwoPi, kTwoPi), dec};

    auto frameFor = [&](double fileEpoch) {
        Frame f;
        f.toChart = MakeSkyOfDate(fileEpoch, epoch);
        f.toRecords = MakeSkyOfDate(fileEpoch, kCatalogueEpoch);
        f.years = epoch - fileEpoch;
        f.recordYears = kCatalogueEpoch - fileEpoch;
        return f;
    };
    auto capFor = [&](const Frame& f) {
        const Equatorial c = ToEquatorial(Apply(Transposed(f.toChart.toMean), UnitVector(centreOfDate)));
        // Half the diagonal of the larger side's square, a little more.
        return SkyCap{c.ra, c.dec, (*field * 0.72 + 0.2) * kDegToRad};
    };

    // The constellation filter holds for the deep layers as for the catalogue's records.
    const bool selectedOnly = rc.projection.input.selectedOnly;
    auto selected = [&](const std::array<char, 4>& abbreviation) {
        return !selectedOnly || rc.switches.selection.isSelected(std::string_view(abbreviation.data()), true);
    };
    std::vector<StarRecord>& records = rc.result.deep;
    auto record = [&](StarRecord r, int x, int y, bool drawStar, double sinAlt) {
        if (records.size() >= kMaxDeepRecords) {
            // Drawn all the same, only not tappable: the drawn list keeps its room for the layers
            // after this one.
            if (drawStar) {
                const int before = rc.result.drawn.Size();
                DrawObject(rc, r, RecordRef{RecordKind::Deep, -1}, x, y, false, sinAlt);
                if (rc.result.drawn.Size() > before) rc.result.drawn.DropLast();
            }
            return;
        }
        records.push_back(std::move(r));
        const RecordRef ref{RecordKind::Deep, static_cast<int>(records.size() - 1)};
        if (drawStar)
            DrawObject(rc, records.back(), ref, x, y, false, sinAlt);
        else
            rc.result.drawn.RecordDrawn(ref, x, y);
    };

    if (files.objects.isOpen() && v.messier) {
        const Frame f = frameFor(files.objects.epoch());
        const Colour pen = rc.foreground(ColourEntry::NegativeTypeMark);
        files.objects.forEach(capFor(f), [&](const DeepObject& o) {
            if (o.type == DeepObjectType::Other) return true;  // duplicates and objects not found
            // An object without a known magnitude counts as faint (most are).
            if (o.magnitude.value_or(kUnknownObjectMagnitude) > objectLimit || !selected(o.constellation))
                return true;
            int x = 0, y = 0;
            double s = 1.0;
            if (!Project(rc, f, o.ra, o.dec, x, y, s)) return true;
            StarRecord r = MakeObjectRecord(o, f.toRecords);
            if (DrawEllipse(rc, f, o, {o.ra, o.dec}, x, y, pen)) {
                record(std::move(r), x, y, false, 1.0);
            } else {
                DrawObjectMark(rc, r, x, y);
                record(std::move(r), x, y, false, 1.0);
            }
            return true;
        });
    }
    if (files.stars.isOpen()) {
        const Frame f = frameFor(files.stars.epoch());
        const bool dim = v.lightPollution != 0;
        files.stars.forEach(capFor(f), starLimit, [&](const DeepStar& star) {
            if (!selected(star.constellation)) return true;
            const Equatorial p = WithMotion(star.ra, star.dec, star.pmRa, star.pmDec, f.years);
            int x = 0, y = 0;
            double s = 1.0;
            if (!Project(rc, f, p.ra, p.dec, x, y, s)) return true;
            if (x < 0 || y < 0 || x >= w || y >= h) return true;
            record(MakeStarRecord(star, f.toRecords, f.recordYears), x, y, true, dim ? s : 1.0);
            return true;
        });
    }
}

}  // namespace celes
