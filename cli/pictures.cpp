// The chart's pictures through the module that draws them.
#include "cli/pictures.h"

#include "print/modules.h"

namespace trv {

std::string chartPicture(const ChartRequest& request, Picture picture) {
  const auto draw = reinterpret_cast<ChartPicture>(moduleEntry(kPicturesModule, kChartPicture));
  std::string bytes;
  draw(request, picture, bytes);
  return bytes;
}

}  // namespace trv
