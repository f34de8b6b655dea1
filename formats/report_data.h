// The forecast and the comparison as JSON.
#pragma once

#include "formats/byte_output.h"
#include "formats/data_walk.h"

namespace trv {

// {"schema", "person", "date", "code" (the day code), "cycles",
// "paragraphs": the advice, one text per paragraph}; before the birthdate
// the code and the cycles are null and there is no advice.
void writeForecastJson(const DataPerson& person, const Date& date, ByteWriter& out);

// {"schema", "persons": [{"name", "birthdate"}, ...], "date", "physical",
// "emotional", "intellectual" (percentages), "overall"}; the figures are
// null on a date before either birthdate.
void writeCompatJson(const DataPerson& first, const DataPerson& second, const Date& date,
                     ByteWriter& out);

}  // namespace trv
