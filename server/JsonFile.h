#pragma once
// Reading the server's JSON setting files. Every error text names the file,
// so that a start-up failure says which file to mend.
#include <string>

#include <nlohmann/json.hpp>

namespace gameserver {

// Reads and parses the whole file. False with an error text on a missing or
// unreadable file or malformed JSON.
bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

// Field readers for one object of a file: false with an error text (naming
// the file, the entry and the field) when the field is missing, has another
// type or lies outside [min, max].
bool readIntField(const nlohmann::json& object, const char* field, long long min, long long max, long long& out,
                  const std::string& where, std::string& error);
bool readNumberField(const nlohmann::json& object, const char* field, double min, double max, double& out,
                     const std::string& where, std::string& error);
bool readTextField(const nlohmann::json& object, const char* field, std::size_t maxBytes, std::string& out,
                   const std::string& where, std::string& error);

}  // namespace gameserver
