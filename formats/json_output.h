// The JSON of every command, through RapidJSON's streaming writer into a
// ByteWriter: the frame of a document (its members a line each, the days
// of a chart a line each) and the values every document shares, the same
// key meaning the same thing in each: a person, a cycle and a chart day.
#pragma once

#include <rapidjson/writer.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "formats/byte_output.h"
#include "formats/data_walk.h"

namespace trv {

// The stream RapidJSON writes to.
class JsonStream {
 public:
  using Ch = char;
  explicit JsonStream(ByteWriter& out) : out_(out) {}
  void Put(char c) { out_.put(c); }
  void Flush() {}

 private:
  ByteWriter& out_;
};

class JsonOutput {
 public:
  explicit JsonOutput(ByteWriter& out);

  // "{\n  \"schema\": \"trivelo/1\"": a document's start.
  void beginDocument();
  // ",\n" and the indent, the key and ": ", then the member's value is
  // written as a value of its own.
  void member(std::string_view key, int indent = 2);
  // "\n" and the indent, then text: the frame around the values.
  void frame(int indent, std::string_view text);
  // "\n}\n": a document's end.
  void endDocument();
  // Before each element of an array that the frame holds: ",\n" after the
  // first, and the indent.
  void element(bool first, int indent);

  // Values, and the members of an object.
  void key(std::string_view key) { string(key); }
  void string(std::string_view utf8) {
    if (!needsEscapes(utf8)) {
      placed(rapidjson::kStringType);
      out_.put('"');
      out_.put(utf8);
      out_.put('"');
      return;
    }
    json_.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
  }
  // A text in code page 437, as UTF-8.
  void cp437String(std::string_view text);
  void number(int64_t n) {
    placed(rapidjson::kNumberType);
    out_.number(n);
  }
  void tenths(int tenths);
  void date(const Date& date);
  void boolean(bool value) { json_.Bool(value); }
  void null() { json_.Null(); }
  void beginObject() { json_.StartObject(); }
  void endObject() { json_.EndObject(); }
  void beginArray() { json_.StartArray(); }
  void endArray() { json_.EndArray(); }

  // {"name", "birthdate"}.
  void person(const DataPerson& person);
  // {"position", "percent", "trend", "phase", "next_turn": {"date",
  // "kind"}}; position null for a secondary cycle.
  void cycle(DataWalk& walk, TrendCycle cycle);
  // {"physical": cycle, ...} for the cycles given, each null before the
  // birthdate.
  void cycles(DataWalk& walk, std::span<const TrendCycle> cycles);
  // {"date", "weekday", "days_lived", "critical" (the marks as printed, or
  // null before the birthdate), "special" (the texts of its special-day
  // lines), "cycles"}.
  void chartDay(DataWalk& walk, std::span<const TrendCycle> cycles);

 private:
  // The writer takes a new value at the top.
  void fresh() { json_.Reset(stream_); }
  // A value whose bytes are written straight after: RapidJSON counts it
  // and puts the comma or colon before it (as a raw value of no bytes), and
  // the bytes, JSON as they stand, go to the buffer whole, not a byte at a
  // time through its stream.
  void placed(rapidjson::Type type) { json_.RawValue("", 0, type); }
  void raw(std::string_view json, rapidjson::Type type) {
    placed(type);
    out_.put(json);
  }
  // What RapidJSON escapes in a string: the controls, the quote and the
  // backslash. Other bytes, UTF-8 ones too, stand as they are.
  static bool needsEscapes(std::string_view utf8) {
    for (const char c : utf8) {
      if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return true;
    }
    return false;
  }

  ByteWriter& out_;
  JsonStream stream_;
  rapidjson::Writer<JsonStream> json_;
  ChartLine line_;
  std::string text_;
};

}  // namespace trv
