// The server of trvl serve: the listener, each HTTP connection with its
// checks and routes, the API's responses streamed from a worker, and the
// terminal sessions, all in one event loop on the main thread; the workers
// only run commands.
#include "serve/server.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/cli_texts.h"
#include "cli/encoding.h"
#include "cli/errors.h"
#include "posix/program_files.h"
#include "records/record_texts.h"
#include "serve/access.h"
#include "serve/command_run.h"
#include "serve/pages.h"
#include "serve/printouts.h"
#include "serve/request.h"
#include "serve/serve_texts.h"
#include "serve/session_outbox.h"
#include "serve/terminal_program.h"
#include "serve/web_assets.h"
#include "terminal/terminal_backend.h"

namespace trv::serve {

namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using namespace std::chrono_literals;

// The limits.
constexpr size_t kHeaderLimit = 8 * 1024;
// Enforced by the parser while it reads, so a larger body is never gathered whole.
constexpr size_t kBodyLimit = 64 * 1024;
// For what a tab sends over its WebSocket. A larger message fails the read, and the session hangs
// up.
constexpr size_t kMessageLimit = 64 * 1024;
constexpr auto kIdleTimeout = 30s;  // to read a request, or to write a piece of a response
constexpr auto kHandshakeTimeout = 10s;
constexpr int kRequestsPerSecond = 20000;  // per client address
constexpr int kRefusalsPerSecond = 20;     // requests without the token, per client address
constexpr size_t kMostConnections = 4096;
constexpr int kMostCommands = 1024;  // commands running or waiting for a worker
// After a hang-up, how long a program has to end before it is killed; on
// a stop, how long all of them have.
constexpr auto kHangUpGrace = 1500ms;
// Longer than kHangUpGrace on purpose: on a stop each session starts its own 1500 ms timer, and
// 300 ms later this one kills what is still left.
constexpr auto kStopGrace = 1800ms;

// Inline scripts and styles are dropped by the browser under this policy, so pages sent with it
// must load theirs from the server.
constexpr const char* kPolicy = "default-src 'self'; frame-ancestors 'self'";
// xterm.js's DOM renderer gives each cell its colours in a style attribute
// and its sizes in a style element, which a policy without inline styles
// would drop; scripts stay those of the server alone.
constexpr const char* kScreenPolicy =
    "default-src 'self'; style-src 'self' 'unsafe-inline'; frame-ancestors 'self'";
constexpr const char* kCookiePrefix = "trvl_";
constexpr const char* kSessionPath = "/session";
constexpr const char* kAssetsPath = "/assets/";
constexpr const char* kApiPath = "/api/";
constexpr const char* kPrintoutsPath = "/printouts/";
// The sessions' printouts kept for their tabs, the newest.
constexpr size_t kPrintoutsKept = 32;

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

class Closable;

// What is open, for the stop to close. Shared with each of them, since the
// last of them may go after the server, with the loop's handlers.
struct OpenThings {
  // Raw pointers that own nothing: Closable's constructor and destructor keep the set true. Its
  // size is also what kMostConnections is compared with.
  std::unordered_set<Closable*> open;
};

// Something the stop closes: a connection or a terminal session.
class Closable {
 public:
  explicit Closable(std::shared_ptr<OpenThings> things) : things_(std::move(things)) {
    things_->open.insert(this);
  }
  virtual ~Closable() { things_->open.erase(this); }
  Closable(const Closable&) = delete;
  Closable& operator=(const Closable&) = delete;
  // Starts the closing and does not wait for it; the object lives on until its last pending
  // handler has gone.
  virtual void close() = 0;

 private:
  std::shared_ptr<OpenThings> things_;
};

// A terminal session's side of its program's end.
class ProgramOwner {
 public:
  virtual ~ProgramOwner() = default;
  // Comes after the program has been reaped. From then on its pid may belong to another process
  // and must not be signalled.
  virtual void programEnded() = 0;
};

struct Target {
  std::string path;
  std::string query;
};

Target splitTarget(std::string_view target) {
  // Only the first "?" divides, so "/chart?a=b?c" gives the query "a=b?c". Nothing is decoded
  // here.
  const size_t mark = target.find('?');
  if (mark == std::string_view::npos) return {std::string(target), ""};
  return {std::string(target.substr(0, mark)), std::string(target.substr(mark + 1))};
}

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::string errorJson(const std::string& message) {
  return nlohmann::json{{"error", message}}.dump() + "\n";
}

// The HTTP status of a command that failed, by its exit status and message.
http::status statusOfFailure(int exitStatus, const std::string& message) {
  // The exit status sets apart only wrong usage. Other failures are told apart by searching the
  // message for the texts the commands themselves use, so both sides must share these constants;
  // an unrecognised message gives 500.
  if (exitStatus == kExitUsage) return http::status::bad_request;
  const auto has = [&](const char* text) { return message.find(text) != std::string::npos; };
  if (has(cli_texts::kEmptyEntry) || has(cli_texts::kNoEntryNamed)) return http::status::not_found;
  if (has(cli_texts::kSeveralEntriesNamed)) return http::status::bad_request;
  if (has(cli_texts::kNamesFull)) return http::status::conflict;
  if (has(record_texts::kInUse)) return http::status::service_unavailable;
  return http::status::internal_server_error;
}

// Lives on runServer's stack. Its state belongs to the loop's thread; a worker's job touches only
// commands_, which is atomic, and the names mutex. That is why sessions_, programs_ and printouts_
// need no lock.
class Server {
 public:
  Server(net::io_context& loop, const ServeSettings& settings, ByteSink& err)
      : loop_(loop),
        settings_(settings),
        err_(err),
        acceptor_(loop),
        signals_(loop, SIGINT, SIGTERM, SIGHUP),
        children_(loop, SIGCHLD),
        stopTimer_(loop),
        workers_(workerCount()),
        rate_(kRequestsPerSecond),
        refusals_(kRefusalsPerSecond) {}

  // Opens the listener; false (the reason on err) when it cannot.
  bool open();
  void start();
  // The jobs hold references to the names mutex and the loop, so they must have ended before
  // either is destroyed.
  void finish() { workers_.join(); }
  std::string address() const;

