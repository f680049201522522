// The launcher's and the search's operating-system services on Windows: the
// shell's execute and find-executable calls and the file system.
#pragma once

#include "TargetSearch.h"

class Win32Shell : public ShellServices {
public:
    bool FileExists(const std::string& path) override;
    bool NormalFileExists(const std::string& path) override;
    bool ListFolder(const std::string& folder, const std::string& pattern, std::vector<DirEntry>& entries) override;
    std::string WindowsFolder() override;
    std::string TempFolder() override;
    bool CreateSmallFile(const std::string& path, const std::string& text) override;
    bool RemoveFile(const std::string& path) override;
    bool FindAssociatedProgram(const std::string& file, const std::string& folder, std::string& program) override;
    int Execute(void* owner, const std::string& verb, const std::string& file, const std::string& parameters,
                const std::string& folder, int showCommand) override;
};

// The launcher's error code for a failed execute: the system error (GetLastError)
// and the shell's own code (hInstApp) as the shell reported them.
int ExecuteErrorCode(unsigned long lastError, long long instApp);
