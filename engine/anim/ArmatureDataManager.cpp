/*
 * Keeps parsed armatures in a map by name and remembers which file supplied each, so that a file
 * is loaded once and can later be taken out as a unit. Loading reads the text, has
 * parseArmatureFile turn it into data and only then fills both maps. Lookups hand out shared
 * pointers, so data taken earlier outlives removal or replacement.
 */
#include "engine/anim/ArmatureDataManager.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
ArmatureDataManager* g_instance = nullptr;
}

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!g_instance) g_instance = new ArmatureDataManager();
    return g_instance;
}

void ArmatureDataManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& configFilePath) const {
    return _files.count(configFilePath) != 0;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    if (isArmatureFileLoaded(configFilePath)) return true;
    const char* file = configFilePath.c_str();
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(configFilePath)) {
        log("ArmatureDataManager: armature file \"%s\" not found", file);
        return false;
    }
    const std::string text = fu->getStringFromFile(configFilePath);
    std::vector<std::shared_ptr<ArmatureData>> armatures;
    std::string error;
    std::vector<std::string> warnings;
    const bool ok = parseArmatureFile(text, armatures, error, warnings);
    for (const auto& w : warnings) log("ArmatureDataManager: \"%s\": %s", file, w.c_str());
    if (!ok) {
        log("ArmatureDataManager: cannot load \"%s\": %s", file, error.c_str());
        return false;
    }
    // Reached only after a successful parse, so a failed file is not marked as loaded and the next
    // call tries it again.
    std::vector<std::string>& names = _files[configFilePath];
    for (auto& a : armatures) {
        // Copied first, because the pointer is moved from below while the name is still needed as
        // the key.
        const std::string name = a->name;
        names.push_back(name);
        _armatures[name] = Entry{std::move(a), configFilePath};
    }
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto it = _files.find(configFilePath);
    if (it == _files.end()) return;
    for (const auto& name : it->second) {
        auto a = _armatures.find(name);
        // The name may have been taken over since: if A and B both define "hero" and B came last,
        // removing A keeps B's.
        if (a != _armatures.end() && a->second.file == configFilePath) _armatures.erase(a);
    }
    _files.erase(it);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = _armatures.find(name);
    return it == _armatures.end() ? nullptr : it->second.data;
}

void ArmatureDataManager::addArmatureData(std::shared_ptr<const ArmatureData> data) {
    if (!data || data->name.empty()) return;
    const std::string name = data->name;
    _armatures[name] = Entry{std::move(data), std::string()};
}

}  // namespace engine
