// Reading a TrueType font and cutting its font program down to some of its
// glyphs. The tables read are the font's directory, head, hhea, maxp, hmtx,
// loca, glyf, the Unicode character map of format 4, OS/2 and name.
#include "print/truetype_font.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "core/numbers.h"
#include "print/printer_texts.h"
#include "print/whole_file.h"

namespace trv {

namespace {

// The largest font file read; a larger one is not embedded.
constexpr size_t kMostFontBytes = size_t{256} << 20;
constexpr uint32_t kTrueTypeVersion = 0x00010000;
constexpr uint32_t kAppleTrueType = 0x74727565;  // 'true'
constexpr uint32_t kChecksumMagic = 0xB1B0AFBA;
constexpr std::string_view kRequiredTables[] = {"cmap", "glyf", "head", "hhea",
                                                "hmtx", "loca", "maxp"};
// The tables of an embedded font program: the glyphs, their metrics and
// the hinting programs they need.
constexpr std::string_view kEmbeddedTables[] = {"cvt ", "fpgm", "glyf", "head", "hhea",
                                                "hmtx", "loca", "maxp", "prep"};
// Composite glyph flags.
constexpr uint16_t kArgumentsAreWords = 0x0001;
constexpr uint16_t kHasScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHasXYScale = 0x0040;
constexpr uint16_t kHasTwoByTwo = 0x0080;
constexpr uint16_t kMacStyleBold = 0x0001;
constexpr uint16_t kBoldWeight = 600;
constexpr uint16_t kPostScriptNameId = 6;

[[noreturn]] void notEmbeddable() { throw std::runtime_error(texts::kFontNotEmbeddable); }

uint16_t u16(std::string_view data, size_t at) {
  // The bounds check for the whole reader: s16 and u32 come through here, so a field past the end
  // of its table rejects the font.
  if (at + 2 > data.size()) notEmbeddable();
  return static_cast<uint16_t>(static_cast<uint8_t>(data[at]) << 8 |
                               static_cast<uint8_t>(data[at + 1]));
}

int16_t s16(std::string_view data, size_t at) { return static_cast<int16_t>(u16(data, at)); }

uint32_t u32(std::string_view data, size_t at) {
  return static_cast<uint32_t>(u16(data, at)) << 16 | u16(data, at + 2);
}

// Writes over bytes that must already exist; append16 and append32 grow the string first, and
// subset checks the size of head.
void put16(std::string& out, size_t at, uint16_t value) {
  out[at] = static_cast<char>(value >> 8);
  out[at + 1] = static_cast<char>(value & 0xFF);
}

void put32(std::string& out, size_t at, uint32_t value) {
  put16(out, at, static_cast<uint16_t>(value >> 16));
  put16(out, at + 2, static_cast<uint16_t>(value & 0xFFFF));
}

void append16(std::string& out, uint16_t value) {
  out.append(2, '\0');
  put16(out, out.size() - 2, value);
}

void append32(std::string& out, uint32_t value) {
  out.append(4, '\0');
  put32(out, out.size() - 4, value);
}

// The outer remainder matters when the size is already a multiple of 4: size 5 gains 3 bytes, size
// 8 gains 0 rather than 4.
void padTo4(std::string& out) { out.append((4 - out.size() % 4) % 4, '\0'); }

// The sum of the bytes as big-endian 32-bit words, the last one padded with
// zeros.
uint32_t checksum(std::string_view bytes) {
  // Unsigned, as the sum is meant to wrap at 32 bits. The bytes 01 02 03 04 05 give 0x01020304 +
  // 0x05000000 = 0x06020304.
  uint32_t sum = 0;
  for (size_t at = 0; at < bytes.size(); at += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k)
      word = word << 8 | (at + k < bytes.size() ? static_cast<uint8_t>(bytes[at + k]) : 0u);
    sum += word;
  }
  return sum;
}

// A name fit for a PDF name object: printable ASCII without delimiters.
bool fitForPdfName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (c <= ' ' || c > '~' || std::string_view("()<>[]{}/%#").find(c) != std::string_view::npos)
      return false;
  }
  return true;
}

}  // namespace

// The order matters: readTables fills the directory that table() searches, and readMetrics sets
// the glyph count and offset size that the glyph lookups rely on. A font that fails a step is
// never returned.
TrueTypeFont TrueTypeFont::read(const std::string& path) {
  std::optional<std::string> bytes = readWholeFile(path, kMostFontBytes);
  if (!bytes) notEmbeddable();
  TrueTypeFont font(std::move(*bytes));
  font.readTables();
  font.readMetrics();
  font.readCharacterMap();
  return font;
}

