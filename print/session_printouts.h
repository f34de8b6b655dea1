// The printouts of a run in a browser tab of trvl serve: the server hands
// the run one end of a socket (its number in TRIVELO_SERVE_PRINTOUTS), and each
// job that ends is also told there, as its title with its PDF in a memory
// file, so that the tab offers it. The job still goes to the print queue, or
// to its PDF file and LPT1.PRN, as anywhere else. A number set by hand is
// taken only when it names a Unix datagram-sequence socket whose other end
// is this process or its parent, of the same user: anything else is left
// alone, and nothing is ever written to a file through it.
#pragma once

#include <optional>
#include <string_view>

namespace trv {

inline constexpr const char* kPrintoutsVariable = "TRIVELO_SERVE_PRINTOUTS";

// The socket of the run's session, when there is one that passes the check.
std::optional<int> sessionPrintouts();

// The memory file for a printout's PDF, or -1.
int newPrintoutFile();
// Sends the job's title and the memory file that holds its PDF over the
// socket, then closes the file. A session that does not take it (gone, or
// full) is left alone: the job was printed, only the tab lacks its copy.
void sendPrintout(int socket, std::string_view title, int file);

}  // namespace trv
