// The texts of the chart's and the comparison's curves, the font they are
// written in, and its widths.
#pragma once

#include <array>

namespace trv::curves_text {

// Found by family name through fontconfig; the SVG names the generic
// family after it.
inline constexpr const char* kFontFamily = "DejaVu Sans";
inline constexpr const char* kSvgFontFamily = "DejaVu Sans, Verdana, sans-serif";

// The title is the chart's screen title ("BIORHYTHM FOR " and the names,
// joined by kNamesJoin); below it: "Born 01-01-1970  ·  06-09-1995 to
// 07-08-1995  ·  30 days" (several persons: without the birthdate).
inline constexpr const char* kNamesJoin = ", ";
inline constexpr const char* kBorn = "Born ";
inline constexpr const char* kSeparator = "  \u00b7  ";
inline constexpr const char* kTo = " to ";
inline constexpr const char* kOneDay = " day";
inline constexpr const char* kDays = " days";

// The legend: each cycle's letter and name (or each person's name), then
// today where it is marked, then the critical days.
inline constexpr const char* kCritical = "critical day";
inline constexpr const char* kToday = "today";

// The value axis, from the top.
inline constexpr std::array<const char*, 5> kPercentLabels = {"+100%", "+50%", "0", "-50%",
                                                              "-100%"};

// The comparison's curves: "COMPATIBILITY OF ANN LEE & BOB DAY", the span
// below it, the value axis from the top, and the overall figure's name in
// the legend after the cycles'.
inline constexpr const char* kComparisonTitle = "COMPATIBILITY OF ";
inline constexpr const char* kComparisonJoin = " & ";
inline constexpr std::array<const char*, 3> kComparisonLabels = {"100%", "50%", "0%"};
inline constexpr const char* kOverall = "overall";

// Failures; cairo's reason follows kCannotDraw.
inline constexpr const char* kNoDays = "a chart of no days has no curves";
inline constexpr const char* kCannotDraw = "cannot draw the curves: ";

// The advance widths of DejaVu Sans and DejaVu Sans Bold for the characters
// 32 to 126, in thousandths of the font size; any other character is taken
// as kOtherWidth wide.
inline constexpr std::array<short, 95> kRegularWidths = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};
inline constexpr std::array<short, 95> kBoldWidths = {
    348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,
    1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,
    733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,
    500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,
    716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838};
inline constexpr short kOtherWidth = 700;

}  // namespace trv::curves_text
