// The chart's and the comparison's PNG through the module that draws them.
#include "formats/pictures.h"

#include <exception>
#include <span>
#include <stdexcept>
#include <vector>

#include "print/modules.h"

namespace trv {

namespace {

// Hands a chart or a comparison to the pictures module as one C request and passes the PNG bytes
// on to a ByteWriter. Both public writers go through writePng, which flattens persons, dates and
// cycles into plain values and calls the module's entry. The bytes come back through writeTo
// during that call, and an exception from the writer waits in Destination until it is over.
TrvlPicturesDate plain(const Date& date) { return {date.year, date.month, date.day}; }

// The writer's side of the module's output: what the sink throws is kept
// and thrown again once the module has returned.
struct Destination {
  ByteWriter& out;
  std::exception_ptr failure;
};

// Everything is caught because the module's C entry lies between this call and writePng; the 1
// tells the drawing to stop.
int writeTo(void* context, const unsigned char* bytes, size_t size) {
  auto* destination = static_cast<Destination*>(context);
  try {
    destination->out.put({reinterpret_cast<const char*>(bytes), size});
    return 0;
  } catch (...) {
    destination->failure = std::current_exception();
    return 1;
  }
}

TrvlDrawPng drawEntry() {
  return reinterpret_cast<TrvlDrawPng>(moduleEntry(kPicturesModule, kDrawPng));
}

}  // namespace

void loadPicturesModule() { drawEntry(); }

namespace {

// The request of the picture of the persons over the days, drawn and
// written.
void writePng(std::span<const DataPerson> of, const Date& from, int days,
              std::span<const TrendCycle> chartCycles, bool comparison, const CurveOptions& options,
              ByteWriter& out) {
  const TrvlDrawPng draw = drawEntry();
  std::vector<TrvlPicturesPerson> persons;
  // The request only borrows: names from the caller's persons, arrays from these vectors, so all
  // of them must stay unchanged until draw returns.
  for (const DataPerson& person : of)
    persons.push_back({person.name.c_str(), plain(person.birthdate)});
  std::vector<int32_t> cycles;
  for (TrendCycle cycle : chartCycles) cycles.push_back(static_cast<int32_t>(cycle));
  Destination destination{out, nullptr};
  // Without a today, hasToday is 0 and the default Date merely fills its field, which the module
  // then ignores.
  const TrvlPicturesRequest request{TRVL_PICTURES_VERSION,
                                    persons.data(),
                                    persons.size(),
                                    plain(from),
                                    days,
                                    cycles.data(),
                                    cycles.size(),
                                    options.width,
                                    options.height,
                                    options.today ? 1 : 0,
                                    plain(options.today.value_or(Date{})),
                                    comparison ? 1 : 0,
                                    writeTo,
                                    &destination};
  char error[256] = {};
  const int status = draw(&request, error, sizeof error);
  // Comes before the status, as a refused write also makes draw fail and the module's text would
  // replace the writer's own exception.
  if (destination.failure) std::rethrow_exception(destination.failure);
  if (status != 0) throw std::runtime_error(error);
}

}  // namespace

void writeChartPng(const DataChart& chart, const CurveOptions& options, ByteWriter& out) {
  writePng(chart.persons, chart.from, chart.days, chart.cycles, false, options, out);
}

void writeComparisonPng(const DataComparison& comparison, const CurveOptions& options,
                        ByteWriter& out) {
  // Put side by side because the span needs contiguous persons; the module refuses any count but
  // two.
  const DataPerson persons[] = {comparison.first, comparison.second};
  writePng(persons, comparison.from, comparison.days, {}, true, options, out);
}

}  // namespace trv
