#pragma once

namespace th {

// Makes QLocale() the user's locale, or Russian when the environment names
// none (a bare "C"/"POSIX" locale): the program's texts and dates are Russian.
void applyProgramLocale();

} // namespace th
