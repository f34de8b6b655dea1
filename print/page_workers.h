// The pages of a PDF document drawn and deflated by worker threads while
// the next sheets come, and handed back in the order they came, a few at a
// time: a long document costs little more than laying its sheets out, and
// holds no more than a few dozen pages at once. A document of one page is drawn
// where it comes, without a thread. The workers see nothing of the program
// but the pages, and take no signal, so that every handler runs in the
// program's thread.
//
// The streams are deflated by libdeflate, in the zlib format of
// /FlateDecode.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "print/epson_printer.h"

struct libdeflate_compressor;

namespace trv {

// Deflates one stream at a time, at libdeflate's fastest level: the
// documents come out smaller than zlib's default level would make them, in
// about a third of the time.
class Deflater {
 public:
  // Throws std::runtime_error when libdeflate has no memory.
  Deflater();
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // The bytes deflated, into out (its room kept for the next call). False
  // when libdeflate fails.
  bool deflate(std::string_view bytes, std::string& out);

 private:
  libdeflate_compressor* compressor_;
};

// A glyph of a fallback font that a page drew, and the character it is.
struct UsedGlyph {
  bool bold;  // of the bold fallback font, or the regular one
  uint16_t glyph;
  char32_t cp;
};

// A page on its way: its sheet, then the content drawn of it, deflated.
struct DrawnPage {
  PrintedPage sheet;
  std::string content;
  std::string deflated;
  std::vector<UsedGlyph> glyphs;
};

class PageWorkers {
 public:
  // Draws a page's content (and the glyphs it used) of its sheet; called
  // for several pages at once, from any thread.
  using Draw = std::function<void(DrawnPage& page)>;

  explicit PageWorkers(Draw draw);
  // Stops the workers; pages not handed back are dropped.
  ~PageWorkers();
  PageWorkers(const PageWorkers&) = delete;
  PageWorkers& operator=(const PageWorkers&) = delete;

  // Takes the sheet as the next page, and gives back in its place the
  // sheet of a page handed back before, or an empty one.
  void add(PrintedPage& sheet);
  // Hands each page drawn and deflated to done, in the order they were
  // added: those done already, waiting only while too many are under way,
  // or with all, every page added. Throws what drawing a page threw, or
  // std::runtime_error when it could not be deflated.
  void take(const std::function<void(DrawnPage& page)>& done, bool all);

 private:
  enum class State { Waiting, Working, Done, Failed };
  struct Page {
    DrawnPage drawn;
    State state = State::Waiting;
    std::exception_ptr failure;
  };

  void startWorkers();
  void work();
  // Draws and deflates the page, with the deflater given.
  void make(Page& page, Deflater& deflater);

  const Draw draw_;
  std::mutex mutex_;
  std::condition_variable waiting_;  // a page waits for a worker, or the end
  std::condition_variable done_;
  std::deque<std::unique_ptr<Page>> pages_;   // added, not handed back yet
  std::vector<std::unique_ptr<Page>> spare_;  // handed back, their room kept
  std::vector<std::thread> workers_;
  std::unique_ptr<Deflater> here_;  // before the workers start
  size_t waitingPages_ = 0;         // added and not taken by a worker yet
  bool stopping_ = false;
};

}  // namespace trv
