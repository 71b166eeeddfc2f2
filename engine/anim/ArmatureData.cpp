/*
 * Turns the JSON text of an armature file into ArmatureData and samples bone poses from it during
 * playback. parseArmatureFile checks the file as a whole, where a failure rejects everything;
 * FileReader then reads each armature, where a bad entry is dropped or repaired with a warning and
 * the rest is kept. Bones are read before movements, because a movement stores its keyframes by
 * bone position. Keyframes are sorted and filled in while reading, so sampleBone only has to find
 * the two around a frame and mix them.
 */
#include "engine/anim/ArmatureData.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Json.h"

namespace engine {

namespace {

// Bounds on what an armature file may ask for.
constexpr size_t kMaxFileBytes = 4u << 20;
// Checked against out.size(), so armatures the caller already has in the list use up the limit
// too.
constexpr size_t kMaxArmatures = 64;
constexpr size_t kMaxBones = 128;
constexpr size_t kMaxMovements = 128;
constexpr size_t kMaxKeyframes = 4096;
constexpr size_t kMaxEvents = 1024;
constexpr int kMaxDuration = 100000;
constexpr double kMaxFrameRate = 240;
constexpr double kMaxCoordinate = 1e5;
constexpr double kMaxScale = 1e3;
constexpr double kMaxRotation = 1e6;

bool finiteWithin(double v, double bound) { return std::isfinite(v) && std::fabs(v) <= bound; }

// A number member: absent keeps `value`; true when absent or good.
bool readNumber(const Json& j, const char* key, double bound, float& value, std::string& why) {
    const Json* m = findMember(j, key);
    if (!m) return true;
    if (!m->is_number() || !finiteWithin(m->get<double>(), bound)) {
        why = std::string("\"") + key + "\" is not a number within " + std::to_string(static_cast<long long>(bound));
        return false;
    }
    value = static_cast<float>(m->get<double>());
    return true;
}

// Starts from base and overwrites only the members that are present, which is how keyframes
// inherit. When it returns false, out may be half changed, so callers drop the whole bone or
// keyframe.
bool readPose(const Json& j, const BonePose& base, BonePose& out, std::string& why) {
    out = base;
    if (const Json* p = findMember(j, "position")) {
        if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number() ||
            !finiteWithin((*p)[0].get<double>(), kMaxCoordinate) ||
            !finiteWithin((*p)[1].get<double>(), kMaxCoordinate)) {
            why = "\"position\" is not [x, y]";
            return false;
        }
        out.position = Vec2(static_cast<float>((*p)[0].get<double>()), static_cast<float>((*p)[1].get<double>()));
    }
    if (const Json* s = findMember(j, "scale")) {
        if (!s->is_number() || !finiteWithin(s->get<double>(), kMaxScale)) {
            why = "\"scale\" is not a number";
            return false;
        }
        // Read before scaleX and scaleY so that these can override it: scale 2 with scaleX 3 gives
        // 3 by 2.
        out.scaleX = out.scaleY = static_cast<float>(s->get<double>());
    }
    if (!readNumber(j, "scaleX", kMaxScale, out.scaleX, why)) return false;
    if (!readNumber(j, "scaleY", kMaxScale, out.scaleY, why)) return false;
    if (!readNumber(j, "rotation", kMaxRotation, out.rotation, why)) return false;
    // The wide bound only refuses extreme values and the clamp does the rest: 300 becomes 255 and
    // -5 becomes 0, while 2e9 is an error.
    if (!readNumber(j, "opacity", 1e9, out.opacity, why)) return false;
    out.opacity = std::min(255.0f, std::max(0.0f, out.opacity));
    return true;
}

bool readString(const Json& j, const char* key, std::string& value, std::string& why) {
    const Json* m = findMember(j, key);
    if (!m) return true;
    if (!m->is_string()) {
        why = std::string("\"") + key + "\" is not a text";
        return false;
    }
    value = m->get<std::string>();
    return true;
}

class FileReader {
public:
    explicit FileReader(std::vector<std::string>& warnings) : _warnings(warnings) {}

