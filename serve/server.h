// serve/: trvl serve, the program and its commands in a web browser.
// - the server (this file): one Boost.Asio event loop that accepts HTTP
//   (or HTTPS) connections, checks every request's token, Host and limits,
//   and serves the PC screen's page, its terminal sessions over WebSocket,
//   the forms' pages and the API;
// - the rules of access (access.h), the requests read into the command
//   line's arguments (request.h), a command run off the loop
//   (command_run.h), the program of a terminal session
//   (terminal_program.h), a session's messages to its tab
//   (session_outbox.h), the files of the browser side (web_assets.h), the
//   texts (serve_texts.h).
#pragma once

#include "cli/serve_settings.h"
#include "formats/byte_output.h"

namespace trv::serve {

// Serves the current directory until SIGINT, SIGTERM or SIGHUP: the first
// line on out is the address to open, with its token. 0 when it stopped on
// a signal, 1 when it could not start (the reason on err).
int runServer(const ServeSettings& settings, ByteSink& out, ByteSink& err);

}  // namespace trv::serve
