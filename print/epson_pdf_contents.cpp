// Deflating the pages' content streams as they are drawn. The page and its
// content stream are libharu's own objects, reached through its headers
// hpdf_pages.h and hpdf_objects.h; only this file reaches into them, and
// only from the thread that draws. The worker thread sees nothing but bytes
// and takes no signal, so that every handler runs in the program's thread.
#include "print/epson_pdf_contents.h"

#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>
#include <signal.h>
#include <zlib.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <utility>

namespace trv {

namespace {

// What libharu writes after the Length of a content stream it deflates.
HPDF_STATUS writeFlateFilter(HPDF_Dict, HPDF_Stream stream) {
  return HPDF_Stream_WriteStr(stream, "/Filter [ /FlateDecode ]\012");
}

// The text deflated as libharu deflates a stream: one zlib stream at the
// default level, window and memory. Empty when zlib or memory fails.
std::string deflated(z_stream& zlib, const std::string& text) {
  try {
    if (deflateReset(&zlib) != Z_OK) return {};
    std::string out(deflateBound(&zlib, text.size()), '\0');
    zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zlib.avail_in = static_cast<uInt>(text.size());
    zlib.next_out = reinterpret_cast<Bytef*>(out.data());
    zlib.avail_out = static_cast<uInt>(out.size());
    if (deflate(&zlib, Z_FINISH) != Z_STREAM_END) return {};
    out.resize(zlib.total_out);
    return out;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// Starts the worker with every signal blocked, which it keeps.
std::thread withoutSignals(std::function<void()> work) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::thread thread(std::move(work));
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace

PageContents::PageContents() : worker_(withoutSignals([this] { run(); })) {}

PageContents::~PageContents() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void PageContents::add(HPDF_Page page) {
  const HPDF_Stream stream = static_cast<HPDF_PageAttr>(page->attr)->stream;
  std::string text;
  text.reserve(HPDF_Stream_Size(stream));
  for (HPDF_UINT i = 0; i < HPDF_MemStream_GetBufCount(stream); ++i) {
    HPDF_UINT length = 0;
    const HPDF_BYTE* bytes = HPDF_MemStream_GetBufPtr(stream, i, &length);
    if (!bytes) throw std::runtime_error("PDF: a page's content cannot be read");
    text.append(reinterpret_cast<const char*>(bytes), length);
  }
  HPDF_MemStream_FreeData(stream);
  std::vector<Content> done;
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(Content{page, std::move(text)});
    done.swap(done_);
  }
  changed_.notify_all();
  install(done);
}

void PageContents::finish() {
  std::vector<Content> done;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty(); });
    done.swap(done_);
  }
  install(done);
}

void PageContents::run() {
  z_stream zlib{};
  const bool ready = deflateInit(&zlib, Z_DEFAULT_COMPRESSION) == Z_OK;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) break;
    Content& content = waiting_.front();
    std::string text = std::move(content.bytes);
    lock.unlock();
    std::string bytes = ready ? deflated(zlib, text) : std::string();
    text = std::string();
    lock.lock();
    content.deflated = !bytes.empty();
    content.bytes = std::move(bytes);
    done_.push_back(std::move(content));
    waiting_.pop_front();
    if (waiting_.empty()) changed_.notify_all();
  }
  if (ready) deflateEnd(&zlib);
}

// The deflated bytes become the page's content stream, which the document
// then writes as they stand, under the filter libharu would have named.
void PageContents::install(std::vector<Content>& contents) {
  for (Content& content : contents) {
    if (!content.deflated) throw std::runtime_error("PDF: a page's content cannot be deflated");
    const HPDF_Page page = content.page;
    const auto size = static_cast<HPDF_UINT>(content.bytes.size());
    const HPDF_Stream stream = HPDF_MemStream_New(page->mmgr, size);
    if (!stream || HPDF_Stream_Write(stream, reinterpret_cast<HPDF_BYTE*>(content.bytes.data()),
                                     size) != HPDF_OK) {
      if (stream) HPDF_Stream_Free(stream);
      throw std::runtime_error("PDF: out of memory");
    }
    content.bytes = std::string();
    auto* attr = static_cast<HPDF_PageAttr>(page->attr);
    HPDF_Stream_Free(attr->contents->stream);
    attr->contents->stream = stream;
    attr->stream = stream;
    attr->contents->filter = HPDF_STREAM_FILTER_NONE;
    attr->contents->write_fn = writeFlateFilter;
  }
}

}  // namespace trv
