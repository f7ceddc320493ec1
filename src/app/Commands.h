#pragma once

// The headless commands; each returns its exit code.
namespace th {

struct CommandContext;

int runSimulateCommand(CommandContext &context);
int runLogbookCommand(CommandContext &context);
int runGraphCommand(CommandContext &context);

} // namespace th
