// Reading the command line of one mngtool command: its options, with or without a
// value ("--player P" or "--player=P"), and its files, in any order. -h and --help
// ask for the command's usage; "--" ends the options, so that a file name may
// begin with a dash. Every command answers a wrong command line the same way: a
// short reason and its usage on standard error, and exit status 2.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// Exit statuses of mngtool.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;      // the command could not be done; the reason is on standard error
constexpr int kExitUsageError = 2;  // the command line is wrong

struct CommandOption {
    const char* name;  // with its dashes: "--player"
    bool takesValue;
};

struct CommandSyntax {
    // The command's lines of the usage text, each beginning "  mngtool NAME".
    const char* usage;
    std::vector<CommandOption> options;
    size_t minFiles;
    size_t maxFiles;
};

struct CommandArgs {
    std::vector<std::pair<std::string, std::string>> options;  // as given, in order
    std::vector<std::string> files;

    bool Has(const std::string& name) const {
        for (const auto& o : options)
            if (o.first == name) return true;
        return false;
    }
    // The value given last for the option; empty when it was not given.
    std::string Value(const std::string& name) const {
        std::string value;
        for (const auto& o : options)
            if (o.first == name) value = o.second;
        return value;
    }
};

// Prints the usage text on standard output, for -h and --help.
inline int PrintUsage(const std::string& usageLines) {
    std::fputs(("usage:\n" + usageLines).c_str(), stdout);
    std::fflush(stdout);
    return kExitDone;
}

// Prints "mngtool: why" and the usage text on standard error.
inline int UsageError(const std::string& why, const std::string& usageLines) {
    std::fputs(("mngtool: " + why + "\nusage:\n" + usageLines).c_str(), stderr);
    return kExitUsageError;
}

// Returned by ReadCommandArgs when the command is to run.
constexpr int kRunCommand = -1;

// Reads argv[2..argc) of "mngtool NAME ...". Returns kRunCommand with args filled
// in, or else the exit status after printing the usage (-h, --help) or a usage
// error.
inline int ReadCommandArgs(int argc, char** argv, const CommandSyntax& syntax, CommandArgs& args) {
    args = CommandArgs{};
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            if (a.empty()) return UsageError("a file name is empty", syntax.usage);
            args.files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        if (a == "-h" || a == "--help") return PrintUsage(syntax.usage);
        const size_t eq = a.compare(0, 2, "--") == 0 ? a.find('=') : std::string::npos;
        const std::string name = a.substr(0, eq);
        const CommandOption* option = nullptr;
        for (const CommandOption& o : syntax.options)
            if (name == o.name) option = &o;
        if (!option) return UsageError("unknown option " + name, syntax.usage);
        if (!option->takesValue) {
            if (eq != std::string::npos) return UsageError(name + " takes no value", syntax.usage);
            args.options.emplace_back(name, std::string());
        } else if (eq != std::string::npos) {
            args.options.emplace_back(name, a.substr(eq + 1));
        } else if (i + 1 < argc) {
            args.options.emplace_back(name, argv[++i]);
        } else {
            return UsageError(name + " needs a value", syntax.usage);
        }
    }
    if (args.files.size() < syntax.minFiles) return UsageError("missing arguments", syntax.usage);
    if (args.files.size() > syntax.maxFiles)
        return UsageError("unexpected argument " + args.files[syntax.maxFiles], syntax.usage);
    return kRunCommand;
}
