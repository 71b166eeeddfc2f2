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
// Writes are visible to reads at once and reach the file only through
// flush(), which costs the frame next to nothing: at the end of the frame
// (the director calls endFrame()) what the frame flushed goes to the store's
// writer thread, which replaces the whole file atomically (temporary file,
// fsync, rename), one write at a time, so a kill at any moment leaves the old
// file or the new one. Flushes within one frame make one write. What was
// flushed is written at once, and waited for, by waitForWrites(), which the
// application calls when it goes to the background and the director when it
// ends; resetInstance() and the end of the process do the same.
//
// A file that cannot be read or parsed at load, or is larger than
// kMaxFileBytes (it is then not read), is renamed to "UserDefault.xml.damaged"
// (or ".damaged.N") with a log line. The store keeps every entry that parses
// before the damage (none for a file too large or without the settings root)
// and writes them to a new file at once. A failed write logs, keeps the
// values (the next flush writes them again) and leaves the old file as it
// was.
// Keys and values are arbitrary UTF-8 text.
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/storage/SettingsWriter.h"

namespace engine {

class SettingsStore {
public:
    static constexpr const char* kFileName = "UserDefault.xml";
    // Larger files are no settings file of ours: set aside unread.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // Loads the file of the current writable path on first use.
    static SettingsStore* getInstance();
    // Writes what was flushed (as waitForWrites), then drops the values in
    // memory, unflushed writes included; the next use loads from the file in
    // the writable path of that time. The instance stays valid.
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

    // Makes every value written so far durable: the file is rewritten after
    // the end of this frame when anything changed since the last flush, or
    // when the last write failed. False when the last write failed (this
    // flush tries again).
    bool flush();
    // True while some write is not covered by a flush, or the last write of
    // the file failed.
    bool hasPendingWrites();
    // Called by the director at the end of every frame: hands what the frame
    // flushed to the writer thread.
    void endFrame();
    // Writes what was flushed and is not in the file yet (a failed write is
    // tried again) and blocks until the file holds it. True when it does.
    bool waitForWrites();
    // The file of the writable path as it is now.
    static std::string getFilePath();

    // Test seam: called during every write (on the writer thread) after the
    // new file is complete and synced, before it replaces the old one;
    // returning false interrupts the write there. An empty function removes it.
    static void setBeforeRenameHook(std::function<bool()> hook);

private:
    SettingsStore();
    void ensureLoadedLocked();
    // Fills _values from the file; true when the file was set aside with
    // entries kept, which must then be written anew.
    bool loadLocked();
    void setAsideLocked(const std::string& path, const std::string& reason, std::size_t kept = 0);
    const std::string* findLocked(const std::string& key);
    void setLocked(const std::string& key, std::string text);
    void eraseLocked(const std::string& key);
    void handOverLocked();

    std::mutex _mutex;
    bool _loaded = false;
    std::string _path;  // the file the values were loaded from and flush to
    std::unordered_map<std::string, std::string> _values;
    // Changes since the last flush, and flushed changes that wait for the
    // end of the frame.
    SettingsWriter::Changes _unflushed;
    SettingsWriter::Changes _flushed;
    bool _writeDue = false;  // the end of the frame asks for a write
    SettingsWriter _writer;
};

}  // namespace engine
