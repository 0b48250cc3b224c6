#pragma once

#include <string>
#include <vector>

// A hand-drawn parameter sweep: lines of "seconds value", where the value is
// written as the parameter shows it. Blank lines and lines starting with '#'
// are skipped.
struct AutomationPoint
{
    double seconds;
    std::string value;
    int line;
};

bool readAutomationFile(const std::string& path, std::vector<AutomationPoint>& points, std::string& error);
