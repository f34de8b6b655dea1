// For the virtual printer's tests and benchmark: the bytes of a printed
// chart of any length, as the chart job sends them.
#pragma once

#include <string>

namespace trv::test {

constexpr int kChartDaysPerPage = 55;

// ESC @, three blank lines and the heading at the top of each page of 55
// days, a form feed and line end after it; a form feed at the end.
inline std::string chartJob(int days) {
  const std::string heading =
      "\x1b@\r\n\r\n\r\nPAGE # 1 - FOR JOHN DOE                            DATE PREPARED: "
      "12-20-2026\r\n\r\n     DATE                     (-)                (0)                "
      "(+)\r\n\r\n";
  const std::string day = "Sun  Dec 20  2026 E* P+                  P         I     |       E\r\n";
  std::string job;
  for (int i = 0; i < days; ++i) {
    if (i % kChartDaysPerPage == 0) job += (i > 0 ? "\f\r\n" : "") + heading;
    job += day;
  }
  return job + "\f";
}

}  // namespace trv::test