  net::io_context& loop() { return loop_; }
  const ServeSettings& settings() const { return settings_; }
  bool tls() const { return tls_.has_value(); }
  unsigned short port() const { return port_; }
  const std::string& token() const { return token_; }
  // Browsers share cookies between all ports of a host. The port in the name keeps two servers on
  // one machine apart: port 8080 gives "trvl_8080".
  std::string cookieName() const { return kCookiePrefix + std::to_string(port_); }
  bool stopping() const { return stopping_; }
  RateLimit& rate() { return rate_; }
  RateLimit& refusals() { return refusals_; }

  const std::shared_ptr<OpenThings>& openThings() const { return open_; }

  // The terminal sessions: a place taken before the WebSocket is accepted,
  // given back when its program has been reaped (or never started).
  bool takeSession() {
    // None is given out during a stop, since finishStop waits for the count to reach 0.
    if (sessions_ >= settings_.sessions || stopping_) return false;
    ++sessions_;
    return true;
  }
  // Only a look, for the page's sake: the place is taken later by takeSession, and may be gone by
  // then.
  bool sessionFree() const { return sessions_ < settings_.sessions && !stopping_; }
  // Must run exactly once for each takeSession that succeeded. Once too few and a stop waits for a
  // session that has ended; once too many and more sessions run than the settings allow.
  void giveBackSession() {
    --sessions_;
    if (stopping_) finishStop();
  }
  // The weak pointer lets a session go before its program does; waitForChildren then gives the
  // place back in its stead.
  void watch(pid_t pid, std::weak_ptr<ProgramOwner> owner) { programs_[pid] = std::move(owner); }
  const std::string& program() const { return program_; }

  // A command for a worker; false when too many wait already.
  bool runOnWorker(std::function<void()> job) {
    // Only the loop's thread adds and the workers only subtract, so the count cannot pass the
    // limit between this test and the increment.
    if (commands_ >= kMostCommands) return false;
    ++commands_;
    net::post(workers_, [this, job = std::move(job)] {
      job();
      --commands_;
    });
    return true;
  }
  std::mutex& namesMutex() { return namesMutex_; }

  // Keeps a session's printout for its tab to fetch; its address.
  std::string keepPrintout(Printout printout) {
    const std::string id = newToken();
    printouts_.emplace_back(id, std::move(printout));
    // The 33rd printout pushes out the oldest, counted over all sessions together; the old address
    // then answers 404.
    if (printouts_.size() > kPrintoutsKept) printouts_.pop_front();
    return std::string(kPrintoutsPath) + id + ".pdf";
  }
  // The pointer aims into the deque, and a later keepPrintout may remove what it points to, so use
  // it before returning to the loop.
  const Printout* printout(std::string_view id) const {
    for (const auto& [key, printout] : printouts_) {
      if (key == id) return &printout;
    }
    return nullptr;
  }

  template <class Stream>
  void accepted(Stream stream);

 private:
  // hardware_concurrency may return 0 when it does not know, which gives 2 workers; a machine with
  // 16 threads gets 8.
  static unsigned workerCount() { return std::clamp(std::thread::hardware_concurrency(), 2U, 8U); }
  void accept();
  void waitForChildren();
  void stop();
  void finishStop();

