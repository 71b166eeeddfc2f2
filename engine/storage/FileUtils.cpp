/*
 * Turns relative names into full paths and does whole-file reads, replacements, renames and
 * removals on top of that. Reads go from fullPathForFilename through resolveLocked to readWhole,
 * while writes, removals and renames take the path they are given with no search. One process-wide
 * instance holds the search paths, the root, the writable path and the cache, all guarded by
 * _mutex. The methods ending in Locked expect the caller to hold that mutex, which is not
 * recursive, so they must not call the public methods that lock it.
 */
#include "engine/storage/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// An empty path stays empty instead of becoming "/", which would turn "nothing set" into the
// filesystem root. The emptiness test also has to come first because back() on an empty string is
// undefined.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute value counts; an unset, empty or relative one falls through to HOME, which
    // is held to the same rule.
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "games/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return withSlash(home) + ".local/share/games/";
    std::error_code ec;
    return withSlash(fs::temp_directory_path(ec).string()) + "games/";
}

// Works for std::string and byte vectors alike: the size comes from seeking to the end, then the
// buffer is sized once and filled with one read. tellg gives -1 on failure, which must be caught
// before the cast to an unsigned size.
template <typename Out>
bool readWhole(const std::string& path, Out& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    if (size > 0) in.read(reinterpret_cast<char*>(out.data()), size);
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();  // lives as long as the process
    return instance;
}

void FileUtils::resetInstance() {
    // Fetched before locking because the mutex belongs to the instance. The fields are emptied in
    // place, so pointers callers already hold keep working.
    FileUtils* f = getInstance();
    std::lock_guard<std::mutex> lock(f->_mutex);
    f->_searchPaths.clear();
    f->_root.clear();
    f->_writablePath.clear();
    f->_cache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string p = withSlash(path);
    // The comparison is on the text after the slash is added, so "data" and "data/" count as the
    // same path. A path already present keeps its position, even when front is true.
    if (std::find(_searchPaths.begin(), _searchPaths.end(), p) != _searchPaths.end()) return;
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), p);
    } else {
        _searchPaths.push_back(p);
    }
    // A new folder may hold a file that shadows one resolved earlier, so the old answers can no
    // longer be used.
    _cache.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    for (const auto& path : paths) {
        std::string p = withSlash(path);
        if (std::find(_searchPaths.begin(), _searchPaths.end(), p) == _searchPaths.end()) _searchPaths.push_back(p);
    }
    _cache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _root = withSlash(path);
    _cache.clear();
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _root;
}

// With root "/app/" a search path "img/" gives "/app/img/", while "/mnt/img/" is used unchanged.
// An empty search path stands for the root itself.
std::string FileUtils::searchFolderLocked(const std::string& searchPath) const {
    return isAbsolutePath(searchPath) ? searchPath : _root + searchPath;
}

// Returns the first match, or an empty string when there is none. With search paths "hd/" and
// "sd/" and root "/app/", the name "a.png" is tried as "/app/hd/a.png", "/app/sd/a.png" and then
// "/app/a.png".
std::string FileUtils::resolveLocked(const std::string& filename, bool wantDirectory) const {
    if (filename.empty()) return std::string();
    auto exists = wantDirectory ? isFolder : isRegularFile;
    if (isAbsolutePath(filename)) return exists(filename) ? filename : std::string();
    // The cache holds files only; answering a folder query from it could return a regular file of
    // the same name.
    if (!wantDirectory) {
        auto hit = _cache.find(filename);
        if (hit != _cache.end()) return hit->second;
    }
    std::string found;
    for (const auto& sp : _searchPaths) {
        std::string candidate = searchFolderLocked(sp) + filename;
        if (exists(candidate)) {
            found = std::move(candidate);
            break;
        }
    }
    if (found.empty()) {
        std::string candidate = _root + filename;
        if (exists(candidate)) found = std::move(candidate);
    }
    // Misses are not remembered, so a file created after a failed lookup is found the next time.
    if (!found.empty() && !wantDirectory) _cache.emplace(filename, found);
    return found;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string full;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        full = resolveLocked(filename, false);
    }
    // Logged after the mutex is released, so a slow log does not hold up other lookups.
    if (full.empty()) log("FileUtils: file not found: \"%s\"", filename.c_str());
    return full;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return !resolveLocked(filename, false).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return !resolveLocked(dirPath, true).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    std::string out;
    if (full.empty()) return out;
    if (!readWhole(full, out)) {
        log("FileUtils: cannot read \"%s\"", full.c_str());
        out.clear();
    }
    return out;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    std::vector<uint8_t> out;
    if (full.empty()) return out;
    if (!readWhole(full, out)) {
        log("FileUtils: cannot read \"%s\"", full.c_str());
        out.clear();
    }
    return out;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::string error;
    if (writeFileAtomically(fullPath, data.data(), data.size(), &error)) return true;
    log("FileUtils: cannot write \"%s\": %s", fullPath.c_str(), error.c_str());
    return false;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    std::string error;
    if (writeFileAtomically(fullPath, data.data(), data.size(), &error)) return true;
    log("FileUtils: cannot write \"%s\": %s", fullPath.c_str(), error.c_str());
    return false;
}

bool FileUtils::removeFile(const std::string& fullPath) {
    std::error_code ec;
    bool removed = fs::remove(fullPath, ec);
    {
        // Cleared after the removal: if it came first, another thread could look the file up in
        // between and cache a path that is about to vanish. renameFile keeps the same order.
        std::lock_guard<std::mutex> lock(_mutex);
        _cache.clear();
    }
    if (!removed) log("FileUtils: cannot remove \"%s\"", fullPath.c_str());
    return removed;
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) {
    std::error_code ec;
    fs::rename(oldFullPath, newFullPath, ec);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _cache.clear();
    }
    if (ec) {
        log("FileUtils: cannot rename \"%s\" to \"%s\": %s", oldFullPath.c_str(), newFullPath.c_str(),
            ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& folder, const std::string& oldName, const std::string& newName) {
    std::string dir = withSlash(folder);
    return renameFile(dir + oldName, dir + newName);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The outcome is judged by what is on disk, because create_directories also returns false when
    // the folder was already there.
    if (isFolder(path)) return true;
    log("FileUtils: cannot create the folder \"%s\": %s", path.c_str(), ec.message().c_str());
    return false;
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_writablePath.empty()) return _writablePath;
        path = defaultWritablePath();
    }
    // Done without the lock, since it touches only the local copy and the disk. Only the default
    // folder is created here; a path given to setWritablePath is returned as it is.
    if (!isFolder(path)) createDirectory(path);
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = withSlash(path);
}

// Cutting the folder part off first keeps a dot in a folder name from counting: "v1.2/readme"
// gives "". "a.tar.GZ" gives ".gz", and a name with only a leading dot, such as ".cfg", is
// returned whole.
std::string FileUtils::getFileExtension(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return std::string();
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    _cache.clear();
}

}  // namespace engine
