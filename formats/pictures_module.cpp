// The pictures module's entry (formats/pictures.h): the chart's or the
// comparison's PNG.
#include <cstring>
#include <exception>
#include <type_traits>

#include "formats/pictures.h"

namespace {

// Turns the C request back into the program's own chart or comparison, draws it through the
// request's writer and reports the outcome as a status with a text. Date is filled month first
// here, while the request's date starts with the year.
trv::Date dateOf(const TrvlPicturesDate& date) { return {date.month, date.day, date.year}; }

void tell(const char* reason, char* error, size_t errorSize) {
  // With a size of 0 there is no room even for the NUL, and errorSize - 1 would wrap round to a
  // huge count.
  if (errorSize == 0) return;
  std::strncpy(error, reason, errorSize - 1);
  error[errorSize - 1] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int trvlDrawPng(
    const TrvlPicturesRequest* request, char* error, size_t errorSize) {
  // The version is read before any other field, since the places of the rest depend on it.
  if (request == nullptr || request->version != TRVL_PICTURES_VERSION) {
    tell("the pictures module is of another version", error, errorSize);
    return 1;
  }
  try {
    trv::DataChart chart;
    for (size_t k = 0; k < request->personCount; ++k) {
      chart.persons.push_back({request->persons[k].name, dateOf(request->persons[k].birthdate)});
    }
    chart.from = dateOf(request->from);
    chart.days = request->days;
    // Leaves only the request's cycles, whatever a new DataChart starts with.
    chart.cycles.clear();
    for (size_t k = 0; k < request->cycleCount; ++k) {
      chart.cycles.push_back(static_cast<trv::TrendCycle>(request->cycles[k]));
    }
    trv::CurveOptions options;
    options.width = request->width;
    options.height = request->height;
    if (request->hasToday != 0) options.today = dateOf(request->today);
    if (request->comparison != 0) {
      if (chart.persons.size() != 2) {
        tell("a comparison is of two persons", error, errorSize);
        return 1;
      }
      const trv::DataComparison comparison{chart.persons[0], chart.persons[1], chart.from,
                                           chart.days};
      trv::drawComparisonPng(comparison, options, request->write, request->context);
    } else {
      trv::drawChartPng(chart, options, request->write, request->context);
    }
    return 0;
  } catch (const std::exception& e) {
    tell(e.what(), error, errorSize);
  } catch (...) {
    // Catches what is not a std::exception too, so that nothing is thrown across the C boundary.
    tell("cannot draw the curves", error, errorSize);
  }
  return 1;
}

// The caller casts the looked-up entry to TrvlDrawPng unchecked, so a changed signature has to
// fail here, at compile time.
static_assert(std::is_same_v<decltype(&trvlDrawPng), TrvlDrawPng>);
