// Deflating the streams of a PDF document (libdeflate, in the zlib format
// of /FlateDecode). The pages' contents are deflated by worker threads
// while the next pages are drawn, and handed back in the order they came,
// a few at a time, so that a long document costs little more than drawing
// it and holds no more than a few pages at once. A document of one page is
// deflated where it is drawn, without a thread. The workers see nothing
// but bytes and take no signal, so that every handler runs in the
// program's thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

class PageDeflation {
 public:
  PageDeflation();
  // Stops the workers; pages not handed back are dropped.
  ~PageDeflation();
  PageDeflation(const PageDeflation&) = delete;
  PageDeflation& operator=(const PageDeflation&) = delete;

  // Takes the page's content to be deflated; content is given an empty
  // buffer with room for the next page.
  void add(std::string& content);
  // Hands each page deflated to done, in the order they were added: those
  // deflated already, waiting only while too many are under way, or with
  // all, every page added. Throws std::runtime_error when one could not be
  // deflated.
  void take(const std::function<void(std::string_view deflated)>& done, bool all);

 private:
  enum class State { Waiting, Working, Deflated, Failed };
  struct Page {
    std::string content;
    std::string deflated;
    State state = State::Waiting;
  };

  void startWorkers();
  void work();

  std::mutex mutex_;
  std::condition_variable waiting_;  // a page waits for a worker, or the end
  std::condition_variable deflated_;
  std::deque<std::unique_ptr<Page>> pages_;   // added, not handed back yet
  std::vector<std::unique_ptr<Page>> spare_;  // handed back, their room kept
  std::vector<std::thread> workers_;
  std::unique_ptr<Deflater> here_;  // before the workers start
  bool stopping_ = false;
};

}  // namespace trv
