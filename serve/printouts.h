// The printouts of the terminal sessions: each job a session's program
// prints reaches the server as its title and its PDF in a memory file, over
// the socket the session's program was given (print/session_printouts.h),
// and is kept for the tab to show and download.
#pragma once

#include <optional>
#include <string>

namespace trv::serve {

struct Printout {
  std::string title;  // "TRIVELO chart for ANN LEE"
  std::string pdf;
  // The title as a file name: "TRIVELO chart for ANN LEE.pdf".
  std::string fileName() const;
};

// The next printout told on the socket; a printout without a PDF for a
// message that held none; nothing once the socket has closed.
std::optional<Printout> receivePrintout(int socket);

}  // namespace trv::serve
