// mngtool check: the disc check on the command line.
#include <cstdio>

#include "AnsiText.h"
#include "DiscCheck.h"
#include "DiscCommands.h"

// Exactly one folder and no value after --all; the syntax is built once, on the first call.
const CommandSyntax& CheckSyntax() {
    static const CommandSyntax syntax{
        "  mngtool check [--all] DISCFOLDER\n"
        "                                  check a disc folder as another machine would\n"
        "                                  play it: one line per problem, then the disc's\n"
        "                                  size; --all also tells what each button does;\n"
        "                                  exit status 1 when there are problems\n",
        {{"--all", false}},
        1,
        1};
    return syntax;
}

int CheckCommand(int argc, char** argv) {
    CommandArgs a;
    // Any other result is an exit status already printed (0 for help, 2 for a wrong line), so past
    // this point a.files[0] is the one folder.
    if (int rc = ReadCommandArgs(argc, argv, CheckSyntax(), a); rc != kRunCommand) return rc;
    const DiscCheckResult r = CheckDisc(a.files[0]);
    // With --all, every button's action is listed before any finding.
    if (a.Has("--all"))
        for (const DiscButton& b : r.Buttons)
            std::printf("%s, button %d \"%s\": %s\n", ConsoleText(b.Menu).c_str(), b.Button,
                        ConsoleText(b.Caption).c_str(), ConsoleText(b.Action).c_str());
    // Only findings marked Problem are counted and printed first; the rest follow as notes and
    // never change the exit status.
    int problems = 0;
    for (const DiscFinding& f : r.Findings) {
        if (!f.Problem) continue;
        ++problems;
        std::printf("%s\n", ConsoleText(DiscFindingLine(f)).c_str());
    }
    for (const DiscFinding& f : r.Findings)
        if (!f.Problem) std::printf("note: %s\n", ConsoleText(DiscFindingLine(f)).c_str());
    // The count picks the word: 1 gives "1 problem", 3 gives "3 problems", 0 gives "no problems".
    std::printf("%d menus, %zu buttons: %s\n", r.Menus, r.Buttons.size(),
                problems ? (std::to_string(problems) + (problems == 1 ? " problem" : " problems")).c_str()
                         : "no problems");
    return problems ? kExitFailed : kExitDone;
}
