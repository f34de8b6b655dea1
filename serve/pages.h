// The pages of forms of trvl serve, for those who never want the PC
// screen: /chart, /forecast, /compat and /names, plain HTML that works
// without JavaScript and with the keyboard. Each form is sent with GET (the
// names' changes with POST), and its result stands under it: the curves
// (the command line's SVG, inline), the table of days, the forecast or
// the comparison, and links to the API's PDF, CSV, JSON and ICS of the
// same request. A value the command line refuses is shown beside its
// field with the command line's message. The commands run in this process
// (call these on a worker, never on the event loop).
#pragma once

#include <string>

#include "core/calendar.h"
#include "serve/request.h"

namespace trv::serve {

enum class FormPage { Chart, Forecast, Compat, Names };

struct Page {
  int status = 200;
  std::string html;
  std::string location;  // a redirect (303) to it, when not empty
};

// The page for a GET with these parameters.
Page formPage(FormPage page, const Parameters& parameters, const Date& today);

// The names page after a POST of its form (action=add with name, birth and
// entry, or action=remove with entry): a redirect to /names when it was
// done, else the page with the refusal.
Page namesChange(const Parameters& form, const Date& today);

}  // namespace trv::serve