  net::io_context& loop_;
  ServeSettings settings_;
  ByteSink& err_;
  tcp::acceptor acceptor_;
  net::signal_set signals_;
  net::signal_set children_;
  net::steady_timer stopTimer_;
  net::thread_pool workers_;
  std::optional<ssl::context> tls_;
  std::string token_;
  std::string program_;
  unsigned short port_ = 0;
  bool stopping_ = false;
  int sessions_ = 0;
  std::atomic<int> commands_ = 0;
  std::mutex namesMutex_;
  RateLimit rate_;
  RateLimit refusals_;
  std::shared_ptr<OpenThings> open_ = std::make_shared<OpenThings>();
  // An entry is removed only after waitpid has reaped its program. Until then the pid cannot be
  // given to another process, so stop can signal it.
  std::unordered_map<pid_t, std::weak_ptr<ProgramOwner>> programs_;
  std::deque<std::pair<std::string, Printout>> printouts_;
};

// The common headers of every response.
template <class Body>
void guard(http::response<Body>& response, const char* policy = kPolicy) {
  response.set(http::field::server, "trvl");
  response.set("Content-Security-Policy", policy);
  response.set("X-Content-Type-Options", "nosniff");
  // Results and printouts hold personal data, and the names change: the browser must keep no copy
  // and ask again.
  response.set(http::field::cache_control, "no-store");
  // Keeps an address of this server, which may carry the token, out of the Referer sent to other
  // sites.
  response.set("Referrer-Policy", "same-origin");
}

// ---------------------------------------------------------------------------
// A terminal session: one WebSocket, one pseudo-terminal, one run of trvl.

template <class Stream>
class TerminalSession : public std::enable_shared_from_this<TerminalSession<Stream>>,
                        public Closable,
                        public ProgramOwner {
 public:
  TerminalSession(Server& server, Stream&& stream)
      : Closable(server.openThings()),
        server_(server),
        ws_(std::move(stream)),
        pty_(server.loop()),
        killTimer_(server.loop()) {}

  void start(Request request) {
    // Brings a handshake timeout, an idle timeout and keep-alive pings. They replace the TCP
    // stream's own timeout, which HttpConnection::session has turned off.
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(kMessageLimit);
    // HttpConnection has already read the upgrade request from the stream, so it is passed in; an
    // accept without it would wait for another one.
    ws_.async_accept(
        request, [self = this->shared_from_this()](beast::error_code ec) { self->accepted(ec); });
  }

  void close() override {
    hangUp();
    closeSocket(websocket::close_code::going_away);
  }

  void programEnded() override {
    // Set before the timer is cancelled: its handler may already be queued with no error, and then
    // only this flag keeps it from signalling a pid that is free again.
    reaped_ = true;
    killTimer_.cancel();
    server_.giveBackSession();
    endIfDone();
  }

 private:
  void accepted(beast::error_code ec) {
    if (ec) {
      // No program has been started yet, so no reaping will give the place back.
      server_.giveBackSession();
      return;
    }
    try {
      TerminalProgram program =
          startTerminalProgram(server_.program(), sessionEnvironment({kPrintoutsSetting}));
      pid_ = program.pid;
      // release() hands the descriptor over, so that it has one owner and is closed once.
      pty_.assign(program.master.release());
      printouts_.assign(program.printouts.release());
    } catch (const std::exception&) {
      server_.giveBackSession();
      closeSocket(websocket::close_code::internal_error);
      return;
    }
    // The program may have ended already. Its SIGCHLD is handled by the same thread, after this
    // function returns, so the entry is there in time.
    server_.watch(pid_, this->weak_from_this());
    readPty();
    readSocket();
    readPrintouts();
  }

  // A job the program has printed: its title, and its PDF in a memory file.
  void readPrintouts() {
    // Waits only for readiness: the PDF comes as a descriptor beside the bytes, which
    // receivePrintout fetches with recvmsg and an ordinary stream read would lose.
    printouts_.async_wait(
        net::posix::descriptor::wait_read, [self = this->shared_from_this()](beast::error_code ec) {
          if (ec) return;
          std::optional<Printout> printout = receivePrintout(self->printouts_.native_handle());
          if (!printout) {
            beast::error_code ignored;
            self->printouts_.close(ignored);
            return;
          }
          // Empty after a wake-up without a message, or when the PDF could not be taken; the tab
          // is not told of it.
          if (!printout->pdf.empty()) {
            // Passes a copy, since the title and the file name are still read below.
            const std::string url = self->server_.keepPrintout(*printout);
            self->queue(true, nlohmann::json{{"type", "printout"},
                                             {"title", printout->title},
                                             {"url", url},
                                             {"file", printout->fileName()}}
                                  .dump());
          }
          self->readPrintouts();
        });
  }

  void readPty() {
    // One read at a time, and none while eight messages wait for the tab. The terminal's buffer
    // then fills and holds the program back, instead of memory growing; each finished write calls
    // this again.
    if (readingPty_ || !pty_.is_open() || outbox_.size() >= 8) return;
    readingPty_ = true;
    pty_.async_read_some(net::buffer(ptyBuffer_),
                         [self = this->shared_from_this()](beast::error_code ec, size_t n) {
                           self->readingPty_ = false;
                           // On Linux, reading the master fails with EIO once the program's side
                           // is closed, so an error here is the usual end.
                           if (ec) {
                             self->ptyClosed();
                             return;
                           }
                           // Copied, because the next read fills the same buffer while this
                           // message may still wait.
                           self->queue(false, std::string(self->ptyBuffer_.data(), n));
                           self->readPty();
                         });
  }

  // The program's terminal is closed: the program has ended, or is ending.
  void ptyClosed() {
    beast::error_code ignored;
    pty_.close(ignored);
    ptyDone_ = true;
    endIfDone();
  }

  void endIfDone() {
    // The terminal's end and the reaping come in either order, and the later one gets past this
    // test. As ptyDone_ is set only after the last output was queued, the end message stands
    // behind it.
    if (!ptyDone_ || !reaped_ || endSent_ || hungUp_) return;
    endSent_ = true;
    queue(true, R"({"type":"end"})");
    // Set after the message is queued, so that send closes the socket only when the outbox has
    // emptied.
    closeAfterSending_ = true;
    send();
  }

  void queue(bool text, std::string bytes) {
    outbox_.add(text, std::move(bytes));
    send();
  }

  void send() {
    if (hungUp_) return;
    const SessionMessage* message = outbox_.startWrite();
    if (message == nullptr) {
      if (outbox_.size() == 0 && closeAfterSending_) {
        closeAfterSending_ = false;
        closeSocket(websocket::close_code::normal);
      }
      return;
    }
    // Text frames carry the JSON notices (printout and end), binary frames the terminal's bytes.
    ws_.text(message->text);
    // The buffer points into the outbox's message, which must stay in place until writeEnded.
    ws_.async_write(net::buffer(message->bytes),
                    [self = this->shared_from_this()](beast::error_code ec, size_t) {
                      self->outbox_.writeEnded();
                      if (ec) {
                        self->hangUp();
                        return;
                      }
                      self->send();
                      // A place in the outbox may be free now, so a read that paused at eight goes
                      // on.
                      self->readPty();
                    });
  }

  void readSocket() {
    ws_.async_read(incoming_, [self = this->shared_from_this()](beast::error_code ec, size_t) {
      if (ec) {
        self->hangUp();
        return;
      }
      // Text frames are not input for the program and are dropped, as is input after the terminal
      // closed. Reading continues all the same, since pings and the tab's closing are noticed only
      // by a read.
      if (self->ws_.got_text() || !self->pty_.is_open()) {
        self->incoming_.consume(self->incoming_.size());
        self->readSocket();
        return;
      }
      // The next message is read only after this write, so a program that does not read its input
      // slows the tab, and incoming_ is not changed while it is being written.
      net::async_write(self->pty_, self->incoming_.data(), [self](beast::error_code error, size_t) {
        self->incoming_.consume(self->incoming_.size());
        if (error) {
          self->ptyClosed();
          return;
        }
        self->readSocket();
      });
    });
  }

  // The WebSocket's closing handshake, begun once whoever asks.
  void closeSocket(websocket::close_code code) {
    if (closing_ || !ws_.is_open()) return;
    closing_ = true;
    ws_.async_close(code, [self = this->shared_from_this()](beast::error_code) {});
  }

  // The tab has gone: the program's terminal hangs up, as a modem's line
  // drops, and a program that does not end on it is killed.
  void hangUp() {
    if (hungUp_) return;
    hungUp_ = true;
    // Nobody is left to receive what is waiting.
    outbox_.drop();
    beast::error_code ignored;
    pty_.close(ignored);
    printouts_.close(ignored);
    // Before the start pid_ is -1, and negating it would signal process 1; after the reaping the
    // number may belong to another process. Otherwise the negative pid reaches the program's whole
    // process group.
    if (pid_ <= 0 || reaped_) return;
    ::kill(-pid_, SIGHUP);
    killTimer_.expires_after(kHangUpGrace);
    killTimer_.async_wait([self = this->shared_from_this()](beast::error_code ec) {
      // programEnded cancels the wait, which arrives here as an error.
      if (!ec && !self->reaped_) ::kill(-self->pid_, SIGKILL);
    });
  }

  Server& server_;
  websocket::stream<Stream> ws_;
  net::posix::stream_descriptor pty_;
  net::posix::stream_descriptor printouts_{server_.loop()};
  net::steady_timer killTimer_;
  pid_t pid_ = -1;
  std::array<char, 16 * 1024> ptyBuffer_{};
  beast::flat_buffer incoming_;
  SessionOutbox outbox_;
  bool readingPty_ = false;
  bool ptyDone_ = false;
  bool reaped_ = false;
  bool endSent_ = false;
  bool closeAfterSending_ = false;
  bool hungUp_ = false;
  bool closing_ = false;
};

// ---------------------------------------------------------------------------
// An HTTP connection: requests read one after the other, each checked, then
// answered by a page, an asset, a command's output, or a terminal session.

template <class Stream>
class HttpConnection : public std::enable_shared_from_this<HttpConnection<Stream>>,
                       public Closable {
 public:
  HttpConnection(Server& server, Stream&& stream, std::string client, std::string local)
      : Closable(server.openThings()),
        server_(server),
        stream_(std::move(stream)),
        client_(std::move(client)),
        local_(std::move(local)) {}
  ~HttpConnection() override {
    if (output_) output_->abandon();
  }

  void run() {
    // With TLS the first request can be read only after the handshake, which has 10 seconds; a
    // plain connection reads at once.
    if constexpr (std::is_same_v<Stream, beast::ssl_stream<beast::tcp_stream>>) {
      beast::get_lowest_layer(stream_).expires_after(kHandshakeTimeout);
      stream_.async_handshake(ssl::stream_base::server,
                              [self = this->shared_from_this()](beast::error_code ec) {
                                if (!ec) self->read();
                              });
    } else {
      read();
    }
  }

  void close() override {
    // The output's callback holds this connection and the connection holds the output. Without the
    // reset, neither would ever be freed.
    if (output_) {
      output_->abandon();
      output_.reset();
    }
    beast::error_code ignored;
    beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(stream_).close();
  }

 private:
  void read() {
    if (server_.stopping()) return;
    // A parser serves one message, so each request gets a new one. buffer_ stays, since it may
    // already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    parser_->body_limit(kBodyLimit);
    beast::get_lowest_layer(stream_).expires_after(kIdleTimeout);
    target_ = {};
    http::async_read(
        stream_, buffer_, *parser_,
        [self = this->shared_from_this()](beast::error_code ec, size_t) { self->received(ec); });
  }

  void received(beast::error_code ec) {
    // Nobody is there to answer, or the server is stopping. Returning lets go of the last
    // handler's hold, and the connection goes with it.
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == net::error::operation_aborted || ec == net::error::connection_reset ||
        ec == net::error::eof || server_.stopping()) {
      return;
    }
    // Set before the refusals below, because refuse chooses between JSON and plain text by the
    // path.
    target_ = splitTarget(parser_->get().target());
    if (ec == http::error::header_limit) {
      // The rest of the message is still unread in the stream and would be taken for the next
      // request, so this connection must not be kept alive. The same holds for the two refusals
      // below.
      return refuse(http::status::request_header_fields_too_large, texts::kHeadersTooLarge, false);
    }
    if (ec == http::error::body_limit) {
      return refuse(http::status::payload_too_large, texts::kBodyTooLarge, false);
    }
    if (ec) return refuse(http::status::bad_request, texts::kBadRequest, false);
    request_ = parser_->release();
    handle();
  }