void TrueTypeFont::readTables() {
  const std::string_view data = data_;
  const uint32_t version = u32(data, 0);
  if (version != kTrueTypeVersion && version != kAppleTrueType) notEmbeddable();
  const uint16_t count = u16(data, 4);
  for (uint16_t i = 0; i < count; ++i) {
    // A 12-byte header comes first, then 16-byte records: tag, checksum, offset, length. The
    // stored checksum is not read.
    const size_t record = 12 + 16 * size_t{i};
    const Table table{u32(data, record + 8), u32(data, record + 12)};
    // Widened before adding, so that a 64-bit sum cannot wrap. Once this holds, table() can cut
    // its view without checking again.
    if (size_t{table.offset} + table.length > data.size()) notEmbeddable();
    tables_[std::string(data.substr(record, 4))] = table;
  }
  for (std::string_view tag : kRequiredTables)
    if (tables_.find(tag) == tables_.end()) notEmbeddable();
}

// Empty for a table the font lacks, which is how the optional OS/2 and name are detected. The view
// points into data_.
std::string_view TrueTypeFont::table(const char* tag) const {
  const auto found = tables_.find(std::string_view(tag));
  if (found == tables_.end()) return {};
  return std::string_view(data_).substr(found->second.offset, found->second.length);
}

void TrueTypeFont::readMetrics() {
  const std::string_view head = table("head");
  const std::string_view hhea = table("hhea");
  unitsPerEm_ = u16(head, 18);
  longOffsets_ = s16(head, 50) != 0;
  glyphCount_ = u16(table("maxp"), 4);
  advanceCount_ = u16(hhea, 34);
  // These limits carry the later lookups. A nonzero advance count gives width() a last entry to
  // fall back on, and loca needs one entry more than there are glyphs, because a glyph ends where
  // the next begins.
  if (unitsPerEm_ == 0 || glyphCount_ == 0 || advanceCount_ == 0 || advanceCount_ > glyphCount_ ||
      table("hmtx").size() < 4 * size_t{advanceCount_} ||
      table("loca").size() < (size_t{glyphCount_} + 1) * (longOffsets_ ? 4 : 2)) {
    notEmbeddable();
  }
  // Font units become thousandths of an em, the scale of PDF glyph metrics: 1854 units at 2048 per
  // em give 905.
  const auto scaled = [this](int value) {
    return static_cast<int>(roundHalfAway(value * 1000.0 / unitsPerEm_));
  };
  metrics_.ascent = scaled(s16(hhea, 4));
  metrics_.descent = scaled(s16(hhea, 6));
  for (size_t k = 0; k < 4; ++k) metrics_.box[k] = scaled(s16(head, 36 + 2 * k));
  metrics_.bold = (u16(head, 44) & kMacStyleBold) != 0;
  // The ascent stands in unless OS/2 is of version 2 or later and long enough to hold a cap
  // height.
  metrics_.capHeight = metrics_.ascent;
  if (const std::string_view os2 = table("OS/2"); os2.size() >= 6) {
    metrics_.bold = metrics_.bold || u16(os2, 4) >= kBoldWeight;
    if (u16(os2, 0) >= 2 && os2.size() >= 90) metrics_.capHeight = scaled(s16(os2, 88));
  }
  const std::string_view names = table("name");
  if (names.size() >= 6) {
    const uint16_t count = u16(names, 2);
    const size_t strings = u16(names, 4);
    for (uint16_t i = 0; i < count && metrics_.postScriptName.empty(); ++i) {
      const size_t record = 6 + 12 * size_t{i};
      if (u16(names, record + 6) != kPostScriptNameId) continue;
      const uint16_t platform = u16(names, record);
      const size_t length = u16(names, record + 8);
      const size_t at = strings + u16(names, record + 10);
      // A string outside the table is passed over, as a later record or the fallback name can
      // still serve.
      if (at + length > names.size()) continue;
      std::string name;
      const size_t step = platform == 1 ? 1 : 2;  // Macintosh bytes, or UTF-16
      // Starting at step - 1 picks the low byte of each big-endian UTF-16 unit: 00 41 00 72 gives
      // "Ar". With one-byte text it starts at 0 and takes each byte.
      for (size_t k = step - 1; k < length; k += step) name += names[at + k];
      if (fitForPdfName(name)) metrics_.postScriptName = name;
    }
  }
  if (metrics_.postScriptName.empty()) metrics_.postScriptName = texts::kFallbackFontName;
}

