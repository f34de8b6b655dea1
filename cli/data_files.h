// The data files of the current directory as the command line reads them:
// only where they exist, so that a command creates none of them (the
// interactive program creates a missing file when it opens it). Errors of
// a file that exists are thrown as its reader throws them.
#pragma once

#include <string>
#include <vector>

#include "records/names_file.h"
#include "records/printer_settings.h"

namespace trv {

// The entries of NAMES.DAT, none when it is missing.
std::vector<PersonEntry> namesEntries();
// PRNTPORT.DAT and TYPESTYL.DAT; a blank code for a missing file.
PrinterSettings printerSettings();
// DEALERID.DAT's message lines; none when the file is missing or holds no
// message.
std::vector<std::string> preparerMessage();

}  // namespace trv
