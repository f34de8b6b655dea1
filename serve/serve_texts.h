// The texts of trvl serve: what it says on standard output and standard
// error, the messages of its refusals (each in the command line's manner:
// the value that is wrong, and why), and the words of its pages.
#pragma once

namespace trv::serve::texts {

// Holds the wording the server composes its messages from. Texts that begin with a colon are
// tails: the caller puts the refused value, a file or an address before them, as in the method's
// name, then ": not a method of ", then the path. The others are whole messages, beginnings, or
// labels for the value that was wrong. One text may reach standard error, JSON, plain text or
// HTML, depending on who uses it.
inline constexpr const char* kMessageStart = "trvl serve: ";
// Printed for a listening address that is not loopback when no certificate is set; with one, the
// text after it takes its place.
inline constexpr const char* kOpenWarning =
    "trvl serve: listening on an address other machines can reach; the token in the address "
    "above is the only guard, and it travels unencrypted: give --cert and --key for HTTPS";
inline constexpr const char* kOpenWarningTls =
    "trvl serve: listening on an address other machines can reach; anyone with the token in "
    "the address above can use the program and the names";
inline constexpr const char* kCannotListen = ": cannot listen: ";
inline constexpr const char* kCannotUseCertificate = ": cannot be used for HTTPS: ";
// Carries its own "trvl: " start, so kMessageStart is not put before it; the system's error
// follows.
inline constexpr const char* kNoTrvl = "trvl: cannot find the program beside the server: ";

// Refusals of a request.
inline constexpr const char* kNoToken =
    "no access token: open the address trvl serve printed, with its token";
inline constexpr const char* kForeignHost = ": not the address trvl serve listens on";
inline constexpr const char* kHostHeader = "Host";
inline constexpr const char* kForeignOrigin = ": not the origin of trvl serve's own page";
inline constexpr const char* kOriginHeader = "Origin";
inline constexpr const char* kTooManyRequests =
    "too many requests from this address; wait a second";
// The sizes in this text and the next are written by hand and must follow the server's
// kHeaderLimit and kBodyLimit.
inline constexpr const char* kHeadersTooLarge = "the request's headers are larger than 8 kB";
inline constexpr const char* kBodyTooLarge = "the request's body is larger than 64 kB";
inline constexpr const char* kBadRequest = "not a well-formed HTTP request";
inline constexpr const char* kNotFound = ": no such page or API";
inline constexpr const char* kPath = "path";
inline constexpr const char* kMethodNotAllowed = ": not a method of ";
inline constexpr const char* kMethod = "method";
inline constexpr const char* kBusy = "the server is busy with other requests; try again shortly";
inline constexpr const char* kFailed = "the command failed";
// Goes into an HTML paragraph unescaped as well as into a plain refusal, so it must hold no markup
// characters.
inline constexpr const char* kSessionsFull =
    "All the terminal sessions this server allows are in use. Close another tab of TRIVELO, "
    "or wait for one of its runs to end, then reload this page.";

// Refusals of a query or a body.
inline constexpr const char* kParameter = "parameter";
inline constexpr const char* kQueryMalformed = "the query is not well-formed";
inline constexpr const char* kNotAParameter = ": not a parameter of ";
inline constexpr const char* kGivenTwice = ": given twice";
inline constexpr const char* kBirthWithoutName = ": give name with it";
inline constexpr const char* kNameWithoutBirth = ": give birth with it";
inline constexpr const char* kPersonTwice = ": give a name and birth, or an entry, not both";
// Also the refusal of a new name that comes without its name or its birth.
inline constexpr const char* kPersonMissing = ": give name and birth, or entry";
inline constexpr const char* kNameAtSign = ": a typed name cannot start with @; give entry=N";
inline constexpr const char* kCoverValue = ": give 1 or 0";
inline constexpr const char* kCalendarFormat = ": the calendar's format is ics";
inline constexpr const char* kBodyType = ": a new name comes as a form or a JSON object";
inline constexpr const char* kContentType = "Content-Type";
inline constexpr const char* kBodyNotJson = "the body is not a JSON object of strings";

// The terminal page, and the page of the refused session.
inline constexpr const char* kTitle = "TRIVELO";
inline constexpr const char* kSessionsFullTitle = "TRIVELO: no session free";

}  // namespace trv::serve::texts
