// The pages of a PDF document drawn and deflated by worker threads while
// the next sheets come, and handed back in the order they came, a few at a
// time: a long document costs little more than laying its sheets out, and
// holds no more than a few dozen pages at once. A document of one page is drawn
// where it comes, without a thread. The workers see nothing of the program
// but the pages, and take no signal, so that every handler runs in the
// program's thread.
//
// The pages go round a ring of slots, each slot's state its own atomic, so
// that adding a page, taking one and handing one back take no lock. A
// thread that finds nothing to do looks again for a few tens of
// microseconds before it sleeps, and is woken only when it is needed: a
// sleeping thread on an idle processor takes long to wake, and the pages
// come faster than that.
//
// The streams are deflated by libdeflate, in the zlib format of
// /FlateDecode.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "print/epson_printer.h"
#include "print/waiting.h"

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

  // Workers beside the adding thread: one fewer than the processors, at
  // most mostWorkers; 0 for as many as are useful.
  explicit PageWorkers(Draw draw, unsigned mostWorkers = 0);
  // Stops the workers; pages not handed back are dropped.
  ~PageWorkers();
  PageWorkers(const PageWorkers&) = delete;
  PageWorkers& operator=(const PageWorkers&) = delete;

  // Takes the sheet as the next page, and gives back in its place the
  // sheet of a page handed back before, or an empty one. One thread adds
  // and takes, calling take after each add.
  void add(PrintedPage& sheet);
  // Hands each page drawn and deflated to done, in the order they were
  // added: those done already, waiting only while too many are under way,
  // or with all, every page added. Throws what drawing a page threw, or
  // std::runtime_error when it could not be deflated.
  void take(const std::function<void(DrawnPage& page)>& done, bool all);

 private:
  enum State : uint32_t { kWaiting, kDone, kFailed };
  struct Page {
    DrawnPage drawn;
    std::atomic<uint32_t> state{kWaiting};
    std::exception_ptr failure;
  };

  Page& slot(uint32_t page) { return *ring_[page & (ring_.size() - 1)]; }
  void startWorkers();
  void work();
  // Waits until a page is added after those claimed, or the workers stop;
  // false when they stop.
  bool awaitPage(uint32_t claimed);
  // Waits until the page, the next to hand back, is drawn or has failed.
  void awaitDrawn(const Page& page, uint32_t number);
  // Draws and deflates the page, with the deflater given.
  void make(Page& page, Deflater& deflater);

  const Draw draw_;
  const unsigned mostWorkers_;
  uint32_t mostUnderWay_ = 1;  // pages added and not handed back, after take
  // A power of two: two slots for the pages before the workers start, then
  // room for those under way; a slot made when first used.
  std::vector<std::unique_ptr<Page>> ring_;
  // The pages added, and those claimed by a worker: a worker claims the
  // page numbered claimed_ once it is below added_.
  alignas(64) std::atomic<uint32_t> added_{0};
  alignas(64) std::atomic<uint32_t> claimed_{0};
  uint32_t taken_ = 0;                 // handed back: of the adding thread alone
  Bell work_;                          // workers wait for pages
  std::atomic<uint32_t> waking_{0};    // workers rung awake, not up yet
  std::atomic<uint32_t> spinning_{0};  // workers looking again for a page
  Bell drawn_;                         // the adding thread waits for the page awaited_
  std::atomic<uint32_t> awaited_{0};
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> workers_;
  std::unique_ptr<Deflater> here_;  // before the workers start
};

}  // namespace trv
