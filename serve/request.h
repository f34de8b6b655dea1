// The requests of trvl serve read into what they ask for, by rules of our
// own: the query of an API or form request turned into the arguments of the
// command line's command (each option as --name=value, the persons after a
// "--", so that no value is ever read as an option), the body of a new
// name, and the access token of a request, from its query, its cookie or
// its Authorization header. Pure: nothing is run or read here.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trv::serve {

// A request that cannot be carried out, with the HTTP status that says why
// and a message in the command line's manner.
struct RequestError : std::runtime_error {
  RequestError(int status, const std::string& message)
      : std::runtime_error(message), status(status) {}
  int status;
};

using Parameters = std::vector<std::pair<std::string, std::string>>;

// The parameters of a query (name=value&..., percent-encoded, + a blank).
// Throws RequestError (400) for a query that is not well-formed or repeats
// a parameter.
Parameters parseQuery(std::string_view query);

enum class ApiCommand { Chart, ChartCalendar, Forecast, Compat, Names };

// The command line's arguments for the command with these parameters.
// Throws RequestError (400) for a parameter the command does not have, or a
// person given by halves.
std::vector<std::string> commandArguments(ApiCommand command, const Parameters& parameters);

// The arguments of `names add` for the body of a POST of a new name: a
// form (application/x-www-form-urlencoded) or a JSON object of strings,
// with name, birth and, optionally, entry. Throws RequestError (400, or
// 415 for another type of body).
std::vector<std::string> namesAddArguments(std::string_view contentType, std::string_view body);
// The arguments of `names remove` for the entry of /api/v1/names/N.
std::vector<std::string> namesRemoveArguments(std::string_view entry);

// The format the arguments ask for ("text" when none), for the response's
// type and file name.
std::string formatOf(const std::vector<std::string>& arguments);

// What a response of that command in that format is: its Content-Type and
// its file name.
struct OutputKind {
  std::string contentType;
  std::string fileName;
};
OutputKind outputKind(ApiCommand command, std::string_view format);

// The token of a request: the query's token parameter, the cookie of that
// name, or a Bearer token; nothing when none is there.
std::optional<std::string> queryToken(std::string_view query);
std::optional<std::string> cookieValue(std::string_view cookieHeader, std::string_view name);
std::optional<std::string> bearerToken(std::string_view authorization);
// The query without its token parameter, as it was written.
std::string queryWithoutToken(std::string_view query);

// The two tokens are the same, compared in a time that does not depend on
// where they differ.
bool sameToken(std::string_view given, std::string_view token);

}  // namespace trv::serve
