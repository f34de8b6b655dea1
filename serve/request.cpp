// Reading the queries, the bodies and the tokens of trvl serve's requests.
#include "serve/request.h"

#include <algorithm>
#include <array>
#include <boost/url/params_view.hpp>
#include <nlohmann/json.hpp>

#include "cli/encoding.h"
#include "serve/serve_texts.h"

namespace trv::serve {

namespace {

// Turns a request's parameters into the argument list of one command, and finds the access token
// in a query, a cookie or an Authorization header. A query or form body goes through parseQuery
// into decoded pairs; commandArguments and namesAddArguments then refuse unknown names with
// checkKnown, write the options and put the persons last. formatOf reads the finished arguments
// back, and outputKind turns that format into a content type and a file name. Refusals are thrown
// as RequestError with their HTTP status. Nothing is kept between calls; the functions share only
// constant tables.
constexpr const char* kTokenParameter = "token";
// The blank belongs to the prefix, so what follows it is the token alone.
constexpr const char* kBearer = "Bearer ";

// A parameter of a command and the option it gives; an empty option: a
// person's part, read by personArguments.
struct ParameterOption {
  const char* parameter;
  const char* option;
};

// The option given for cover is not read from here: addOptions handles it apart, since --cover
// takes no value.
constexpr std::array<ParameterOption, 5> kChartOptions = {{{"from", "--from"},
                                                           {"days", "--days"},
                                                           {"spacing", "--spacing"},
                                                           {"cover", "--cover"},
                                                           {"format", "--format"}}};
constexpr std::array<ParameterOption, 2> kDayOptions = {
    {{"date", "--date"}, {"format", "--format"}}};
constexpr std::array<ParameterOption, 1> kNamesOptions = {{{"format", "--format"}}};

// Serves the wording of refusals and, through outputKind, the names of downloads, so a changed
// path can change both.
const char* pathOf(ApiCommand command) {
  switch (command) {
    case ApiCommand::Chart:
      return "/api/v1/chart";
    case ApiCommand::ChartCalendar:
      return "/api/v1/chart.ics";
    case ApiCommand::Forecast:
      return "/api/v1/forecast";
    case ApiCommand::Compat:
      return "/api/v1/compat";
    case ApiCommand::Names:
      break;
  }
  return "/api/v1/names";
}

// The pointer aims into the list and lasts only while the list is unchanged. Null means absent;
// "name=" gives a pointer to an empty string.
const std::string* valueOf(const Parameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters) {
    if (key == name) return &value;
  }
  return nullptr;
}

std::string namedParameter(std::string_view name, std::string_view value) {
  return named(std::string(texts::kParameter) + " " + std::string(name), value);
}

// The person of name+birth or entry (name2+birth2 or entry2 for the
// second), as the command line's PERSON arguments.
void addPerson(const Parameters& parameters, std::string_view suffix,
               std::vector<std::string>& persons) {
  const std::string nameKey = "name" + std::string(suffix);
  const std::string birthKey = "birth" + std::string(suffix);
  const std::string entryKey = "entry" + std::string(suffix);
  const std::string* name = valueOf(parameters, nameKey);
  const std::string* birth = valueOf(parameters, birthKey);
  const std::string* entry = valueOf(parameters, entryKey);
  // An entry stands alone: entry=3 becomes "@3". With a name or birth beside it, two persons could
  // be meant, so it is refused.
  if (entry != nullptr) {
    if (name != nullptr || birth != nullptr) {
      throw RequestError(400, namedParameter(entryKey, *entry) + texts::kPersonTwice);
    }
    persons.push_back("@" + *entry);
    return;
  }
  if (name == nullptr && birth == nullptr) {
    throw RequestError(400, std::string(texts::kParameter) + " " + nameKey + texts::kPersonMissing);
  }
  if (name == nullptr)
    throw RequestError(400, namedParameter(birthKey, *birth) + texts::kBirthWithoutName);
  if (birth == nullptr)
    throw RequestError(400, namedParameter(nameKey, *name) + texts::kNameWithoutBirth);
  // The @ marks an entry in a PERSON argument, so a typed name "@3" would pick entry 3 instead.
  if (!name->empty() && name->front() == '@') {
    throw RequestError(400, namedParameter(nameKey, *name) + texts::kNameAtSign);
  }
  persons.push_back(*name);
  persons.push_back(*birth);
}

template <size_t N>
void addOptions(const Parameters& parameters, const std::array<ParameterOption, N>& options,
                std::vector<std::string>& arguments) {
  // The options come out in the table's order, whatever the query's. An absent parameter adds
  // nothing, which leaves the command its own default.
  for (const ParameterOption& option : options) {
    const std::string* value = valueOf(parameters, option.parameter);
    if (value == nullptr) continue;
    // A switch: 1, on and true add it; 0, false and an empty value leave it out; another word,
    // such as "off", is refused.
    if (std::string_view(option.parameter) == "cover") {
      if (*value == "1" || *value == "on" || *value == "true") {
        arguments.emplace_back("--cover");
      } else if (*value != "0" && *value != "false" && !value->empty()) {
        throw RequestError(400, namedParameter(option.parameter, *value) + texts::kCoverValue);
      }
      continue;
    }
    // days=30 becomes "--days=30". An empty value still gives "--days=", for the command to judge.
    arguments.push_back(std::string(option.option) + "=" + *value);
  }
}

// A query as Boost.URL takes it. Its parser (1.81) looks for a NUL after
// the view it is given, reading past the end of a query that ends its
// buffer, so a query is handed to it as a string of its own.
boost::urls::string_view urlView(const std::string& query) {
  // The view borrows the string, so the caller must keep it alive while the parameters are read.
  return boost::urls::string_view(query.data(), query.size());
}

// Every parameter is one the command knows.
void checkKnown(const Parameters& parameters, ApiCommand command,
                std::initializer_list<std::string_view> known) {
  for (const auto& [key, value] : parameters) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      throw RequestError(400, namedParameter(key, value) + texts::kNotAParameter + pathOf(command));
    }
  }
}

}  // namespace