  bool isApi() const { return startsWith(target_.path, kApiPath); }

  // Checks the request in order: its rate, its Host, its token. Each path must begin exactly one
  // response, since the end of a response is what starts the next read.
  void handle() {
    target_ = splitTarget(request_.target());
    keepAlive_ = request_.keep_alive();
    const auto now = RateLimit::Clock::now();
    if (!server_.rate().admit(client_, now)) {
      return refuse(http::status::too_many_requests, texts::kTooManyRequests);
    }
    const std::string host(request_[http::field::host]);
    // A foreign name that resolves to this machine brings that name in its Host header, and is
    // refused before the token is looked at.
    if (!hostNamesServer(host, hostAddress(), server_.port())) {
      return refuse(http::status::bad_request,
                    named(texts::kHostHeader, host) + texts::kForeignHost);
    }
    const std::optional<std::string> inQuery = queryToken(target_.query);
    // The query comes first, so a token freshly opened from the printed address wins over an old
    // cookie. A wrong one there is not made good by a right cookie.
    std::optional<std::string> given = inQuery;
    if (!given) given = cookieValue(request_[http::field::cookie], server_.cookieName());
    if (!given) given = bearerToken(request_[http::field::authorization]);
    if (!given || !sameToken(*given, server_.token())) {
      // Only requests without the right token draw on this smaller allowance. Within it they get
      // 401, beyond it 429; requests with the token are not slowed by it.
      if (!server_.refusals().admit(client_, now)) {
        return refuse(http::status::too_many_requests, texts::kTooManyRequests);
      }
      return refuse(http::status::unauthorized, texts::kNoToken);
    }
    // Only a page's address is cleaned by a redirect. API clients may not follow one, and a
    // browser's WebSocket cannot.
    if (inQuery && !isApi() && request_.method() == http::verb::get &&
        !websocket::is_upgrade(request_)) {
      return login();
    }
    route();
  }

  // The address a Host header must give: the listening one, or for a
  // wildcard the one the client reached.
  std::string hostAddress() const {
    const std::string& address = server_.settings().address;
    return address == "0.0.0.0" || address == "::" ? local_ : address;
  }

