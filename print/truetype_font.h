// A TrueType font file read for a PDF document that embeds it
// (print/pdf_document.cpp): the glyph of a character, the metrics its font
// descriptor names, and the font program cut down to the glyphs the
// document uses, every other glyph left empty so that the glyph numbers
// stay those of the file. Every offset the file holds is checked, so a
// damaged or foreign file is refused rather than read past its end.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace trv {

class TrueTypeFont {
 public:
  // Throws std::runtime_error when the file cannot be read or holds no
  // TrueType font with the tables an embedded font needs.
  static TrueTypeFont read(const std::string& path);

  // The glyph of a character of the Basic Multilingual Plane; 0 (the
  // missing glyph) when the font has none.
  uint16_t glyph(char32_t cp) const;
  // A glyph's advance in 1/1000 of the font size.
  int width(uint16_t glyph) const;

  // In 1/1000 of the font size, as a PDF font descriptor gives them.
  struct Metrics {
    int ascent = 0;
    int descent = 0;
    int capHeight = 0;
    std::array<int, 4> box{};  // left, bottom, right, top of all glyphs
    bool bold = false;
    std::string postScriptName;
  };
  const Metrics& metrics() const { return metrics_; }

  // The font program with the glyphs given, the missing glyph and the
  // glyphs that composite ones are made of; the other glyphs empty.
  std::string subset(const std::set<uint16_t>& glyphs) const;

 private:
  struct Segment {
    uint16_t start, end;
    int16_t delta;
    uint32_t rangeAt;  // offset of the glyph indices in the file, 0 when none
  };
  struct Table {
    uint32_t offset = 0;
    uint32_t length = 0;
  };

  explicit TrueTypeFont(std::string data) : data_(std::move(data)) {}
  void readTables();
  void readMetrics();
  void readCharacterMap();
  std::string_view table(const char* tag) const;
  std::string_view glyphData(uint16_t glyph) const;
  // The glyphs a composite glyph is made of.
  std::vector<uint16_t> components(uint16_t glyph) const;

  std::string data_;
  std::map<std::string, Table, std::less<>> tables_;  // by tag
  uint16_t unitsPerEm_ = 0;
  uint16_t glyphCount_ = 0;
  uint16_t advanceCount_ = 0;
  bool longOffsets_ = false;
  std::vector<Segment> segments_;
  Metrics metrics_;
};

}  // namespace trv
