// The pages drawn and deflated by worker threads, in order.
#include "print/page_workers.h"

#include <libdeflate.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>

#include "posix/quiet_thread.h"
#include "print/printer_texts.h"
#include "print/waiting.h"

namespace trv {

namespace {

constexpr int kDeflateLevel = 1;
// Workers beside the thread that lays the sheets out. Drawing and
// deflating a page takes about four times as long as laying it out, so
// five workers keep pace with that thread, with a little to spare for the
// last pages; each more costs its memory and its start.
constexpr unsigned kMostWorkers = 5;
// Pages under way for each worker: enough to keep them busy while the
// layout pauses, few enough that the pages' room stays small (each page
// is memory touched anew once).
constexpr uint32_t kPagesPerWorker = 4;
// The pages waiting for a worker before one asleep is woken: those awake
// take each page as it comes, and each worker woken and not up yet is
// counted on to take as many again.
constexpr uint32_t kWakeBacklog = 2;
// Workers that look again for a page before they sleep; the others sleep
// at once, leaving their processors to the rest.
constexpr uint32_t kSpinners = 2;

unsigned workerCount(unsigned most) {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, most == 0 ? kMostWorkers : most);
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

PageWorkers::PageWorkers(Draw draw, unsigned mostWorkers)
    : draw_(std::move(draw)), mostWorkers_(mostWorkers) {}

PageWorkers::~PageWorkers() {
  stopping_.store(true);
  work_.ring(true);
  for (std::thread& worker : workers_) worker.join();
}

void PageWorkers::add(PrintedPage& sheet) {
  const uint32_t number = added_.load(std::memory_order_relaxed);
  if (ring_.empty()) ring_.resize(2);
  assert(number - taken_ < ring_.size());
  std::unique_ptr<Page>& page = ring_[number & (ring_.size() - 1)];
  if (!page) page = std::make_unique<Page>();
  page->drawn.sheet.swap(sheet);
  page->failure = nullptr;
  page->state.store(kWaiting, std::memory_order_relaxed);
  added_.store(number + 1);
  if (workers_.empty()) {
    if (number > 0) startWorkers();
    return;
  }
  const uint32_t waking = waking_.load();
  if (work_.sleepers.load() > waking &&
      number + 1 - claimed_.load(std::memory_order_relaxed) >= kWakeBacklog * (waking + 1)) {
    waking_.fetch_add(1);
    work_.ring(false);
  }
}

void PageWorkers::take(const std::function<void(DrawnPage&)>& done, bool all) {
  const uint32_t added = added_.load(std::memory_order_relaxed);
  while (taken_ != added) {
    Page& front = slot(taken_);
    if (workers_.empty()) {
      // The one page of a document, or the last before the workers came.
      if (!all) return;
      claimed_.store(taken_ + 1, std::memory_order_relaxed);
      if (!here_) here_ = std::make_unique<Deflater>();
      make(front, *here_);
    }
    uint32_t state = front.state.load(std::memory_order_acquire);
    if (state == kWaiting) {
      if (!all && added - taken_ <= mostUnderWay_) return;
      awaitDrawn(front, taken_);
      state = front.state.load(std::memory_order_acquire);
    }
    if (state == kFailed) {
      if (front.failure) std::rethrow_exception(front.failure);
      throw std::runtime_error(texts::kPdfCannotDeflate);
    }
    done(front.drawn);
    ++taken_;
  }
}

void PageWorkers::awaitDrawn(const Page& page, uint32_t number) {
  const auto drawn = [&page] { return page.state.load() != kWaiting; };
  // The page, or those before it, may wait for a worker still asleep.
  if (claimed_.load() != added_.load(std::memory_order_relaxed)) work_.wake(true);
  if (spinUntil(drawn)) return;
  awaited_.store(number);
  drawn_.sleepUntil(drawn);
}

bool PageWorkers::awaitPage(uint32_t claimed) {
  const auto ready = [&] {
    return stopping_.load(std::memory_order_relaxed) || added_.load() != claimed;
  };
  bool spun = false;
  if (spinning_.fetch_add(1) < kSpinners) spun = spinUntil(ready);
  spinning_.fetch_sub(1);
  if (!spun) {
    work_.sleepUntil([&] { return stopping_.load() || added_.load() != claimed_.load(); });
    uint32_t waking = waking_.load();
    while (waking > 0 && !waking_.compare_exchange_weak(waking, waking - 1)) {
    }
  }
  return !stopping_.load();
}

void PageWorkers::make(Page& page, Deflater& deflater) {
  bool made = false;
  try {
    draw_(page.drawn);
    made = deflater.deflate(page.drawn.content, page.drawn.deflated);
  } catch (...) {
    page.failure = std::current_exception();
  }
  page.state.store(made ? kDone : kFailed);
}

void PageWorkers::startWorkers() {
  // Counted only now, as it takes a read of the system's files.
  const unsigned count = workerCount(mostWorkers_);
  mostUnderWay_ = kPagesPerWorker * count;
  ring_.resize(std::bit_ceil(mostUnderWay_ + 1));
  try {
    for (unsigned k = count; k > 0; --k) workers_.push_back(startQuietThread([this] { work(); }));
  } catch (...) {
    stopping_.store(true);
    work_.ring(true);
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    throw;
  }
}

void PageWorkers::work() {
  std::unique_ptr<Deflater> deflater;
  try {
    deflater = std::make_unique<Deflater>();
  } catch (const std::exception&) {
  }
  uint32_t claimed = claimed_.load(std::memory_order_relaxed);
  for (;;) {
    if (claimed == added_.load(std::memory_order_acquire)) {
      if (!awaitPage(claimed)) return;
      claimed = claimed_.load(std::memory_order_relaxed);
      continue;
    }
    if (stopping_.load(std::memory_order_relaxed)) return;
    if (!claimed_.compare_exchange_weak(claimed, claimed + 1, std::memory_order_acq_rel,
                                        std::memory_order_relaxed)) {
      continue;
    }
    Page& page = slot(claimed);
    if (deflater) {
      make(page, *deflater);
    } else {
      page.state.store(kFailed);
    }
    if (drawn_.anyoneAsleep() && awaited_.load() == claimed) drawn_.ring(false);
    claimed = claimed_.load(std::memory_order_relaxed);
  }
}

}  // namespace trv