  // The token of the address, kept in a cookie; the address again, without it.
  void login() {
    Response response{http::status::see_other, request_.version()};
    guard(response);
    const std::string rest = queryWithoutToken(target_.query);
    // "/chart?token=x&days=30" leads to "/chart?days=30", and "/?token=x" to "/" without a bare
    // question mark.
    response.set(http::field::location, target_.path + (rest.empty() ? "" : "?" + rest));
    // HttpOnly hides the token from scripts, and SameSite=Strict keeps the cookie off requests
    // that other sites start. Secure is set only with TLS, as the cookie would otherwise not come
    // back over plain HTTP.
    response.set(http::field::set_cookie, server_.cookieName() + "=" + server_.token() +
                                              "; Path=/; HttpOnly; SameSite=Strict" +
                                              (server_.tls() ? "; Secure" : ""));
    write(std::move(response));
  }

  void route() {
    const std::string& path = target_.path;
    const http::verb method = request_.method();
    if (path == kSessionPath) return session();
    if (path == "/favicon.ico")
      return write(Response{http::status::no_content, request_.version()});
    if (path == "/") {
      if (method != http::verb::get) return notAllowed("GET");
      if (!server_.sessionFree()) return sessionsFull();
      return asset("index.html", kScreenPolicy);
    }
    if (startsWith(path, kPrintoutsPath)) {
      if (method != http::verb::get) return notAllowed("GET");
      std::string_view id = std::string_view(path).substr(std::string_view(kPrintoutsPath).size());
      // "/printouts/ab12.pdf" looks up "ab12". Testing the ending first also keeps size() - 4 from
      // wrapping on a short id.
      const Printout* found =
          id.ends_with(".pdf") ? server_.printout(id.substr(0, id.size() - 4)) : nullptr;
      if (found == nullptr) {
        return refuse(http::status::not_found, named(texts::kPath, path) + texts::kNotFound);
      }
      Response response{http::status::ok, request_.version()};
      guard(response);
      response.set(http::field::content_type, "application/pdf");
      response.set(http::field::content_disposition,
                   "inline; filename=\"" + found->fileName() + "\"");
      // Copied, since newer printouts may push this one out while the response is still being
      // written.
      response.body() = found->pdf;
      return write(std::move(response));
    }
    if (startsWith(path, kAssetsPath)) {
      if (method != http::verb::get) return notAllowed("GET");
      return asset(path.substr(std::string_view(kAssetsPath).size()), kPolicy);
    }
    struct FormRoute {
      const char* path;
      FormPage page;
    };
    static constexpr FormRoute kForms[] = {{"/chart", FormPage::Chart},
                                           {"/forecast", FormPage::Forecast},
                                           {"/compat", FormPage::Compat},
                                           {"/names", FormPage::Names}};
    try {
      for (const FormRoute& form : kForms) {
        if (path != form.path) continue;
        if (method == http::verb::get) {
          // The query is parsed here, before the worker gets the job: a RequestError thrown there
          // would not reach the catch below.
          return page([page = form.page, parameters = parseQuery(target_.query)](
                          const Date& today) { return formPage(page, parameters, today); });
        }
        if (method != http::verb::post || form.page != FormPage::Names) {
          return notAllowed(form.page == FormPage::Names ? "GET, POST" : "GET");
        }
        const std::string origin(request_[http::field::origin]);
        if (!origin.empty() && origin != ownOrigin(request_[http::field::host], server_.tls())) {
          return refuse(http::status::forbidden,
                        named(texts::kOriginHeader, origin) + texts::kForeignOrigin);
        }
        std::mutex& names = server_.namesMutex();
        return page([parameters = parseQuery(request_.body()), &names](const Date& today) {
          // Taken inside the job, so that a worker waits for another change of the names and the
          // loop does not.
          std::lock_guard lock(names);
          return namesChange(parameters, today);
        });
      }
    } catch (const RequestError& e) {
      return refuse(static_cast<http::status>(e.status), e.what());
    }
    struct Route {
      const char* path;
      ApiCommand command;
    };
    static constexpr Route kRoutes[] = {{"/api/v1/chart", ApiCommand::Chart},
                                        {"/api/v1/chart.ics", ApiCommand::ChartCalendar},
                                        {"/api/v1/forecast", ApiCommand::Forecast},
                                        {"/api/v1/compat", ApiCommand::Compat}};
    try {
      for (const Route& route : kRoutes) {
        if (path != route.path) continue;
        if (method != http::verb::get) return notAllowed("GET");
        const std::vector<std::string> arguments =
            commandArguments(route.command, parseQuery(target_.query));
        return command(arguments, route.command, http::status::ok, false);
      }
      if (path == "/api/v1/names") {
        if (method == http::verb::get) {
          const std::vector<std::string> arguments =
              commandArguments(ApiCommand::Names, parseQuery(target_.query));
          return command(arguments, ApiCommand::Names, http::status::ok, false);
        }
        if (method == http::verb::post) {
          const std::vector<std::string> arguments =
              namesAddArguments(request_[http::field::content_type], request_.body());
          // The true makes the run hold the names mutex; a success is answered with 201.
          return command(arguments, ApiCommand::Names, http::status::created, true);
        }
        return notAllowed("GET, POST");
      }
      constexpr std::string_view kNamePath = "/api/v1/names/";
      if (startsWith(path, kNamePath)) {
        if (method != http::verb::delete_) return notAllowed("DELETE");
        // The rest of the path is the entry as it was written: DELETE /api/v1/names/3 removes
        // entry 3. The 204 makes whole() leave out the command's output.
        return command(namesRemoveArguments(std::string_view(path).substr(kNamePath.size())),
                       ApiCommand::Names, http::status::no_content, true);
      }
    } catch (const RequestError& e) {
      return refuse(static_cast<http::status>(e.status), e.what());
    }
    refuse(http::status::not_found, named(texts::kPath, path) + texts::kNotFound);
  }

