// The texts of the cover sheet: the product banner, the pieces of the birth
// facts and chart span, and the legend with its three paragraphs.
#include "compose/cover_texts.h"

namespace trv {

namespace {

// Holds the fixed wording of the cover sheet, with a column for each placed line, and hands it out
// as one constant object. Blocks of whole lines are arrays that kTexts refers to through spans;
// the other phrases are kept apart so that dates and numbers can go between them. The arrays and
// kTexts last as long as the program, so the spans and the reference from coverTexts stay valid.
constexpr CoverLine kBanner[] = {
    {25, "TRIVELO (R) SOFTWARE"},
    {25, "A PRODUCT OF TRIVELO SOFT WORKS"},
    {25, "ALL RIGHTS RESERVED, 2026."},
};

// The null pointer is the mark of an empty line, not an empty string; the column is then not read.
constexpr CoverLine kEmpty = {0, nullptr};

// Nothing wraps these lines when they are printed, so a change of wording has to be broken into
// lines by hand, each with its own column.
constexpr CoverLine kLegend[] = {
    {17, "THE MEDIAN LINE (0) IS YOUR CRITICAL POINT AND IS"},
    {14, "WHERE A CYCLE PASSES FROM ITS HIGH TO ITS LOW PERIOD"},
    {14, "OR BACK. ABOVE THE LINE (+) YOUR ENERGY IN THAT CYCLE"},
    {14, "IS HIGH; BELOW THE LINE (-) IT IS LOW AND RECHARGING."},
    kEmpty,
    kEmpty,
    {32, "GRAPHIC SYMBOLS:"},
    kEmpty,
    {22, "| = MEDIAN LINE             (0 LINE)"},
    {22, "P = PHYSICAL CYCLE          (23 DAY)"},
    {22, "E = EMOTIONAL CYCLE         (28 DAY)"},
    {22, "I = INTELLECTUAL CYCLE      (33 DAY)"},
    kEmpty,
    kEmpty,
    {17, "IN ADDITION TO THE ABOVE SYMBOLS, THE FOLLOWING"},
    {17, "ARE USED TO MARK THE CRITICAL DATES:"},
    kEmpty,
    {22, "E* ASCENDING or DESCENDING `E' CYCLE"},
    {22, "P+ ASCENDING               `P' CYCLE"},
    {22, "I+ ASCENDING               `I' CYCLE"},
    {22, "P- DESCENDING              `P' CYCLE"},
    {22, "I- DESCENDING              `I' CYCLE"},
    kEmpty,
    kEmpty,
    {15, "THE P- AND I- ARE USED TO DENOTE THAT THE MEDIAN POINT"},
    {12, "IS CROSSED TWELVE HOURS AFTER YOUR HOUR OF BIRTH ON THAT"},
    {12, "DAY: THE PHYSICAL AND INTELLECTUAL CYCLES HAVE AN ODD"},
    {12, "NUMBER OF DAYS. IF YOU WERE BORN LATE IN THE DAY, THE"},
    {12, "CROSSING FALLS IN THE EARLY HOURS OF THE NEXT DAY, SO"},
    {12, "TREAT BOTH DAYS AS CRITICAL. IF YOU WERE BORN EARLY IN"},
    {12, "THE DAY, IT FALLS IN THE EVENING OF THE MARKED DAY."},
    kEmpty,
    kEmpty,
    {15, "THE PREPARER OF THIS CHART IS NOT RESPONSIBLE FOR THE"},
    {12, "USE MADE OF IT. A BIORHYTHM CHART SHOWS TENDENCIES, NOT"},
    {12, "CERTAINTIES: ON A CRITICAL OR LOW DAY TAKE MORE CARE,"},
    {12, "BUT DO NOT LET THE CHART DECIDE FOR YOU. YOUR OWN"},
    {12, "JUDGEMENT, HEALTH AND CIRCUMSTANCES MATTER MORE THAN"},
    {12, "ANY CHART. USE IT WISELY, AS ONE GUIDE AMONG MANY."},
};

// Filled by position, so the order must follow the fields of CoverTexts: neighbours of one type,
// such as the two after the weekday piece, would compile if swapped. That piece starts with a
// blank because the weekday name is joined directly before it.
const CoverTexts kTexts = {
    {15, "THIS CHART HAS BEEN PREPARED ESPECIALLY FOR YOU BY:"},
    kBanner,
    {17, "YOUR BIRTHDATE WAS"},
    "AND IT WAS A",
    {14, " WHICH OCCURRED"},
    "DAYS, OR",
    "YEARS AGO.",
    {25, "YOUR CHART WILL BE FOR"},
    "DAYS.",
    {25, "IT STARTS AT"},
    {25, "AND WILL END AT"},
    kLegend,
};

}  // namespace

const CoverTexts& coverTexts() { return kTexts; }

}  // namespace trv
