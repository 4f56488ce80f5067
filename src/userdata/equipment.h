#pragma once
// The observer's equipment: telescopes, eyepieces, finders, cameras and a Telrad, kept in
// "観測機材.txt" in the user folder, edited in the equipment dialog, and turned into the fields of
// view the direction and zoom views draw. One telescope is the one in use: eyepieces and cameras
// frame the sky through it. Names are held as the file holds them (Shift-JIS bytes) and converted
// only for display.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "skydata/data_location.h"
#include "view/layers/field_marks.h"

namespace celes {

inline constexpr const char* kEquipmentFileName = "観測機材.txt";

enum class EquipmentKind : std::uint8_t { Telescope, Eyepiece, Finder, Camera, Telrad };
inline constexpr int kEquipmentKindCount = 5;

// One number an item of a kind takes, with its caption (UTF-8, as the dialog shows it) and bounds.
struct EquipmentValue {
    const char* caption;
    double min, max;
};
// The numbers of a kind, in the order the file and the dialog keep them (empty for the Telrad).
std::span<const EquipmentValue> EquipmentValuesOf(EquipmentKind kind);
// The kind's name in the file ("telescope", ...) and in the dialog ("望遠鏡", ...).
const char* EquipmentKindWord(EquipmentKind kind);
const char* EquipmentKindCaption(EquipmentKind kind);

inline constexpr int kEquipmentNameMaxBytes = 64;  // Shift-JIS bytes

struct EquipmentItem {
    EquipmentKind kind = EquipmentKind::Eyepiece;
    std::string name;  // Shift-JIS bytes
    // By kind: telescope aperture mm, focal length mm; eyepiece focal length mm, apparent field
    // degrees; finder magnification, true field degrees; camera sensor width mm, height mm, turn
    // degrees (from north through east).
    std::array<double, 3> values{};
    bool chosen = false;  // the telescope in use; for the others: drawn on the chart

    bool operator==(const EquipmentItem&) const = default;
};

// What is wrong with an item, naming the refused field (UTF-8), or nothing.
std::optional<std::string> CheckEquipmentItem(const EquipmentItem& item);
// A typed number into value `index` of the item; what is wrong, naming the field, or nothing.
std::optional<std::string> SetEquipmentValue(EquipmentItem& item, int index, const std::string& text);
// A typed name (UTF-8) into the item; what is wrong, or nothing.
std::optional<std::string> SetEquipmentName(EquipmentItem& item, const std::string& utf8);

class EquipmentList {
  public:
    const std::vector<EquipmentItem>& items() const { return items_; }
    bool empty() const { return items_.empty(); }

    // Each returns what is wrong (naming the refused field), or nothing when done.
    std::optional<std::string> add(const EquipmentItem& item);
    std::optional<std::string> change(std::size_t index, const EquipmentItem& item);
    bool remove(std::size_t index);
    // Chooses (or stops choosing) an item: a telescope becomes the one in use, the others leave
    // it; any other item is drawn or not.
    bool choose(std::size_t index, bool on);

    // The telescope in use, or null.
    const EquipmentItem* telescope() const;
    // The index of the first item of that name (UTF-8), or nothing.
    std::optional<std::size_t> find(const std::string& utf8Name) const;

    // The marks of the chosen items through the telescope in use (eyepieces and cameras need one).
    std::vector<FieldMark> marks() const;

    // A few common items to start from: an 80/400 refractor and a 200/1000 Newtonian, a 25 mm
    // 52-degree Plössl and a 10 mm 68-degree eyepiece, an 8x50 finder, an APS-C camera and a Telrad.
    static EquipmentList Starter();

  private:
    std::vector<EquipmentItem> items_;
};

// The mark an item draws through `telescope` (which eyepieces and cameras need), or nothing.
std::optional<FieldMark> MarkOf(const EquipmentItem& item, const EquipmentItem* telescope);
// An eyepiece's magnification and true field (degrees) through a telescope of focal length `scope`.
double EyepieceMagnification(double scopeFocal, double eyepieceFocal);
double EyepieceTrueField(double scopeFocal, double eyepieceFocal, double apparentField);
// A sensor side's true field (degrees) at focal length `scope`: 2 atan(size / 2f).
double SensorTrueField(double scopeFocal, double sizeMm);

// The file: one item a line, fields separated by tabs:
//   <kind word> TAB <name> TAB <number> ... TAB <0|1 chosen>
// '#' starts a comment line. Numbers use '.' for decimals.
std::string EquipmentFileText(const EquipmentList& list);
struct EquipmentRead {
    EquipmentList list;
    bool found = false;                 // the file was there and read
    std::vector<std::string> problems;  // one per line not taken, "<path>:<line>: why" (UTF-8)
    std::string failure;                // the file could not be read at all (not missing), else empty
};
EquipmentRead ParseEquipmentText(const std::string& text, const std::string& path);
// Reads the file; a missing file gives found = false and no failure.
EquipmentRead ReadEquipmentFile(const std::string& path);
// Writes the whole list (temporary file and rename); the failure naming the path, or empty.
std::string WriteEquipmentFile(const std::string& path, const EquipmentList& list);

// The equipment as the program keeps it: read from the user folder (else the data folder, else the
// starter items) and written whole to the user folder. A file that is there but cannot be read is
// never written over; lines that could not be taken are told and the file is copied aside once
// before the first write, so nothing the observer typed is lost.
struct EquipmentFile {
    UserFiles files{"", ""};
    std::string readPath;
    EquipmentList list;
    bool writable = true;
    bool damaged = false;
    std::vector<std::string> messages;  // for standard error, each naming the path
};
EquipmentFile LoadEquipment(const UserFiles& files);
// The failure (naming the path), or empty.
std::string SaveEquipment(EquipmentFile& file);

}  // namespace celes