    // Null means the armature is unusable: no name, or no bone that could be read. A bad movement
    // costs only itself, so an armature with bones and no movements is still returned.
    std::shared_ptr<ArmatureData> readArmature(const Json& j, float fileRate) {
        auto a = std::make_shared<ArmatureData>();
        a->name = getString(j, "name");
        if (a->name.empty()) {
            warn("an armature without a name skipped");
            return nullptr;
        }
        const Json* bones = findMember(j, "bones");
        if (!bones || !bones->is_array() || bones->empty()) {
            warn("armature \"" + a->name + "\" has no bones; skipped");
            return nullptr;
        }
        for (const Json& b : *bones) {
            if (a->bones.size() >= kMaxBones) {
                warn("armature \"" + a->name + "\": bones past " + std::to_string(kMaxBones) + " ignored");
                break;
            }
            readBone(*a, b);
        }
        if (a->bones.empty()) {
            warn("armature \"" + a->name + "\" has no usable bones; skipped");
            return nullptr;
        }
        // After the bones, since readMovement looks names up in a.bones and sizes its keyframe
        // lists by it.
        if (const Json* movements = findMember(j, "movements")) {
            if (!movements->is_array()) {
                warn("armature \"" + a->name + "\": \"movements\" is not a list");
            } else {
                for (const Json& m : *movements) {
                    if (a->movements.size() >= kMaxMovements) {
                        warn("armature \"" + a->name + "\": movements past " + std::to_string(kMaxMovements) +
                             " ignored");
                        break;
                    }
                    readMovement(*a, m, fileRate);
                }
            }
        }
        return a;
    }

private:
    void warn(const std::string& w) { _warnings.push_back(w); }

    // Adds one bone, or warns and leaves the list as it was. Names stay unique and a parent stands
    // before its children; Armature::init creates the nodes in this order and finds each parent by
    // name among those already made.
    void readBone(ArmatureData& a, const Json& b) {
        const std::string where = "armature \"" + a.name + "\"";
        BoneData bone;
        bone.name = getString(b, "name");
        std::string why;
        if (!b.is_object() || bone.name.empty()) {
            warn(where + ": a bone without a name skipped");
            return;
        }
        if (a.boneIndex(bone.name) >= 0) {
            warn(where + ": second bone \"" + bone.name + "\" skipped");
            return;
        }
        if (!readString(b, "parent", bone.parent, why) || !readString(b, "picture", bone.picture, why) ||
            !readPose(b, BonePose(), bone.pose, why)) {
            warn(where + ", bone \"" + bone.name + "\": " + why + "; skipped");
            return;
        }
        bone.z = getInt(b, "z", 0);
        // This bone is not in the list yet, so naming itself as parent fails as well and no cycle
        // can form. With hand (parent arm) listed before arm, hand becomes a root bone.
        if (!bone.parent.empty() && a.boneIndex(bone.parent) < 0) {
            warn(where + ", bone \"" + bone.name + "\": parent \"" + bone.parent +
                 "\" is not an earlier bone; made a root bone");
            bone.parent.clear();
        }
        a.bones.push_back(std::move(bone));
    }

