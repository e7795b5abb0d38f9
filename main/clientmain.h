#pragma once

// The whole client: start-up, event loop and what follows it. The value is the process exit code.
int clientMain(int argc, char **argv);

// Exit codes of start-up.
constexpr int kExitOk = 0;
constexpr int kExitFailure = -1;
