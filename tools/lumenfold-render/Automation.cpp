/*
 * Reads an automation file into points sorted by time, stopping at the first bad line with a
 * message naming the file and line number. Each accepted line gives its first two
 * whitespace-separated fields. Points are appended to whatever the vector already held, and all of
 * them are sorted together.
 */
#include "Automation.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

bool readAutomationFile(const std::string& path, std::vector<AutomationPoint>& points, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the automation file";
        return false;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream fields(text);
        std::string time;
        // A line with no field, meaning blank or spaces only, is skipped, as is one whose first
        // field starts with '#'. Text after the second field is ignored.
        if (!(fields >> time) || time[0] == '#') {
            continue;
        }
        std::string value;
        fields >> value;
        char* end = nullptr;
        const double seconds = std::strtod(time.c_str(), &end);
        // The time must be wholly a finite, non-negative number, so "1.5s" stops at 's' and fails,
        // and so do "inf" and "-1". The value is kept as written and is not parsed here.
        if (*end != '\0' || !std::isfinite(seconds) || seconds < 0.0 || value.empty()) {
            error =
                path + ":" + std::to_string(line) + ": expected \"<seconds> <value>\", got \"" + text + "\"";
            return false;
        }
        points.push_back({seconds, value, line});
    }
    // The stable sort keeps points with equal times in file order, so of two lines at 2.0 the
    // later one stays after.
    std::stable_sort(points.begin(), points.end(), [](const AutomationPoint& a, const AutomationPoint& b) {
        return a.seconds < b.seconds;
    });
    return true;
}
