// The one place that states the version of every program we build. The resource
// scripts include it for their VERSIONINFO blocks, and portable builds, which carry
// no version resource, use the same numbers.
#pragma once

#define HALVANE_VER_MAJOR 8
#define HALVANE_VER_MINOR 0
#define HALVANE_VER_RELEASE 1
#define HALVANE_VER_BUILD 0
#define HALVANE_VER_TEXT "8.0.1.0"
#define HALVANE_COMPANY "Halvane Software"
#define HALVANE_COPYRIGHT "Copyright (C) 2026 Halvane Software"
