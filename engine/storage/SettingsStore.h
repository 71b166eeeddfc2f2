#pragma once
// The player's key-value settings, kept in "UserDefault.xml" in the writable
// path.
//
// Every value is held as text, so reads across types are defined:
//   - an int reads as a string as its decimal text ("42"), a float or double
//     as its shortest exact text ("0.5");
//   - a numeric string reads as an int as its value ("42" -> 42; "3.7" -> 3,
//     truncated toward zero), as a float or double as its value;
//   - a bool is stored as "true"/"false" and reads as an int or number 1/0;
//   - an int or number reads as a bool as non-zero;
//   - anything that does not parse as the type asked for ("abc" as an int, a
//     number beyond the int range, "") reads as the default.
// Absent keys read as the default: false, 0, 0.0f, 0.0, "" or the given one.
//
// Writes are visible to reads at once and reach the file only on flush(),
// which replaces the whole file atomically. A file that cannot be read or
// parsed at load is renamed to "UserDefault.xml.damaged" (or ".damaged.N")
// with a log line, and the store starts empty. A failed flush logs, keeps the
// values in memory (a later flush retries) and leaves the old file as it was.
// Keys and values are arbitrary UTF-8 text.
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {

class SettingsStore {
public:
    static constexpr const char* kFileName = "UserDefault.xml";

    // Loads the file of the current writable path on first use.
    static SettingsStore* getInstance();
    // Drops the values in memory, pending writes included; the next use loads
    // from the file in the writable path of that time. The instance stays valid.
    static void resetInstance();
    static void destroyInstance() { resetInstance(); }

    bool getBoolForKey(const std::string& key) { return getBoolForKey(key, false); }
    bool getBoolForKey(const std::string& key, bool defaultValue);
    int getIntegerForKey(const std::string& key) { return getIntegerForKey(key, 0); }
    int getIntegerForKey(const std::string& key, int defaultValue);
    float getFloatForKey(const std::string& key) { return getFloatForKey(key, 0.0f); }
    float getFloatForKey(const std::string& key, float defaultValue);
    double getDoubleForKey(const std::string& key) { return getDoubleForKey(key, 0.0); }
    double getDoubleForKey(const std::string& key, double defaultValue);
    std::string getStringForKey(const std::string& key) { return getStringForKey(key, std::string()); }
    std::string getStringForKey(const std::string& key, const std::string& defaultValue);

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool isKnownKey(const std::string& key);

    // Writes the whole store when anything changed since the last good flush.
    // True when the file now holds every value.
    bool flush();
    bool hasPendingWrites();
    // The file of the writable path as it is now.
    static std::string getFilePath();

    // Test seam: called during every flush after the new file is complete and
    // synced, before it replaces the old one; returning false interrupts the
    // flush there. An empty function removes it.
    static void setBeforeRenameHook(std::function<bool()> hook);

private:
    SettingsStore() = default;
    void ensureLoadedLocked();
    void loadLocked();
    void setAsideLocked(const std::string& path, const std::string& reason);
    const std::string* findLocked(const std::string& key);
    void setLocked(const std::string& key, std::string text);

    std::mutex _mutex;
    bool _loaded = false;
    bool _dirty = false;
    std::string _path;  // the file the values were loaded from and flush to
    std::unordered_map<std::string, std::string> _values;
};

}  // namespace engine
