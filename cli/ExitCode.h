#pragma once

// vandrel-cli's exit codes.
enum ExitCode : int {
    // Everything asked for was done.
    ExitOk = 0,
    // Something asked for was not done; standard error tells what.
    ExitFailed = 1,
    // The command line itself is wrong.
    ExitUsage = 2,
};
