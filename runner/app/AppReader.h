// Reads an application file and checks all of it before anything is created: syntax, the objects
// and their setup, the events against what each kind of object offers, parameter kinds, and that
// every library, media file and picture it names is there. Free of Windows headers: what it needs of
// the file system comes through FileProbe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "AppModel.h"

namespace mfx::app {

struct ReadError {
    std::string file;
    std::string where;    // "line 3, column 7" or a JSON path such as "/events/0/actions/1"
    std::string message;
    std::string Format() const;  // "FILE: WHERE: MESSAGE"
};

class FileProbe {
public:
    virtual ~FileProbe() = default;
    virtual bool IsFile(const std::string& path) const = 0;
    // Empty when the file is a picture this host can read; then *width and *height are its size.
    virtual std::string PictureProblem(const std::string& path, int* width, int* height) const = 0;
};

// The real file system, with pictures decoded to check them.
class DiskProbe : public FileProbe {
public:
    bool IsFile(const std::string& path) const override;
    std::string PictureProblem(const std::string& path, int* width, int* height) const override;
};

struct ReadOptions {
    // Folders searched for libraries after the application's own (mfxrun.exe's folder).
    std::vector<std::string> libraryDirs;
    // The application file's folder as a full path, against which its relative names resolve; empty:
    // the folder as the file name gives it. A full path keeps names right after the current folder
    // changes (a file selector may change it while the application runs).
    std::string applicationDir;
};

std::optional<Application> ParseApplication(const std::string& fileName, const std::string& text,
                                            const FileProbe& probe, const ReadOptions& options,
                                            ReadError* error);
std::optional<Application> ReadApplicationFile(const std::string& fileName, const FileProbe& probe,
                                               const ReadOptions& options, ReadError* error);

// Path helpers shared by the reader and the loader ('/' and '\\' both separate).
bool IsAbsolutePath(const std::string& path);
std::string DirectoryOf(const std::string& path);
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace mfx::app
