#pragma once
// Finding and reading the program's files, and its writable folder.
//
// A relative name is looked up in each search path in order, then in the
// default resource root; a relative search path lies below the root. An
// absolute name is taken as it is. Names are case-sensitive and used as given.
// Resolved names are cached until the search paths or the root change, a file
// is removed or renamed through this class, or purgeCachedEntries() is called.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Back to the initial state: no search paths, empty root, default
    // writable path, empty cache. The instance itself stays valid.
    static void resetInstance();

    // Stored with a trailing '/'. Adding a path already present does nothing.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    void setDefaultResourceRootPath(const std::string& path);
    std::string getDefaultResourceRootPath() const;

    // The full path of an existing file, or "" (with a log line) when no
    // search location holds it.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

    // Whole-file reads through the search; "" / empty when the file is missing
    // or unreadable (with a log line).
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    // Writes replace the file atomically (see AtomicFile.h); false on failure,
    // with a log line. The folder must exist.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath);
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath);
    bool renameFile(const std::string& folder, const std::string& oldName, const std::string& newName);
    // Creates the folder and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;

    // Ends with '/'. Default: $XDG_DATA_HOME/games/ or ~/.local/share/games/,
    // created on first use. An empty path restores the default.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // ".png" for "a/b.PNG": from the last dot of the last path element, lower-case;
    // "" when there is none.
    static std::string getFileExtension(const std::string& path);

    void purgeCachedEntries();

private:
    FileUtils() = default;
    std::string resolveLocked(const std::string& filename, bool wantDirectory) const;
    std::string searchFolderLocked(const std::string& searchPath) const;

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    std::string _root;
    std::string _writablePath;
    mutable std::unordered_map<std::string, std::string> _cache;
};

}  // namespace engine