Parameters parseQuery(std::string_view query) {
  Parameters parameters;
  try {
    boost::urls::encoding_opts options;
    options.space_as_plus = true;
    const std::string own(query);
    for (const boost::urls::param& p : boost::urls::params_view(urlView(own), options)) {
      // An empty query must give an empty list, so nothing is taken from the view then.
      if (query.empty()) break;
      // Compares decoded keys, so "name=A&n%61me=B" counts as a repeat too.
      if (valueOf(parameters, p.key) != nullptr) {
        throw RequestError(
            400, std::string(texts::kParameter) + " " + printable(p.key) + texts::kGivenTwice);
      }
      parameters.emplace_back(p.key, p.value);
    }
  } catch (const boost::system::system_error&) {
    // Only the library's errors end here: RequestError is not a system_error, so the refusal of a
    // repeat passes through with its own message.
    throw RequestError(400, texts::kQueryMalformed);
  }
  return parameters;
}

std::vector<std::string> commandArguments(ApiCommand command, const Parameters& parameters) {
  std::vector<std::string> arguments;
  std::vector<std::string> persons;
  switch (command) {
    case ApiCommand::Chart:
    case ApiCommand::ChartCalendar:
      // The check is needed in each case because addOptions and addPerson look up only the names
      // they know: a misspelt "day=30" would otherwise be ignored without a word.
      checkKnown(parameters, command,
                 {"name", "birth", "entry", "from", "days", "spacing", "cover", "format"});
      arguments.emplace_back("chart");
      addOptions(parameters, kChartOptions, arguments);
      if (command == ApiCommand::ChartCalendar) {
        const std::string* format = valueOf(parameters, "format");
        if (format != nullptr && *format != "ics") {
          throw RequestError(400, namedParameter("format", *format) + texts::kCalendarFormat);
        }
        // A given format=ics has already been written by addOptions; adding it only when absent
        // keeps the option from standing twice.
        if (format == nullptr) arguments.emplace_back("--format=ics");
      }
      addPerson(parameters, "", persons);
      break;
    case ApiCommand::Forecast:
      checkKnown(parameters, command, {"name", "birth", "entry", "date", "format"});
      arguments.emplace_back("forecast");
      addOptions(parameters, kDayOptions, arguments);
      addPerson(parameters, "", persons);
      break;
    case ApiCommand::Compat:
      checkKnown(parameters, command,
                 {"name", "birth", "entry", "name2", "birth2", "entry2", "date", "format"});
      arguments.emplace_back("compat");
      addOptions(parameters, kDayOptions, arguments);
      addPerson(parameters, "", persons);
      addPerson(parameters, "2", persons);
      break;
    case ApiCommand::Names:
      checkKnown(parameters, command, {"format"});
      arguments.emplace_back("names");
      addOptions(parameters, kNamesOptions, arguments);
      break;
  }
  // A forecast with entry=3&format=pdf gives: forecast --format=pdf -- @3. The names command has
  // no persons and so gets no "--".
  if (!persons.empty()) {
    arguments.emplace_back("--");
    arguments.insert(arguments.end(), persons.begin(), persons.end());
  }
  return arguments;
}

std::vector<std::string> namesAddArguments(std::string_view contentType, std::string_view body) {
  // "application/json; charset=utf-8" is cut to "application/json"; without a semicolon the whole
  // text is taken.
  const std::string_view type = contentType.substr(0, contentType.find(';'));
  Parameters fields;
  if (type == "application/x-www-form-urlencoded") {
    fields = parseQuery(body);
  } else if (type == "application/json") {
    // The false turns exceptions off: malformed text yields a discarded value, which is no object
    // and gets the same refusal as an array.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) throw RequestError(400, texts::kBodyNotJson);
    for (const auto& [key, value] : json.items()) {
      if (!value.is_string()) throw RequestError(400, texts::kBodyNotJson);
      fields.emplace_back(key, value.get<std::string>());
    }
  } else {
    throw RequestError(415, named(texts::kContentType, contentType) + texts::kBodyType);
  }
  checkKnown(fields, ApiCommand::Names, {"name", "birth", "entry"});
  const std::string* name = valueOf(fields, "name");
  const std::string* birth = valueOf(fields, "birth");
  // An entry cannot stand in for either of them here; it only becomes the --entry option.
  if (name == nullptr || birth == nullptr) {
    throw RequestError(400, std::string(texts::kParameter) + " name" + texts::kPersonMissing);
  }
  std::vector<std::string> arguments = {"names", "add"};
  if (const std::string* entry = valueOf(fields, "entry")) {
    arguments.push_back("--entry=" + *entry);
  }
  arguments.insert(arguments.end(), {"--", *name, *birth});
  return arguments;
}

