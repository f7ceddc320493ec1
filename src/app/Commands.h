#pragma once

// The headless commands; each returns its exit code.
namespace th {

struct CommandContext;

int runSimulateCommand(CommandContext &context);
int runDrivesCommand(CommandContext &context);
int runCardInfoCommand(CommandContext &context);
int runMapCommand(CommandContext &context);

} // namespace th
