// The data files of the current directory as the command line reads them:
// only where they exist, so that a command creates none of them (the
// interactive program creates a missing file when it opens it). A NAMES.DAT
// that cannot be read throws as its reader throws; a settings file or a
// DEALERID.DAT that cannot be read gives what a missing one gives.
#pragma once

#include <string>
#include <vector>

#include "records/names_file.h"
#include "records/printer_settings.h"

namespace trv {

// The entries of NAMES.DAT, none when it is missing.
std::vector<PersonEntry> namesEntries();
// NAMES.DAT is there (a link in its place counts), for a change that needs
// an entry it holds.
bool namesFilePresent();
// PRNTPORT.DAT and TYPESTYL.DAT; a blank code for a missing or unreadable
// file.
PrinterSettings printerSettings();
// DEALERID.DAT's message lines; none when the file is missing or holds no
// message.
std::vector<std::string> preparerMessage();

}  // namespace trv