void TrueTypeFont::readCharacterMap() {
  const std::string_view cmap = table("cmap");
  const size_t cmapAt = tables_.find(std::string_view("cmap"))->second.offset;
  const uint16_t count = u16(cmap, 2);
  // Zero can stand for "none found" because the cmap header lies there. The first Unicode record
  // that leads to a format 4 subtable wins.
  size_t subtable = 0;
  for (uint16_t i = 0; i < count && subtable == 0; ++i) {
    const size_t record = 4 + 8 * size_t{i};
    const uint16_t platform = u16(cmap, record);
    const uint16_t encoding = u16(cmap, record + 2);
    const uint32_t at = u32(cmap, record + 4);
    const bool unicode = (platform == 3 && encoding == 1) || (platform == 0 && encoding <= 3);
    if (unicode && u16(cmap, at) == 4) subtable = at;
  }
  if (subtable == 0) notEmbeddable();
  // The file stores twice the segment count. Four arrays of 16-bit values follow, with 2 spare
  // bytes after the first: for 3 segments, ends lie at 14, starts at 22, deltas at 28 and ranges
  // at 34 from the subtable.
  const size_t segments = u16(cmap, subtable + 6) / 2;
  const size_t ends = subtable + 14;
  const size_t starts = ends + 2 * segments + 2;
  const size_t deltas = starts + 2 * segments;
  const size_t ranges = deltas + 2 * segments;
  for (size_t k = 0; k < segments; ++k) {
    const uint16_t range = u16(cmap, ranges + 2 * k);
    // A range offset counts from its own place in the file, so it is turned into a position in
    // data_ here. Zero remains the mark for a segment that uses its delta alone.
    segments_.push_back(
        Segment{u16(cmap, starts + 2 * k), u16(cmap, ends + 2 * k), s16(cmap, deltas + 2 * k),
                range == 0 ? 0 : static_cast<uint32_t>(cmapAt + ranges + 2 * k + range)});
  }
}

uint16_t TrueTypeFont::glyph(char32_t cp) const {
  if (cp > 0xFFFF) return 0;
  for (const Segment& segment : segments_) {
    // Relies on the segments rising by end, as format 4 orders them: the first whose end reaches
    // cp is the only candidate, and if it starts later, cp falls in a gap and gets glyph 0.
    if (segment.end < cp) continue;
    if (segment.start > cp) return 0;
    uint32_t glyph = cp;
    if (segment.rangeAt != 0) {
      const size_t at = segment.rangeAt + 2 * size_t{cp - segment.start};
      if (at + 2 > data_.size()) return 0;
      glyph = u16(data_, at);
      // Zero means no glyph, and must be returned before the delta turns it into some other
      // number.
      if (glyph == 0) return 0;
    }
    // The sum is taken modulo 65536, which also makes negative deltas work: character 65 with
    // delta -29 gives glyph 36.
    glyph = (glyph + static_cast<uint32_t>(segment.delta)) & 0xFFFF;
    return glyph < glyphCount_ ? static_cast<uint16_t>(glyph) : 0;
  }
  return 0;
}

int TrueTypeFont::width(uint16_t glyph) const {
  // Glyphs past the last advance share it, as in fixed-width fonts that store a single one. Each
  // entry takes 4 bytes, the advance first.
  const size_t metric = glyph < advanceCount_ ? glyph : advanceCount_ - 1u;
  return static_cast<int>(roundHalfAway(u16(table("hmtx"), 4 * metric) * 1000.0 / unitsPerEm_));
}

std::string_view TrueTypeFont::glyphData(uint16_t glyph) const {
  const std::string_view loca = table("loca");
  const std::string_view glyf = table("glyf");
  // Short offsets are stored halved, so 100 means byte 200. Equal start and end give an empty
  // view: a glyph with no outline, such as a space.
  const size_t start =
      longOffsets_ ? u32(loca, 4 * size_t{glyph}) : 2 * size_t{u16(loca, 2 * size_t{glyph})};
  const size_t end = longOffsets_ ? u32(loca, 4 * size_t{glyph} + 4)
                                  : 2 * size_t{u16(loca, 2 * size_t{glyph} + 2)};
  if (start > end || end > glyf.size()) notEmbeddable();
  return glyf.substr(start, end - start);
}