std::vector<std::string> namesRemoveArguments(std::string_view entry) {
  // After the "--", an entry such as "-1" is not read as an option.
  return {"names", "remove", "--", std::string(entry)};
}

std::string formatOf(const std::vector<std::string>& arguments) {
  constexpr std::string_view kFormat = "--format=";
  std::string format = "text";
  for (const std::string& argument : arguments) {
    // What follows is a person's text: a name "--format=pdf" must not set the response's type.
    if (argument == "--") break;
    if (argument.rfind(kFormat, 0) == 0) format = argument.substr(kFormat.size());
  }
  return format;
}

OutputKind outputKind(ApiCommand command, std::string_view format) {
  struct Kind {
    std::string_view format;
    const char* contentType;
    const char* extension;
  };
  static constexpr Kind kKinds[] = {{"text", "text/plain; charset=utf-8", "txt"},
                                    {"pdf", "application/pdf", "pdf"},
                                    {"csv", "text/csv; charset=utf-8", "csv"},
                                    {"json", "application/json", "json"},
                                    {"ics", "text/calendar; charset=utf-8", "ics"},
                                    {"svg", "image/svg+xml", "svg"},
                                    {"png", "image/png", "png"}};
  // "/api/v1/chart.ics" is cut to "chart.ics" and then to "chart", so the calendar's file is
  // trvl-chart.ics and not trvl-chart.ics.ics.
  std::string_view base = pathOf(command);
  base = base.substr(base.rfind('/') + 1);
  base = base.substr(0, base.find('.'));
  for (const Kind& kind : kKinds) {
    if (kind.format == format) {
      return {kind.contentType, "trvl-" + std::string(base) + "." + kind.extension};
    }
  }
  // A format outside the table is described as plain text.
  return {"text/plain; charset=utf-8", "trvl-" + std::string(base) + ".txt"};
}

std::optional<std::string> queryToken(std::string_view query) {
  try {
    const std::string own(query);
    // Runs before the request is known to be well-formed, so a malformed query must not throw from
    // here: it counts as one without a token.
    for (const boost::urls::param& p : boost::urls::params_view(urlView(own))) {
      if (p.key == kTokenParameter) return p.value;
    }
  } catch (const boost::system::system_error&) {
  }
  return std::nullopt;
}

std::string queryWithoutToken(std::string_view query) {
  std::string rest;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    // Cuts the raw text, so the other parameters keep their encoding: "a=1&token=x&b=2" becomes
    // "a=1&b=2". Empty parts, as in "a=1&&b=2", go too.
    const std::string_view part = query.substr(0, amp);
    const std::string_view key = part.substr(0, part.find('='));
    if (key != kTokenParameter && !part.empty()) {
      if (!rest.empty()) rest += '&';
      rest += part;
    }
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
  }
  return rest;
}

std::optional<std::string> cookieValue(std::string_view cookieHeader, std::string_view name) {
  while (!cookieHeader.empty()) {
    const size_t semicolon = cookieHeader.find(';');
    std::string_view pair = cookieHeader.substr(0, semicolon);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    const size_t equals = pair.find('=');
    // The first pair of that name wins. Only the first "=" divides it, so a value may contain more
    // of them.
    if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
      return std::string(pair.substr(equals + 1));
    }
    cookieHeader = semicolon == std::string_view::npos ? std::string_view()
                                                       : cookieHeader.substr(semicolon + 1);
  }
  return std::nullopt;
}

std::optional<std::string> bearerToken(std::string_view authorization) {
  const std::string_view bearer = kBearer;
  // The "<=" also turns away the prefix with nothing after it.
  if (authorization.size() <= bearer.size() || authorization.substr(0, bearer.size()) != bearer) {
    return std::nullopt;
  }
  return std::string(authorization.substr(bearer.size()));
}

bool sameToken(std::string_view given, std::string_view token) {
  // A wrong length is noted as a difference instead of returning at once. The loop then runs over
  // the whole token, with NULs standing in for the characters a shorter one lacks.
  unsigned char difference = given.size() == token.size() ? 0 : 1;
  for (size_t k = 0; k < token.size(); ++k) {
    const char g = k < given.size() ? given[k] : '\0';
    difference |= static_cast<unsigned char>(g ^ token[k]);
  }
  return difference == 0;
}

}  // namespace trv::serve
