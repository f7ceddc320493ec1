#pragma once

// The headless commands; each returns its exit code.
namespace th {

struct CommandContext;

int runSimulateCommand(CommandContext &context);

} // namespace th
