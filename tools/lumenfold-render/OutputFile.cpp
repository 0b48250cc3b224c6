/*
 * Writes output files under a temporary name in the target's own folder and renames them over the
 * target only on commit. check tests a path before any work is done. The constructor resolves a
 * symbolic link to its final target, names the temporary from the process id and a per-process
 * serial, and registers it with TemporaryFiles. The destructor deletes the temporary unless commit
 * succeeded, then unregisters it. Callers write to temporaryPath() and then call commit;
 * writeBytesAtomically is that sequence for a byte buffer.
 */
#include "OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TemporaryFiles.h"

namespace {

// Where writing `path` lands: the final target of a symbolic link, else the path.
bool resolveTarget(const std::string& path, std::string& target, std::string& error)
{
    struct stat st
    {
    };
    // If lstat fails (nothing exists there yet) or the path is no link, the path itself is the
    // target; only existing links are resolved.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        target = path;
        return true;
    }
    char resolved[PATH_MAX];
    // realpath follows the whole chain of links, so it fails on a link that points nowhere.
    if (!realpath(path.c_str(), resolved)) {
        error = path + ": a link to nothing (" + std::strerror(errno) + ")";
        return false;
    }
    target = resolved;
    return true;
}

// Combined with the process id, this counter keeps the temporary names of several OutputFile
// objects in one process apart.
int serial = 0;

} // namespace

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // For example, "out/a.wav" gives "out", "/a.wav" gives "/" (slash at 0 keeps one character),
    // and "a.wav" gives ".".
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

bool OutputFile::check(const std::string& path, std::string& error)
{
    std::string target;
    if (!resolveTarget(path, target, error)) {
        return false;
    }
    struct stat st
    {
    };
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = path + ": is a folder";
            return false;
        }
        // The finished file is renamed over the target: over a device or a
        // pipe (as root, /dev/null itself) that would replace the node.
        if (!S_ISREG(st.st_mode)) {
            error = path + ": is not a regular file (a device, pipe or socket); it is not replaced";
            return false;
        }
        // The mode says read-only even to root, who may write anyway.
        if ((st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
            error = path + ": is read-only; it is not replaced";
            return false;
        }
    }
    const std::string folder = folderOf(target);
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = path + ": the folder " + folder + " does not exist";
        return false;
    }
    // Creating and renaming an entry needs both write and search permission on the folder.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        error = path + ": cannot write in " + folder + " (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

OutputFile::OutputFile(const std::string& path) : path(path)
{
    std::string ignored;
    // A dangling link is reported by check; here it falls back to the path as given.
    if (!resolveTarget(path, target, ignored)) {
        target = path;
    }
    temporary = folderOf(target) + "/.lumenfold-render-" + std::to_string(getpid()) + "-" +
                std::to_string(++serial) + ".tmp";
    slot = TemporaryFiles::add(temporary);
}

OutputFile::~OutputFile()
{
    if (!committed) {
        std::remove(temporary.c_str());
    }
    TemporaryFiles::remove(slot);
}

std::string OutputFile::asFinal(std::string message) const
{
    // Every occurrence is replaced, and the search resumes after the inserted path so that the
    // replacement text is never scanned again.
    for (std::size_t at = message.find(temporary); at != std::string::npos;
         at = message.find(temporary, at)) {
        message.replace(at, temporary.size(), path);
        at += path.size();
    }
    return message;
}

bool OutputFile::commit(std::string& error)
{
    // A replaced file keeps its permissions.
    struct stat st
    {
    };
    if (stat(target.c_str(), &st) == 0) {
        // The mask keeps the permission, setuid, setgid and sticky bits. A failing chmod is
        // ignored.
        chmod(temporary.c_str(), st.st_mode & 07777);
    }
    // Because the temporary file is in the same folder, rename replaces the target in one step,
    // and readers see either the old file or the new one.
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = path + ": cannot put the file in place (" + std::strerror(errno) + ")";
        return false;
    }
    committed = true;
    return true;
}

bool writeBytesAtomically(const std::string& path, const std::vector<char>& bytes, std::string& error)
{
    // On any early return, output's destructor deletes the temporary file.
    OutputFile output(path);
    FILE* out = std::fopen(output.temporaryPath().c_str(), "wb");
    if (!out) {
        error = path + ": cannot write (" + std::strerror(errno) + ")";
        return false;
    }
    // errno is cleared so that a value seen afterwards comes from fwrite. If fwrite set none, the
    // errno left by a failing fclose (a failed flush) is reported instead.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        error = path + ": cannot write (" + std::strerror(writeErrno != 0 ? writeErrno : errno) + ")";
        return false;
    }
    return output.commit(error);
}
