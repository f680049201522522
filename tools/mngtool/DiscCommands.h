// mngtool's commands about a whole disc folder: check it as another machine would
// play it, and write it as a disc image or a zip archive.
#pragma once

#include "CommandLine.h"

const CommandSyntax& CheckSyntax();
int CheckCommand(int argc, char** argv);

const CommandSyntax& IsoSyntax();
int IsoCommand(int argc, char** argv);

const CommandSyntax& ZipSyntax();
int ZipCommand(int argc, char** argv);