  void asset(std::string_view name, const char* policy) {
    const WebAsset* found = webAsset(name);
    // The start page is given only at "/", with its own policy and after the look for a free
    // session; "/assets/index.html" answers 404.
    if (found == nullptr || (name == "index.html" && policy != kScreenPolicy)) {
      return refuse(http::status::not_found, named(texts::kPath, target_.path) + texts::kNotFound);
    }
    Response response{http::status::ok, request_.version()};
    guard(response, policy);
    response.set(http::field::content_type, found->contentType);
    response.body() = found->bytes;
    write(std::move(response));
  }

  void sessionsFull() {
    Response response{http::status::service_unavailable, request_.version()};
    guard(response);
    response.set(http::field::content_type, "text/html; charset=utf-8");
    response.set(http::field::retry_after, "10");
    response.body() = std::string(
                          "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                          "<title>") +
                      texts::kSessionsFullTitle + "</title></head><body><h1>" +
                      texts::kSessionsFullTitle + "</h1><p>" + texts::kSessionsFull +
                      "</p></body></html>\n";
    write(std::move(response));
  }

  // A WebSocket from the page, made a terminal session.
  void session() {
    if (!websocket::is_upgrade(request_)) return notAllowed("GET");
    const std::string origin(request_[http::field::origin]);
    // Browsers do not hold WebSockets to the same-origin rule, but they do send the page's origin,
    // so the server has to compare it itself.
    if (origin != ownOrigin(request_[http::field::host], server_.tls())) {
      return refuse(http::status::forbidden,
                    named(texts::kOriginHeader, origin) + texts::kForeignOrigin);
    }
    // From here on the place must be given back. The duty passes to the TerminalSession, which
    // does it after a failed handshake, a failed start or the program's end.
    if (!server_.takeSession()) {
      return refuse(http::status::service_unavailable, texts::kSessionsFull);
    }
    // The WebSocket has timeouts of its own. The 30 seconds set for reading this request would
    // otherwise cut the session off.
    beast::get_lowest_layer(stream_).expires_never();
    // The stream is moved away, so this connection must not read or write again; it ends when the
    // handler that called it returns.
    auto session = std::make_shared<TerminalSession<Stream>>(server_, std::move(stream_));
    session->start(std::move(request_));
  }

  void notAllowed(const char* allowed) {
    refuse(http::status::method_not_allowed,
           named(texts::kMethod, std::string(request_.method_string())) + texts::kMethodNotAllowed +
               target_.path,
           true, allowed);
  }

  // A refusal: JSON for the API, plain text for the rest.
  void refuse(http::status status, const std::string& message, bool keepAlive = true,
              const char* allowed = nullptr) {
    // The version is fixed at HTTP/1.1, because a refusal may come before a request was parsed,
    // when request_ is empty or still the last one.
    Response response{status, 11};
    guard(response);
    if (isApi()) {
      response.set(http::field::content_type, "application/json");
      response.body() = errorJson(message);
    } else {
      response.set(http::field::content_type, "text/plain; charset=utf-8");
      response.body() = message + "\n";
    }
    if (allowed != nullptr) response.set(http::field::allow, allowed);
    // Can only switch keep-alive off: the default of true does not override a client that asked to
    // close.
    if (!keepAlive) keepAlive_ = false;
    write(std::move(response));
  }

  void write(Response&& response) {
    response.keep_alive(keepAlive_);
    // Sets Content-Length from the body, so it must come after the body is complete.
    response.prepare_payload();
    // The write refers to the response until it ends, long after this function has returned; the
    // handler's copy of the pointer keeps it alive.
    auto held = std::make_shared<Response>(std::move(response));
    beast::get_lowest_layer(stream_).expires_after(kIdleTimeout);
    http::async_write(stream_, *held,
                      [self = this->shared_from_this(), held](beast::error_code ec, size_t) {
                        if (ec) return;
                        if (held->keep_alive()) return self->read();
                        self->shutdown();
                      });
  }

  void shutdown() {
    // TLS says goodbye with a message of its own, which gets 10 seconds. On a plain connection
    // only the sending half is closed, so the client can still read the response to its end.
    if constexpr (std::is_same_v<Stream, beast::ssl_stream<beast::tcp_stream>>) {
      beast::get_lowest_layer(stream_).expires_after(kHandshakeTimeout);
      stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
    } else {
      beast::error_code ignored;
      stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }
  }

  // A command run on a worker, its output streamed back.
  void command(const std::vector<std::string>& arguments, ApiCommand kind, http::status success,
               bool changesNames) {
    kind_ = outputKind(kind, formatOf(arguments));
    success_ = success;
    headerSent_ = false;
    // The output holds the connection until the connection lets it go.
    net::io_context& loop = server_.loop();
    // The notice may come from a worker's thread. It is posted to the loop, so that pump and the
    // connection's fields are used by one thread only.
    output_ = std::make_shared<CommandOutput>(
        [self = this->shared_from_this(), &loop] { net::post(loop, [self] { self->pump(); }); });
    // The day is fixed when the request comes, not when a worker is free, which could be past
    // midnight.
    const LocalDateTime now = localClock();
    const Date today{now.month, now.day, now.year};
    std::mutex& names = server_.namesMutex();
    const bool queued =
        server_.runOnWorker([output = output_, arguments, today, changesNames, &names] {
          if (changesNames) {
            // Held for the whole run, so that changes of the names follow one another. Commands
            // that only read run without it.
            std::lock_guard lock(names);
            runCommand(arguments, today, *output);
          } else {
            runCommand(arguments, today, *output);
          }
        });
    if (!queued) {
      // The job was not taken, so nothing would ever end this output; left in place, its callback
      // would keep the connection alive.
      output_.reset();
      refuse(http::status::service_unavailable, texts::kBusy);
    }
  }

  // A page of forms made on a worker, then sent.
  void page(std::function<Page(const Date&)> make) {
    const LocalDateTime now = localClock();
    const Date today{now.month, now.day, now.year};
    net::io_context& loop = server_.loop();
    // The job holds the connection so that it outlives the work, but leaves its fields alone until
    // the posted handler is back on the loop.
    const bool queued = server_.runOnWorker([self = this->shared_from_this(), make, today, &loop] {
      Page made = make(today);
      net::post(loop,
                [self, made = std::move(made)]() mutable { self->sendPage(std::move(made)); });
    });
    if (!queued) refuse(http::status::service_unavailable, texts::kBusy);
  }

  void sendPage(Page page) {
    Response response{static_cast<http::status>(page.status), request_.version()};
    guard(response);
    if (!page.location.empty()) {
      // A 303 makes the browser fetch the new address with GET, so reloading the page does not
      // send the form again. It replaces the page's own status.
      response.result(http::status::see_other);
      response.set(http::field::location, page.location);
    } else {
      response.set(http::field::content_type, "text/html; charset=utf-8");
      response.body() = std::move(page.html);
    }
    write(std::move(response));
  }

  // Hands on what the command has written: the whole response once it has
  // ended (with its status), or the header and then piece after piece of a
  // long one.
  void pump() {
    // Called by the output's notices and after each finished write. Only one write may be under
    // way; a notice turned away here is not lost, as the end of that write calls this again.
    if (writing_ || !output_) return;
    if (!headerSent_) {
      if (!output_->started()) return;
      // As long as no header is out, the exit status can still choose the HTTP status. Once
      // streaming has begun, it is too late for that.
      if (output_->finished()) return whole();
      return streamHeader();
    }
    if (std::vector<std::string> pieces = output_->take(); !pieces.empty()) {
      writing_ = true;
      // The pieces move into the member first and the buffers are built from it afterwards, since
      // they point into these strings until the write ends. All the pieces taken go out as one
      // chunk.
      pieces_ = std::move(pieces);
      buffers_.clear();
      for (const std::string& piece : pieces_) buffers_.push_back(net::buffer(piece));
      beast::get_lowest_layer(stream_).expires_after(kIdleTimeout);
      net::async_write(stream_, http::make_chunk(buffers_),
                       [self = this->shared_from_this()](beast::error_code ec, size_t) {
                         self->writing_ = false;
                         if (ec) return self->close();
                         self->pump();
                       });
      return;
    }
    // Nothing to send, but the command may still be running; its next notice comes back here.
    if (!output_->drained()) return;
    if (output_->status() != 0) {
      // A failure after the response began: the response ends unfinished.
      output_.reset();
      // Without the closing chunk, an HTTP client can tell that the body is incomplete.
      return close();
    }
    // The command is done, so the ring of connection and output is broken before the last write.
    output_.reset();
    writing_ = true;
    // The empty chunk marks the end of the body; only after it may the next request be answered on
    // this connection.
    net::async_write(stream_, http::make_chunk_last(),
                     [self = this->shared_from_this()](beast::error_code ec, size_t) {
                       self->writing_ = false;
                       if (ec) return;
                       if (self->keepAlive_) return self->read();
                       self->shutdown();
                     });
  }

  void whole() {
    const int status = output_->status();
    if (status != 0) {
      // Copied, since the reset may free the output that holds it.
      const std::string error = output_->error();
      output_.reset();
      return refuse(statusOfFailure(status, error), error.empty() ? texts::kFailed : error);
    }
    Response response{success_, request_.version()};
    guard(response);
    std::string body;
    for (const std::string& piece : output_->take()) body += piece;
    output_.reset();
    // A 204 must have neither a body nor a type for one, so what the command wrote is dropped.
    if (success_ != http::status::no_content) {
      response.set(http::field::content_type, kind_.contentType);
      response.set(http::field::content_disposition, "inline; filename=\"" + kind_.fileName + "\"");
      response.body() = std::move(body);
    }
    write(std::move(response));
  }

  void streamHeader() {
    // The header and the serializer that refers to it are both shared with the handler, because
    // the write uses them until it ends.
    auto header = std::make_shared<http::response<http::empty_body>>(success_, request_.version());
    guard(*header);
    header->set(http::field::content_type, kind_.contentType);
    header->set(http::field::content_disposition, "inline; filename=\"" + kind_.fileName + "\"");
    header->keep_alive(keepAlive_);
    // The length is not known while the command still runs, so the body goes in chunks.
    header->chunked(true);
    auto serializer = std::make_shared<http::response_serializer<http::empty_body>>(*header);
    writing_ = true;
    headerSent_ = true;
    beast::get_lowest_layer(stream_).expires_after(kIdleTimeout);
    http::async_write_header(
        stream_, *serializer,
        [self = this->shared_from_this(), header, serializer](beast::error_code ec, size_t) {
          self->writing_ = false;
          if (ec) return self->close();
          self->pump();
        });
  }

  Server& server_;
  Stream stream_;
  std::string client_;
  std::string local_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  Request request_;
  Target target_;
  bool keepAlive_ = true;
  std::shared_ptr<CommandOutput> output_;
  OutputKind kind_;
  http::status success_ = http::status::ok;
  bool headerSent_ = false;
  bool writing_ = false;
  // What is being written: the pieces taken, and their buffers.
  std::vector<std::string> pieces_;
  std::vector<net::const_buffer> buffers_;
};

// ---------------------------------------------------------------------------
// The listener, the signals and the stop.

bool Server::open() {
  program_ = findSystemFile(cli_texts::kProgram, X_OK);
  if (program_.empty()) {
    err_.write(texts::kNoTrvl + std::string(std::strerror(errno)) + "\n");
    return false;
  }
  if (!settings_.certFile.empty()) {
    tls_.emplace(ssl::context::tls_server);
    // Leaves TLS 1.2 and later.
    tls_->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                      ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    // The certificate comes before its key: OpenSSL then compares the two while loading the key,
    // and a key that does not fit fails here and not at the first handshake.
    for (const auto& [file, key] :
         {std::pair{settings_.certFile, false}, {settings_.keyFile, true}}) {
      try {
        if (key) {
          tls_->use_private_key_file(file, ssl::context::pem);
        } else {
          tls_->use_certificate_chain_file(file);
        }
      } catch (const boost::system::system_error& e) {
        err_.write(texts::kMessageStart + printable(file) + texts::kCannotUseCertificate +
                   e.code().message() + "\n");
        return false;
      }
    }
  }
  try {
    const tcp::endpoint endpoint(net::ip::make_address(settings_.address),
                                 static_cast<unsigned short>(settings_.port));
    acceptor_.open(endpoint.protocol());
    // Lets the server start again on the same port while connections of its last run are still in
    // TIME_WAIT.
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
    // With port 0 in the settings the system picks one. The printed address, the cookie's name and
    // the Host check need the real number.
    port_ = acceptor_.local_endpoint().port();
  } catch (const boost::system::system_error& e) {
    err_.write(texts::kMessageStart + settings_.address + ":" + std::to_string(settings_.port) +
               texts::kCannotListen + e.code().message() + "\n");
    return false;
  }
  // New at each start, so cookies and addresses from an earlier run no longer open anything.
  token_ = newToken();
  return true;
}

std::string Server::address() const {
  std::string host = settings_.address;
  // A wildcard is no address to open, so the printed one is loopback. An IPv6 address needs
  // brackets before its port: "::" becomes "[::1]".
  if (host == "0.0.0.0") host = "127.0.0.1";
  if (host == "::") host = "::1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return std::string(tls() ? "https://" : "http://") + host + ":" + std::to_string(port_) +
         "/?token=" + token_;
}

void Server::start() {
  // The first signal begins the stop. Later ones are still caught by the set but change nothing,
  // so a second Ctrl-C does not cut the stop short.
  signals_.async_wait([this](beast::error_code ec, int) {
    if (!ec) stop();
  });
  // Begun before the first connection is accepted, so that the end of no session's program is
  // missed.
  waitForChildren();
  accept();
}

template <class Stream>
void Server::accepted(Stream stream) {
  beast::error_code ec;
  const tcp::endpoint remote = beast::get_lowest_layer(stream).socket().remote_endpoint(ec);
  const tcp::endpoint local = beast::get_lowest_layer(stream).socket().local_endpoint(ec);
  if (ec) return;
  // Nobody stores the connection: the handlers of its pending operations hold it, and it goes when
  // none is left.
  std::make_shared<HttpConnection<Stream>>(*this, std::move(stream), remote.address().to_string(),
                                           local.address().to_string())
      ->run();
}

void Server::accept() {
  acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
    // Closing the acceptor in stop ends this wait too; not accepting again lets the chain end.
    if (stopping_) return;
    if (ec) {
      // Out of descriptors, say: a moment's rest, then on.
      stopTimer_.expires_after(100ms);
      // The stop's timer is borrowed for the pause. stop() sets it anew, which calls this handler
      // early with an error, so stopping_ is asked and not the error.
      stopTimer_.async_wait([this](beast::error_code) {
        if (!stopping_) accept();
      });
      return;
    }
    // Terminal sessions count too, since both kinds register as Closable. Beyond the limit the
    // socket is closed without an answer when it goes out of scope.
    if (open_->open.size() < kMostConnections) {
      if (tls_) {
        accepted(beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls_));
      } else {
        accepted(beast::tcp_stream(std::move(socket)));
      }
    }
    accept();
  });
}

