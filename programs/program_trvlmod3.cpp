// trvlmod3: the comparison program, started by trvl. A run that ends here
// lists the printouts it saved as PDF files on standard error.
#include "compat/trvlmod3.h"
#include "process/run_program.h"

int main() { return trv::runProgram("trvlmod3", trv::runTrvlmod3); }
