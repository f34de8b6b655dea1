// The pictures module's entry (cli/pictures.h): the chart's calendar and
// curves.
#include <type_traits>

#include "cli/curves.h"
#include "cli/ics.h"
#include "cli/pictures.h"

// Picks the writer for the picture asked for; C linkage keeps the symbol name as kChartPicture
// spells it.
extern "C" __attribute__((visibility("default"))) void trvlChartPicture(
    const trv::ChartRequest& request, trv::Picture picture, std::string& bytes) {
  switch (picture) {
    case trv::Picture::Calendar:
      bytes = trv::chartIcs(request);
      return;
    case trv::Picture::Svg:
      bytes = trv::chartCurves(request, trv::CurveFormat::Svg);
      return;
    case trv::Picture::Png:
      bytes = trv::chartCurves(request, trv::CurveFormat::Png);
      return;
  }
}

// The loading side casts the symbol to ChartPicture unchecked, so a differing signature must stop
// the build here.
static_assert(std::is_same_v<decltype(&trvlChartPicture), trv::ChartPicture>);
