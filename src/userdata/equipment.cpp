#include "userdata/equipment.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "astro/time.h"
#include "skydata/text_codec.h"
#include "userdata/file_io.h"

namespace celes {

namespace {

constexpr EquipmentValue kTelescopeValues[] = {{"口径 (mm)", 10, 2000}, {"焦点距離 (mm)", 50, 20000}};
constexpr EquipmentValue kEyepieceValues[] = {{"焦点距離 (mm)", 1, 100}, {"見かけ視界 (°)", 10, 120}};
constexpr EquipmentValue kFinderValues[] = {{"倍率", 1, 100}, {"実視界 (°)", 0.1, 60}};
constexpr EquipmentValue kCameraValues[] = {
    {"センサー幅 (mm)", 1, 100}, {"センサー高さ (mm)", 1, 100}, {"回転角 (°)", -360, 360}};

constexpr const char* kKindWords[kEquipmentKindCount] = {"telescope", "eyepiece", "finder", "camera",
                                                         "telrad"};
constexpr const char* kKindCaptions[kEquipmentKindCount] = {"望遠鏡", "アイピース", "ファインダー", "カメラ",
                                                            "テルラド"};

constexpr double kTelradRings[] = {0.5, 2.0, 4.0};

std::string Number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A number in the label: one decimal below 10, none above.
std::string Short(double v) {
    char buf[32];
    const double rounded = v < 10 ? std::round(v * 10) / 10 : std::round(v);
    const auto r = std::to_chars(buf, buf + sizeof buf, rounded);
    return std::string(buf, r.ptr);
}

std::optional<double> ParseNumber(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r')) --e;
    if (b == e) return std::nullopt;
    double v = 0.0;
    const char* first = text.data() + b;
    if (*first == '+') ++first;
    const auto r = std::from_chars(first, text.data() + e, v);
    if (r.ec != std::errc() || r.ptr != text.data() + e || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string RangeText(const EquipmentValue& v) {
    return std::string(v.caption) + " は " + Number(v.min) + " から " + Number(v.max) + " までの数です";
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

}  // namespace

std::span<const EquipmentValue> EquipmentValuesOf(EquipmentKind kind) {
    switch (kind) {
        case EquipmentKind::Telescope:
            return kTelescopeValues;
        case EquipmentKind::Eyepiece:
            return kEyepieceValues;
        case EquipmentKind::Finder:
            return kFinderValues;
        case EquipmentKind::Camera:
            return kCameraValues;
        case EquipmentKind::Telrad:
            break;
    }
    return {};
}

const char* EquipmentKindWord(EquipmentKind kind) {
    return kKindWords[static_cast<int>(kind)];
}

const char* EquipmentKindCaption(EquipmentKind kind) {
    return kKindCaptions[static_cast<int>(kind)];
}

std::optional<std::string> CheckEquipmentItem(const EquipmentItem& item) {
    if (static_cast<int>(item.kind) >= kEquipmentKindCount) return std::string("種類が正しくありません");
    if (item.name.empty()) return std::string("名前 を入れてください");
    if (item.name.size() > std::size_t(kEquipmentNameMaxBytes)) return std::string("名前 が長すぎます");
    if (item.name.find_first_of("\t\r\n") != std::string::npos)
        return std::string("名前 にタブや改行は使えません");
    const std::span<const EquipmentValue> values = EquipmentValuesOf(item.kind);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = item.values[i];
        if (!std::isfinite(v) || v < values[i].min || v > values[i].max) return RangeText(values[i]);
    }
    if (item.kind == EquipmentKind::Telescope && item.values[0] > item.values[1])
        return std::string("口径 (mm) が焦点距離より大きすぎます");
    return std::nullopt;
}

std::optional<std::string> SetEquipmentValue(EquipmentItem& item, int index, const std::string& text) {
    const std::span<const EquipmentValue> values = EquipmentValuesOf(item.kind);
    if (index < 0 || std::size_t(index) >= values.size()) return std::string("この機材にはない値です");
    const EquipmentValue& field = values[std::size_t(index)];
    const std::optional<double> v = ParseNumber(text);
    if (!v || *v < field.min || *v > field.max) return RangeText(field);
    item.values[std::size_t(index)] = *v;
    return std::nullopt;
}

std::optional<std::string> SetEquipmentName(EquipmentItem& item, const std::string& utf8) {
    std::string name = utf8;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    if (name.empty()) return std::string("名前 を入れてください");
    if (name.find_first_of("\t\r\n") != std::string::npos)
        return std::string("名前 にタブや改行は使えません");
    const std::string bytes = utf8ToCp932(name);
    // A character Shift-JIS cannot hold does not come back the same.
    if (cp932ToUtf8(bytes) != name) return std::string("名前 に使えない文字があります");
    if (bytes.size() > std::size_t(kEquipmentNameMaxBytes)) return std::string("名前 が長すぎます");
    item.name = bytes;
    return std::nullopt;
}

// ---- the list ----

std::optional<std::string> EquipmentList::add(const EquipmentItem& item) {
    if (std::optional<std::string> problem = CheckEquipmentItem(item)) return problem;
    items_.push_back(item);
    if (item.kind == EquipmentKind::Telescope && item.chosen) choose(items_.size() - 1, true);
    return std::nullopt;
}

std::optional<std::string> EquipmentList::change(std::size_t index, const EquipmentItem& item) {
    if (index >= items_.size()) return std::string("その機材はありません");
    if (std::optional<std::string> problem = CheckEquipmentItem(item)) return problem;
    items_[index] = item;
    if (item.kind == EquipmentKind::Telescope && item.chosen) choose(index, true);
    return std::nullopt;
}

bool EquipmentList::remove(std::size_t index) {
    if (index >= items_.size()) return false;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool EquipmentList::choose(std::size_t index, bool on) {
    if (index >= items_.size()) return false;
    if (items_[index].kind == EquipmentKind::Telescope && on)
        for (EquipmentItem& other : items_)
            if (other.kind == EquipmentKind::Telescope) other.chosen = false;
    items_[index].chosen = on;
    return true;
}

const EquipmentItem* EquipmentList::telescope() const {
    for (const EquipmentItem& item : items_)
        if (item.kind == EquipmentKind::Telescope && item.chosen) return &item;
    return nullptr;
}

std::optional<std::size_t> EquipmentList::find(const std::string& utf8Name) const {
    const std::string bytes = utf8ToCp932(utf8Name);
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].name == bytes) return i;
    return std::nullopt;
}

std::vector<FieldMark> EquipmentList::marks() const {
    std::vector<FieldMark> out;
    const EquipmentItem* scope = telescope();
    for (const EquipmentItem& item : items_) {
        if (!item.chosen || item.kind == EquipmentKind::Telescope) continue;
        if (std::optional<FieldMark> m = MarkOf(item, scope)) out.push_back(std::move(*m));
    }
    return out;
}

EquipmentList EquipmentList::Starter() {
    EquipmentList list;
    const auto add = [&list](EquipmentKind kind, const char* name, double a, double b, double c,
                             bool chosen) {
        EquipmentItem item;
        item.kind = kind;
        item.name = utf8ToCp932(name);
        item.values = {a, b, c};
        item.chosen = chosen;
        list.items_.push_back(item);
    };
    add(EquipmentKind::Telescope, "80/400 屈折", 80, 400, 0, true);
    add(EquipmentKind::Telescope, "200/1000 ニュートン", 200, 1000, 0, false);
    add(EquipmentKind::Eyepiece, "PL 25mm", 25, 52, 0, false);
    add(EquipmentKind::Eyepiece, "10mm 68°", 10, 68, 0, false);
    add(EquipmentKind::Finder, "8x50 ファインダー", 8, 5.8, 0, false);
    add(EquipmentKind::Camera, "APS-C カメラ", 23.5, 15.6, 0, false);
    add(EquipmentKind::Telrad, "テルラド", 0, 0, 0, false);
    return list;
}

// ---- fields ----

double EyepieceMagnification(double scopeFocal, double eyepieceFocal) {
    return eyepieceFocal > 0 ? scopeFocal / eyepieceFocal : 0.0;
}

double EyepieceTrueField(double scopeFocal, double eyepieceFocal, double apparentField) {
    return scopeFocal > 0 ? apparentField * eyepieceFocal / scopeFocal : 0.0;
}

double SensorTrueField(double scopeFocal, double sizeMm) {
    return scopeFocal > 0 ? 2.0 * std::atan(sizeMm / (2.0 * scopeFocal)) * kRadToDeg : 0.0;
}

std::optional<FieldMark> MarkOf(const EquipmentItem& item, const EquipmentItem* telescope) {
    FieldMark m;
    const std::string name = cp932ToUtf8(item.name);
    switch (item.kind) {
        case EquipmentKind::Telescope:
            return std::nullopt;
        case EquipmentKind::Eyepiece: {
            if (!telescope) return std::nullopt;
            const double f = telescope->values[1];
            const double field = EyepieceTrueField(f, item.values[0], item.values[1]);
            m.diameters = {field * kDegToRad};
            m.label =
                name + " " + Short(EyepieceMagnification(f, item.values[0])) + "倍 " + Short(field) + "°";
            return m;
        }
        case EquipmentKind::Finder:
            m.diameters = {item.values[1] * kDegToRad};
            m.label = name + " " + Short(item.values[0]) + "倍 " + Short(item.values[1]) + "°";
            return m;
        case EquipmentKind::Camera: {
            if (!telescope) return std::nullopt;
            const double f = telescope->values[1];
            const double w = SensorTrueField(f, item.values[0]), h = SensorTrueField(f, item.values[1]);
            m.frameWidth = w * kDegToRad;
            m.frameHeight = h * kDegToRad;
            m.angle = item.values[2] * kDegToRad;
            m.label = name + " " + Short(w) + "°×" + Short(h) + "°";
            return m;
        }
        case EquipmentKind::Telrad:
            for (double d : kTelradRings) m.diameters.push_back(d * kDegToRad);
            m.label = name;
            return m;
    }
    return std::nullopt;
}

// ---- the file ----

std::string EquipmentFileText(const EquipmentList& list) {
    // The header is Shift-JIS like every other line.
    std::string out = utf8ToCp932("# celes 観測機材: 種類 名前 値... 選択 (タブ区切り)") + "\n";
    for (const EquipmentItem& item : list.items()) {
        out += EquipmentKindWord(item.kind);
        out += '\t';
        out += item.name;
        const std::size_t n = EquipmentValuesOf(item.kind).size();
        for (std::size_t i = 0; i < n; ++i) {
            out += '\t';
            out += Number(item.values[i]);
        }
        out += item.chosen ? "\t1\n" : "\t0\n";
    }
    return out;
}

EquipmentRead ParseEquipmentText(const std::string& text, const std::string& path) {
    EquipmentRead read;
    read.found = true;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> cells = SplitTabs(line);
        const auto problem = [&](const std::string& why) {
            read.problems.push_back(path + ":" + std::to_string(lineNumber) + ": " + why);
        };
        int kind = -1;
        for (int k = 0; k < kEquipmentKindCount; ++k)
            if (cells[0] == kKindWords[k]) kind = k;
        if (kind < 0) {
            problem("unknown kind '" + cp932ToUtf8(cells[0]) + "'");
            continue;
        }
        EquipmentItem item;
        item.kind = static_cast<EquipmentKind>(kind);
        const std::size_t n = EquipmentValuesOf(item.kind).size();
        if (cells.size() != n + 3) {
            problem("expected " + std::to_string(n + 3) + " fields, found " + std::to_string(cells.size()));
            continue;
        }
        item.name = cells[1];
        bool ok = true;
        for (std::size_t i = 0; i < n && ok; ++i) {
            const std::optional<double> v = ParseNumber(cells[2 + i]);
            if (!v) {
                problem("not a number: '" + cp932ToUtf8(cells[2 + i]) + "'");
                ok = false;
            } else {
                item.values[i] = *v;
            }
        }
        if (!ok) continue;
        if (cells[n + 2] != "0" && cells[n + 2] != "1") {
            problem("the last field is 0 or 1");
            continue;
        }
        item.chosen = cells[n + 2] == "1";
        if (std::optional<std::string> why = read.list.add(item)) problem(*why);
    }
    return read;
}

EquipmentRead ReadEquipmentFile(const std::string& path) {
    constexpr std::size_t kLimit = 1 << 20;
    bool cut = false;
    std::string error;
    FileOpenProblem openProblem = FileOpenProblem::None;
    const std::optional<std::vector<std::uint8_t>> bytes =
        ReadFileBounded(path, kLimit, &cut, &error, &openProblem);
    if (!bytes) {
        EquipmentRead read;
        if (openProblem != FileOpenProblem::Missing) read.failure = path + ": " + error;
        return read;
    }
    if (cut) {
        EquipmentRead read;
        read.failure = path + ": larger than 1 MB";
        return read;
    }
    return ParseEquipmentText(std::string(bytes->begin(), bytes->end()), path);
}

std::string WriteEquipmentFile(const std::string& path, const EquipmentList& list) {
    const std::string text = EquipmentFileText(list);
    std::string error;
    if (!WriteFileReplacing(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                            &error))
        return path + ": " + (error.empty() ? std::string("cannot write") : error);
    return {};
}

EquipmentFile LoadEquipment(const UserFiles& files) {
    EquipmentFile f;
    f.files = files;
    f.readPath = files.forReading(kEquipmentFileName);
    EquipmentRead read = ReadEquipmentFile(f.readPath);
    if (!read.failure.empty()) {
        f.writable = false;
        f.messages.push_back(read.failure + " (not written over)");
        f.list = EquipmentList::Starter();
        return f;
    }
    f.list = read.found ? std::move(read.list) : EquipmentList::Starter();
    f.damaged = !read.problems.empty();
    f.messages = std::move(read.problems);
    return f;
}

std::string SaveEquipment(EquipmentFile& f) {
    if (!f.writable) return f.readPath + ": could not be read, so it is not written over";
    const std::string writePath = f.files.forWriting(kEquipmentFileName);
    if (f.damaged && f.readPath == writePath) {
        if (KeepDamagedCopy(writePath).empty()) return writePath + ": cannot keep a copy of the damaged file";
    }
    std::string failure = WriteEquipmentFile(writePath, f.list);
    if (failure.empty()) {
        f.damaged = false;
        f.readPath = writePath;
    }
    return failure;
}

}  // namespace celes
