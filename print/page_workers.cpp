// The pages drawn and deflated by worker threads, in order.
#include "print/page_workers.h"

#include <libdeflate.h>
#include <signal.h>

#include <algorithm>
#include <new>
#include <stdexcept>

#include "print/printer_texts.h"

namespace trv {

namespace {

constexpr int kDeflateLevel = 1;
// Workers beside the thread that lays the sheets out, and the pages under
// way for each: enough to keep them busy, few enough to keep the memory
// flat. Drawing and deflating a page takes about twice as long as
// composing it and laying it out, so two workers would only just keep pace
// with that thread, and hold it up whenever one of them pauses.
constexpr unsigned kMostWorkers = 3;
constexpr size_t kPagesPerWorker = 16;
// The pages that wait before a worker is woken for them: a worker that
// takes several at a time sleeps and wakes less often than the pages come.
constexpr size_t kWakeBatch = 12;

unsigned workerCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostWorkers);
}

}  // namespace

Deflater::Deflater() : compressor_(libdeflate_alloc_compressor(kDeflateLevel)) {
  if (!compressor_) throw std::runtime_error(texts::kPdfCannotDeflate);
}

Deflater::~Deflater() { libdeflate_free_compressor(compressor_); }

bool Deflater::deflate(std::string_view bytes, std::string& out) {
  try {
    out.resize(libdeflate_zlib_compress_bound(compressor_, bytes.size()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  const size_t size =
      libdeflate_zlib_compress(compressor_, bytes.data(), bytes.size(), out.data(), out.size());
  out.resize(size);
  return size > 0;
}

PageWorkers::PageWorkers(Draw draw) : draw_(std::move(draw)) {}

PageWorkers::~PageWorkers() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  waiting_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void PageWorkers::add(PrintedPage& sheet) {
  std::unique_ptr<Page> page;
  {
    const std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      page = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  if (!page) page = std::make_unique<Page>();
  page->drawn.sheet.swap(sheet);
  page->state = State::Waiting;
  page->failure = nullptr;
  bool start = false;
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    pages_.push_back(std::move(page));
    start = workers_.empty() && pages_.size() > 1;
    wake = ++waitingPages_ >= kWakeBatch;
  }
  if (start) startWorkers();
  if (wake) waiting_.notify_one();
}

void PageWorkers::take(const std::function<void(DrawnPage&)>& done, bool all) {
  std::unique_lock lock(mutex_);
  while (!pages_.empty()) {
    Page& front = *pages_.front();
    if (front.state == State::Waiting && workers_.empty()) {
      // The one page of a document, or the last before the workers came.
      if (!all) return;
      front.state = State::Working;
      --waitingPages_;
      lock.unlock();
      if (!here_) here_ = std::make_unique<Deflater>();
      make(front, *here_);
      lock.lock();
    }
    if (front.state == State::Failed) {
      if (front.failure) std::rethrow_exception(front.failure);
      throw std::runtime_error(texts::kPdfCannotDeflate);
    }
    if (front.state == State::Done) {
      std::unique_ptr<Page> page = std::move(pages_.front());
      pages_.pop_front();
      lock.unlock();
      done(page->drawn);
      lock.lock();
      spare_.push_back(std::move(page));
      continue;
    }
    if (!all && pages_.size() <= kPagesPerWorker * workers_.size()) return;
    // The pages waited for may wait for a worker still asleep.
    waiting_.notify_all();
    done_.wait(lock);
  }
}

void PageWorkers::make(Page& page, Deflater& deflater) {
  bool made = false;
  try {
    draw_(page.drawn);
    made = deflater.deflate(page.drawn.content, page.drawn.deflated);
  } catch (...) {
    page.failure = std::current_exception();
  }
  const std::lock_guard lock(mutex_);
  page.state = made ? State::Done : State::Failed;
}

void PageWorkers::startWorkers() {
  // Started with every signal blocked, which they keep.
  sigset_t every, before;
  sigfillset(&every);
  pthread_sigmask(SIG_SETMASK, &every, &before);
  std::vector<std::thread> workers;
  try {
    for (unsigned k = workerCount(); k > 0; --k) workers.emplace_back([this] { work(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    waiting_.notify_all();
    for (std::thread& worker : workers) worker.join();
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  const std::lock_guard lock(mutex_);
  workers_ = std::move(workers);
}

void PageWorkers::work() {
  std::unique_ptr<Deflater> deflater;
  try {
    deflater = std::make_unique<Deflater>();
  } catch (const std::exception&) {
  }
  std::unique_lock lock(mutex_);
  for (;;) {
    Page* page = nullptr;
    waiting_.wait(lock, [&] {
      for (const std::unique_ptr<Page>& waiting : pages_) {
        if (waiting->state == State::Waiting) {
          page = waiting.get();
          break;
        }
      }
      return stopping_ || page;
    });
    if (stopping_) return;
    page->state = State::Working;
    --waitingPages_;
    lock.unlock();
    if (deflater) {
      make(*page, *deflater);
    } else {
      const std::lock_guard failed(mutex_);
      page->state = State::Failed;
    }
    lock.lock();
    done_.notify_all();
  }
}

}  // namespace trv
