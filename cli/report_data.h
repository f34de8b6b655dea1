// The forecast and the comparison as JSON.
#pragma once

#include <string>

#include "cli/person.h"
#include "compose/chart.h"
#include "core/calendar.h"

namespace trv {

// {"person", "date", "day_code", "physical", "emotional", "intellectual",
// "paragraphs": the advice, one text per paragraph}.
std::string forecastJson(const ChartRequest& request);

// {"persons": [{"name", "birthdate"}, ...], "date", "physical",
// "emotional", "intellectual" (percentages), "overall"}.
std::string compatJson(const Person& first, const Person& second, const Date& date);

}  // namespace trv
