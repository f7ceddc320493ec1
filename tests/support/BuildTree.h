#pragma once

#include <QString>

namespace th::test {

// Where this build put the programs and files that tests start or read. They
// are compiled into one generated file only, so that no other test source
// carries a path of the build tree and a clone elsewhere compiles from the
// compiler cache.
QString thserviceProgram();
QString crashOperationProgram();
QString powerCutRecorderLibrary();
QString cpackProgram();
QString buildFolder();

} // namespace th::test
