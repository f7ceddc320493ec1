/*
 * Declares one entry point per headless command. Each takes the shared CommandContext by
 * reference, reads its own arguments from it, writes to its streams and returns the process exit
 * code.
 */
#pragma once

// The headless commands; each returns its exit code.
namespace th {

// A forward declaration is enough because every function here takes the context only by reference.
struct CommandContext;

int runSimulateCommand(CommandContext &context);
int runPrepareCommand(CommandContext &context);
int runClearCommand(CommandContext &context);
int runListCommand(CommandContext &context);
int runTransferCommand(CommandContext &context);
int runDevicesCommand(CommandContext &context);
int runDetailsCommand(CommandContext &context);
int runTableCommand(CommandContext &context);
int runStructureCommand(CommandContext &context);
int runDrivesCommand(CommandContext &context);
int runCardInfoCommand(CommandContext &context);
int runMapCommand(CommandContext &context);
int runLogbookCommand(CommandContext &context);
int runGraphCommand(CommandContext &context);
int runStatsCommand(CommandContext &context);
int runExportCommand(CommandContext &context);

} // namespace th
