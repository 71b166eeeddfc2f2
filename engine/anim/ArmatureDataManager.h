#pragma once
// The armatures known to the engine, by name, loaded from armature files.
// Loading a file that is already loaded does nothing (games add the same
// file before every use). An armature named again by a later file replaces
// the earlier one. Live armatures keep the data they were made from, so
// removing a file never pulls data from under them. Used from the rendering
// thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ArmatureData.h"

namespace engine {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    // Forgets every armature and file (tests).
    static void destroyInstance();

    // Reads the file through FileUtils. False, with a log line naming the
    // file, when it is missing, not JSON or not an armature file; parts of
    // it that are bad are skipped with a log line each.
    bool addArmatureFileInfo(const std::string& configFilePath);
    // Forgets the armatures that came from the file.
    void removeArmatureFileInfo(const std::string& configFilePath);
    bool isArmatureFileLoaded(const std::string& configFilePath) const;

    // Null when no loaded file defines it.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    // Adds data made in code (owned by no file).
    void addArmatureData(std::shared_ptr<const ArmatureData> data);

private:
    ArmatureDataManager() = default;

    struct Entry {
        std::shared_ptr<const ArmatureData> data;
        std::string file;
    };
    std::map<std::string, Entry> _armatures;
    std::map<std::string, std::vector<std::string>> _files;  // file -> armature names
};

}  // namespace engine