std::vector<uint16_t> TrueTypeFont::components(uint16_t glyph) const {
  const std::string_view data = glyphData(glyph);
  std::vector<uint16_t> parts;
  // Only a negative contour count marks a composite; an empty or simple glyph has no parts. The
  // parts begin after the 10-byte header.
  if (data.size() < 10 || s16(data, 0) >= 0) return parts;
  size_t at = 10;
  // The flag is preset so that the first part is read. As at grows on each pass, data whose flag
  // never clears ends at the bounds check in u16.
  for (uint16_t flags = kMoreComponents; flags & kMoreComponents;) {
    flags = u16(data, at);
    const uint16_t part = u16(data, at + 2);
    if (part < glyphCount_) parts.push_back(part);
    // Flags and glyph number take 4 bytes, the arguments 4 or 2, and a scale 2, 4 or 8 more. Word
    // arguments with separate x and y scales thus make 12.
    at += 4 + ((flags & kArgumentsAreWords) ? 4 : 2);
    if (flags & kHasScale) {
      at += 2;
    } else if (flags & kHasXYScale) {
      at += 4;
    } else if (flags & kHasTwoByTwo) {
      at += 8;
    }
  }
  return parts;
}

// Glyphs keep their numbers, so neither the references inside composites nor the caller's glyph
// numbers need changing; a dropped glyph merely becomes empty. The result is a complete font file
// with rebuilt loca, directory and checksums.
std::string TrueTypeFont::subset(const std::set<uint16_t>& glyphs) const {
  std::set<uint16_t> kept{0};
  std::vector<uint16_t> waiting(glyphs.begin(), glyphs.end());
  while (!waiting.empty()) {
    const uint16_t glyph = waiting.back();
    waiting.pop_back();
    // kept also serves as the visited set, so parts that are shared, or that refer to each other,
    // are expanded once and the loop ends.
    if (glyph >= glyphCount_ || !kept.insert(glyph).second) continue;
    for (uint16_t part : components(glyph)) waiting.push_back(part);
  }
  // The map sorts by tag, the order a font directory needs, and its elements stay put as others
  // are added, so the two references below remain valid.
  std::map<std::string_view, std::string> out;
  std::string& glyf = out["glyf"];
  std::string& loca = out["loca"];
  for (uint16_t glyph = 0; glyph < glyphCount_; ++glyph) {
    // A dropped glyph repeats the offset of the next. With glyphs 0 and 2 of three kept, at 30 and
    // 13 bytes, loca reads 0, 32, 32, 48, the last written after the loop.
    append32(loca, static_cast<uint32_t>(glyf.size()));
    if (kept.count(glyph)) {
      glyf.append(glyphData(glyph));
      padTo4(glyf);
    }
  }
  append32(loca, static_cast<uint32_t>(glyf.size()));
  for (std::string_view tag : kEmbeddedTables) {
    if (tag == "glyf" || tag == "loca") continue;
    const auto found = tables_.find(tag);
    if (found != tables_.end()) out[tag] = data_.substr(found->second.offset, found->second.length);
  }
  std::string& head = out["head"];
  // Makes room for both writes below. They change the copy, and must come before its checksum goes
  // into the directory.
  if (head.size() < 54) notEmbeddable();
  put32(head, 8, 0);   // the file's checksum adjustment, set below
  put16(head, 50, 1);  // long offsets in loca

  const auto tables = static_cast<uint16_t>(out.size());
  // The directory's search fields need the largest power of two within the table count: 9 tables
  // give power 8 and log2 3, written as 128, 3 and 16.
  uint16_t power = 1;
  uint16_t log2 = 0;
  while (power * 2 <= tables) {
    power = static_cast<uint16_t>(power * 2);
    ++log2;
  }
  std::string font;
  append32(font, kTrueTypeVersion);
  append16(font, tables);
  append16(font, static_cast<uint16_t>(power * 16));
  append16(font, log2);
  append16(font, static_cast<uint16_t>(tables * 16 - power * 16));
  size_t at = 12 + 16 * size_t{tables};
  size_t headAt = 0;
  for (const auto& [tag, bytes] : out) {
    font.append(tag);
    append32(font, checksum(bytes));
    append32(font, static_cast<uint32_t>(at));
    append32(font, static_cast<uint32_t>(bytes.size()));
    if (tag == "head") headAt = at;
    // Rounds up just as padTo4 does in the next loop, which walks the same map in the same order,
    // so the offsets match. The recorded length leaves the padding out.
    at += (bytes.size() + 3) / 4 * 4;
  }
  for (const auto& [tag, bytes] : out) {
    font.append(bytes);
    padTo4(font);
  }
  // Taken while the adjustment is still zero. head starts on a multiple of 4, so the stored value
  // counts as one whole word and brings the finished font's sum to kChecksumMagic.
  put32(font, headAt + 8, kChecksumMagic - checksum(font));
  return font;
}

}  // namespace trv