// Only the programs of the sessions are reaped here: the workers wait for
// the processes they start themselves.
void Server::waitForChildren() {
  children_.async_wait([this](beast::error_code ec, int) {
    if (ec) return;
    // Collected first, because erasing from the map would upset the loop over it.
    std::vector<pid_t> ended;
    for (const auto& program : programs_) {
      int status = 0;
      // Each program is asked in turn, since several ends may arrive as a single SIGCHLD.
      if (::waitpid(program.first, &status, WNOHANG) == program.first)
        ended.push_back(program.first);
    }
    for (pid_t pid : ended) {
      const auto found = programs_.find(pid);
      std::shared_ptr<ProgramOwner> owner = found->second.lock();
      // Taken out before anyone is told: the pid is free again and must not be signalled by a
      // stop.
      programs_.erase(found);
      if (owner) {
        owner->programEnded();
      } else {
        giveBackSession();
      }
    }
    // A SIGCHLD that came in the meantime is queued by the signal set and completes this wait at
    // once.
    waitForChildren();
  });
}

void Server::stop() {
  // Set before anything is closed, so that handlers still to come read no new request, accept no
  // connection and take no session.
  stopping_ = true;
  beast::error_code ignored;
  acceptor_.close(ignored);
  // A copy, because closing may let objects go, and their destructors erase from the set.
  const std::vector<Closable*> open(open_->open.begin(), open_->open.end());
  for (Closable* c : open) c->close();
  stopTimer_.cancel();
  stopTimer_.expires_after(kStopGrace);
  stopTimer_.async_wait([this](beast::error_code ec) {
    if (ec) return;
    // The programs left at this point are killed with their process groups. Their reaping then
    // gives back the last places, which ends the loop.
    for (const auto& program : programs_) ::kill(-program.first, SIGKILL);
  });
  // Without sessions the loop stops at once; otherwise the last giveBackSession comes back here.
  finishStop();
}

void Server::finishStop() {
  if (sessions_ > 0) return;
  // Handlers still pending are not run; they are destroyed with the loop, and what they hold goes
  // with them.
  loop_.stop();
}

}  // namespace

int runServer(const ServeSettings& settings, ByteSink& out, ByteSink& err) {
  ::signal(SIGPIPE, SIG_IGN);
  // One descriptor for each connection and each session's terminal.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, kMostConnections + 1024);
    setrlimit(RLIMIT_NOFILE, &files);
  }
  // One thread runs the loop, which is what lets the handlers share state without locks. It is
  // declared before the server and so outlives it, as the server's acceptor and timers need.
  net::io_context loop(1);
  Server server(loop, settings, err);
  if (!server.open()) return kExitFailure;
  // The listener is open already, so a client that reads this line can connect at once and waits
  // in the backlog until the loop runs.
  out.write(server.address() + "\n");
  if (!isLoopback(settings.address)) {
    err.write(std::string(server.tls() ? texts::kOpenWarningTls : texts::kOpenWarning) + "\n");
  }
  server.start();
  loop.run();
  // The jobs still running post to the loop and use the server's mutex, so they are waited for
  // while both still exist.
  server.finish();
  return 0;
}

}  // namespace trv::serve