    void readMovement(ArmatureData& a, const Json& m, float fileRate) {
        MovementData mv;
        mv.name = getString(m, "name");
        const std::string where = "armature \"" + a.name + "\", movement \"" + mv.name + "\"";
        if (!m.is_object() || mv.name.empty()) {
            warn("armature \"" + a.name + "\": a movement without a name skipped");
            return;
        }
        if (a.findMovement(mv.name)) {
            warn(where + ": defined twice; the second skipped");
            return;
        }
        const Json* duration = findMember(m, "duration");
        // Compared as 64 bits before the cast to int, or 4294967297 would wrap to 1 and pass.
        if (!duration || !duration->is_number_integer() || duration->get<int64_t>() < 1 ||
            duration->get<int64_t>() > kMaxDuration) {
            warn(where + ": \"duration\" must be 1 to " + std::to_string(kMaxDuration) + " frames; skipped");
            return;
        }
        mv.duration = static_cast<int>(duration->get<int64_t>());
        mv.frameRate = fileRate;
        if (const Json* rate = findMember(m, "frameRate")) {
            // The negated test makes NaN fail too. A bad rate here costs this movement only, while
            // a bad file-level rate rejects the file.
            if (!rate->is_number() || !(rate->get<double>() > 0) || rate->get<double>() > kMaxFrameRate) {
                warn(where + ": \"frameRate\" must be above 0 and at most 240; skipped");
                return;
            }
            mv.frameRate = static_cast<float>(rate->get<double>());
        }
        mv.loop = getBool(m, "loop", false);
        // Clamped to 0..duration: for a 20-frame movement 50 becomes 20 and -3 becomes 0.
        mv.durationTo = std::min(mv.duration, std::max(0, getInt(m, "durationTo", 0)));

        // One list per bone, in bone order. Bones without keyframes keep an empty list, for which
        // sampleBone gives the rest pose; playback indexes this vector by bone without checking
        // its size.
        mv.boneFrames.resize(a.bones.size());
        if (const Json* bones = findMember(m, "bones")) {
            if (!bones->is_object()) {
                warn(where + ": \"bones\" is not an object of keyframe lists");
            } else {
                for (auto it = bones->begin(); it != bones->end(); ++it) {
                    const int index = a.boneIndex(it.key());
                    if (index < 0) {
                        warn(where + ": keyframes of unknown bone \"" + it.key() + "\" ignored");
                        continue;
                    }
                    readKeyframes(a.bones[static_cast<size_t>(index)], it.value(), mv,
                                  mv.boneFrames[static_cast<size_t>(index)], where);
                }
            }
        }
        if (const Json* events = findMember(m, "events")) {
            if (!events->is_array()) {
                warn(where + ": \"events\" is not a list");
            } else {
                for (const Json& e : *events) {
                    if (mv.events.size() >= kMaxEvents) {
                        warn(where + ": events past " + std::to_string(kMaxEvents) + " ignored");
                        break;
                    }
                    FrameEventData ev;
                    ev.frame = getInt(e, "frame", -1);
                    ev.name = getString(e, "name");
                    ev.bone = getString(e, "bone");
                    if (ev.name.empty()) {
                        warn(where + ": an event without a name skipped");
                        continue;
                    }
                    // The end frame is allowed: ArmatureAnimation::update fires events up to
                    // duration before it completes or loops.
                    if (ev.frame < 0 || ev.frame > mv.duration) {
                        warn(where + ": event \"" + ev.name + "\" needs a frame in 0.." +
                             std::to_string(mv.duration) + "; skipped");
                        continue;
                    }
                    // An event may leave the bone out; playback then hands it to the armature's
                    // first bone.
                    if (!ev.bone.empty() && a.boneIndex(ev.bone) < 0) {
                        warn(where + ": event \"" + ev.name + "\" of unknown bone \"" + ev.bone + "\"; skipped");
                        continue;
                    }
                    mv.events.push_back(std::move(ev));
                }
                // fireFrameEvents walks the list from front to back, so sorting makes events fire
                // in frame order; the stable sort keeps file order among events on one frame.
                std::stable_sort(mv.events.begin(), mv.events.end(),
                                 [](const FrameEventData& x, const FrameEventData& y) { return x.frame < y.frame; });
            }
        }
        a.movements.push_back(std::move(mv));
    }

    // Collects the usable entries, sorts them, then resolves each against the one before. The
    // pointers in keys stay good because list is not changed meanwhile.
    void readKeyframes(const BoneData& bone, const Json& list, const MovementData& mv,
                       std::vector<BoneKeyframe>& out, const std::string& where) {
        if (!list.is_array()) {
            warn(where + ", bone \"" + bone.name + "\": keyframes are not a list");
            return;
        }
        // In frame order first: a keyframe takes the values it leaves out
        // from the keyframe before it (the first one from the rest pose).
        std::vector<std::pair<int, const Json*>> keys;
        for (const Json& k : list) {
            // Applied in file order, before sorting: what falls off is the end of the list, not
            // the latest frames.
            if (keys.size() >= kMaxKeyframes) {
                warn(where + ", bone \"" + bone.name + "\": keyframes past " + std::to_string(kMaxKeyframes) +
                     " ignored");
                break;
            }
            const int frame = getInt(k, "frame", -1);
            if (!k.is_object() || frame < 0 || frame > mv.duration) {
                warn(where + ", bone \"" + bone.name + "\": a keyframe outside 0.." + std::to_string(mv.duration) +
                     " skipped");
                continue;
            }
            keys.emplace_back(frame, &k);
        }
        // Stable, so of two keyframes on one frame the later in the file comes second and inherits
        // from the first.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const std::pair<int, const Json*>& x, const std::pair<int, const Json*>& y) {
                             return x.first < y.first;
                         });
        for (const auto& [frame, k] : keys) {
            BoneKeyframe key;
            key.frame = frame;
            std::string why;
            // The last accepted keyframe, so a skipped one is passed over. If frame 0 sets
            // rotation 10 and frame 5 only scale 2, frame 5 has rotation 10 and scale 2. The
            // reference points into out and is used before push_back can move its elements.
            const BonePose& previous = out.empty() ? bone.pose : out.back().pose;
            if (!readPose(*k, previous, key.pose, why) || !readString(*k, "picture", key.picture, why)) {
                warn(where + ", bone \"" + bone.name + "\", frame " + std::to_string(frame) + ": " + why +
                     "; skipped");
                continue;
            }
            // Presence of the member decides, not its text: without it, sampleBone keeps the
            // picture of an earlier keyframe.
            key.hasPicture = findMember(*k, "picture") != nullptr;
            out.push_back(std::move(key));
        }
    }

    std::vector<std::string>& _warnings;
};

float mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// Plain number mixing, without clamping t or taking the shorter way round: rotation 350 to 10 at t
// = 0.5 gives 180.
BonePose BonePose::lerp(const BonePose& a, const BonePose& b, float t) {
    BonePose p;
    p.position = Vec2(mix(a.position.x, b.position.x, t), mix(a.position.y, b.position.y, t));
    p.scaleX = mix(a.scaleX, b.scaleX, t);
    p.scaleY = mix(a.scaleY, b.scaleY, t);
    p.rotation = mix(a.rotation, b.rotation, t);
    p.opacity = mix(a.opacity, b.opacity, t);
    return p;
}

int ArmatureData::boneIndex(const std::string& bone) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == bone) return static_cast<int>(i);
    }
    return -1;
}

// The pointer goes into movements, so it is no longer valid once that vector reallocates or the
// data is freed.
const MovementData* ArmatureData::findMovement(const std::string& movement) const {
    for (const auto& m : movements) {
        if (m.name == movement) return &m;
    }
    return nullptr;
}

// Gives the pose and picture at a frame, which may be fractional. Keyframes must be in frame
// order. The returned picture points into frames or rest, so both must outlive the sample.
BoneSample sampleBone(const std::vector<BoneKeyframe>& frames, const BoneData& rest, double frame) {
    if (frames.empty()) return BoneSample{rest.pose, &rest.picture};
    // The last keyframe at or before `frame` (the first one before it starts).
    size_t i = 0;
    while (i + 1 < frames.size() && frames[i + 1].frame <= frame) ++i;
    // The picture of the last keyframe so far that names one.
    const std::string* picture = &rest.picture;
    // The second test matters before the first keyframe: its pose already applies there, but the
    // rest picture still shows.
    for (size_t k = 0; k <= i && frames[k].frame <= frame; ++k) {
        if (frames[k].hasPicture) picture = &frames[k].picture;
    }
    // Holds the first or last pose outside the keyframes' span. Past this line frame lies strictly
    // between the two keyframes, so the divisor below is above 0 even when some keyframes share a
    // frame.
    if (frame <= frames[i].frame || i + 1 >= frames.size()) return BoneSample{frames[i].pose, picture};
    const BoneKeyframe& a = frames[i];
    const BoneKeyframe& b = frames[i + 1];
    // Keyframes at 10 and 20 with rotation 0 and 90: frame 14 gives t = 0.4 and rotation 36.
    const float t = static_cast<float>((frame - a.frame) / static_cast<double>(b.frame - a.frame));
    return BoneSample{BonePose::lerp(a.pose, b.pose, t), picture};
}

// False with error set means the file as a whole is refused and out is untouched. True may still
// come with warnings and with no armature added; results are appended to what out already holds.
bool parseArmatureFile(const std::string& text, std::vector<std::shared_ptr<ArmatureData>>& out,
                       std::string& error, std::vector<std::string>& warnings) {
    if (text.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    JsonDocument doc = JsonDocument::parse(text);
    if (doc.hasParseError()) {
        error = "not JSON: " + doc.getParseError();
        return false;
    }
    if (!doc.isObject() || getString(doc, "kind") != "armature") {
        error = "not an armature file (no \"kind\": \"armature\")";
        return false;
    }
    float fileRate = MovementData::kDefaultFrameRate;
    if (const Json* rate = findMember(doc.root(), "frameRate")) {
        if (!rate->is_number() || !(rate->get<double>() > 0) || rate->get<double>() > kMaxFrameRate) {
            error = "\"frameRate\" must be above 0 and at most 240";
            return false;
        }
        fileRate = static_cast<float>(rate->get<double>());
    }
    const Json* armatures = findMember(doc.root(), "armatures");
    if (!armatures || !armatures->is_array()) {
        error = "no \"armatures\" list";
        return false;
    }
    FileReader reader(warnings);
    for (const Json& a : *armatures) {
        if (out.size() >= kMaxArmatures) {
            warnings.push_back("armatures past " + std::to_string(kMaxArmatures) + " ignored");
            break;
        }
        if (!a.is_object()) {
            warnings.push_back("an armature that is not an object skipped");
            continue;
        }
        if (auto data = reader.readArmature(a, fileRate)) out.push_back(std::move(data));
    }
    return true;
}

}  // namespace engine
