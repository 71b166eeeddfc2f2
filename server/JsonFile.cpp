/*
 * Loads a small JSON file into memory and takes checked values out of its objects. A caller first
 * parses the file, then reads field by field, passing a text that says where the object stands;
 * that text opens each field's error. The field readers write their result only after the last
 * check, so a failed read leaves the caller's value alone.
 */
#include "server/JsonFile.h"

#include <fstream>
#include <sstream>

namespace gameserver {

namespace {

// Setting files are small; anything larger is not one of ours.
constexpr std::streamoff kMaxFileSize = 1 << 20;

}  // namespace

bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed seek or tell gives -1, which the first test catches. A file of exactly 1048576
    // bytes is still accepted, and an empty one passes here but fails as malformed JSON below.
    if (size < 0 || size > kMaxFileSize) {
        error = path + ": not a setting file (larger than 1 MiB or unreadable)";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value instead of a throw. It is
    // stored in out, so out is not preserved on this failure.
    out = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        error = path + ": malformed JSON";
        return false;
    }
    return true;
}

// A number written as 5.0 is stored as floating point and refused here. The unsigned comparison
// needs a max that is not negative.
bool readIntField(const nlohmann::json& object, const char* field, long long min, long long max, long long& out,
                  const std::string& where, std::string& error) {
    auto it = object.find(field);
    if (it == object.end() || !it->is_number_integer()) {
        error = where + ": \"" + field + "\" must be an integer";
        return false;
    }
    // Unsigned values beyond the signed range would wrap when read as signed.
    const bool tooLarge = it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(max);
    // 18446744073709551615 read as signed would be -1 and could pass a range with a negative min,
    // so the flag decides and max only fills the place.
    const long long value = tooLarge ? max : it->get<long long>();
    if (tooLarge || value < min || value > max) {
        error = where + ": \"" + field + "\" must lie between " + std::to_string(min) + " and " + std::to_string(max);
        return false;
    }
    out = value;
    return true;
}

bool readNumberField(const nlohmann::json& object, const char* field, double min, double max, double& out,
                     const std::string& where, std::string& error) {
    auto it = object.find(field);
    if (it == object.end() || !it->is_number()) {
        error = where + ": \"" + field + "\" must be a number";
        return false;
    }
    double value = it->get<double>();
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!(value >= min && value <= max)) {
        error = where + ": \"" + field + "\" must lie between " + std::to_string(min) + " and " + std::to_string(max);
        return false;
    }
    out = value;
    return true;
}

bool readTextField(const nlohmann::json& object, const char* field, std::size_t maxBytes, std::string& out,
                   const std::string& where, std::string& error) {
    auto it = object.find(field);
    if (it == object.end() || !it->is_string()) {
        error = where + ": \"" + field + "\" must be a text";
        return false;
    }
    const std::string& value = it->get_ref<const std::string&>();
    // The size counts bytes, so a UTF-8 letter outside ASCII uses up more than one.
    if (value.empty() || value.size() > maxBytes) {
        error = where + ": \"" + field + "\" must hold 1 to " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    out = value;
    return true;
}

}  // namespace gameserver
