// The content streams of a PDF document's pages (libharu), each deflated as
// soon as its page is drawn, by a thread of its own while the next pages are
// drawn, rather than all of them when the document is saved.
//
// libharu keeps the content of a page as text until it saves the document,
// then deflates it (zlib at its default level) into the file. Here the page
// holds those same deflated bytes instead, about a seventh of the text,
// marked as deflated already, so that the document saved is byte for byte
// the one libharu would have made.
#pragma once

#include <hpdf.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace trv {

class PageContents {
 public:
  PageContents();
  // Stops the thread; what it has not deflated yet is dropped.
  ~PageContents();
  PageContents(const PageContents&) = delete;
  PageContents& operator=(const PageContents&) = delete;

  // The page is drawn: its content is taken from it to be deflated. Throws
  // std::runtime_error when a page added earlier could not be deflated.
  void add(HPDF_Page page);
  // Waits until every page added holds its deflated content; throws as add.
  void finish();

 private:
  struct Content {
    HPDF_Page page;
    std::string bytes;  // the text, then its deflated form
    bool deflated = false;
  };

  // The worker thread: deflates the contents waiting, in order.
  void run();
  // Gives the pages deflated so far their content (in the drawing thread,
  // the only one that touches the document).
  static void install(std::vector<Content>& contents);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Content> waiting_;  // the front one is being deflated
  std::vector<Content> done_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace trv
