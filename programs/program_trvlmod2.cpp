// trvlmod2: the forecast text program, started by trvl. A run that ends
// here lists the printouts it saved as PDF files on standard error.
#include "forecast/trvlmod2.h"
#include "process/run_program.h"

int main() { return trv::runProgram("trvlmod2", trv::runTrvlmod2); }
