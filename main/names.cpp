// Placeholder: every entry reads as empty until the names file is built.
#include "main/names.h"

namespace trv {

bool PersonEntry::isEmpty() const { return birthdate.substr(0, 2) == "  "; }

PersonEntry readPersonEntry(int) { return {std::string(23, ' '), std::string(10, ' ')}; }

}  // namespace trv
