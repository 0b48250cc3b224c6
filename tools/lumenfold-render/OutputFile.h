#pragma once

#include <string>
#include <vector>

// One output file: written under a temporary name beside its final place
// (beside a symbolic link's target, so the link stays) and renamed into place
// only when complete. Until then a failure or an interruption removes it.
class OutputFile
{
public:
    // Whether `path` can be written, checked before any work: its folder
    // exists and takes files, it is no folder, an existing file is writable.
    static bool check(const std::string& path, std::string& error);

    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& temporaryPath() const { return temporary; }
    // A message about the temporary file, naming the file the user asked for.
    std::string asFinal(std::string message) const;
    // Renames the temporary file into place; false with the system's reason.
    bool commit(std::string& error);

private:
    std::string path;
    std::string target;
    std::string temporary;
    int slot = -1;
    bool committed = false;
};

// The folder a path is in ("." for a bare name).
std::string folderOf(const std::string& path);

// Writes bytes to `path` the same way: complete or not at all.
bool writeBytesAtomically(const std::string& path, const std::vector<char>& bytes, std::string& error);
