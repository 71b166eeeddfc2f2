#pragma once
// The data of skeletal armatures, as read from armature files (JSON files
// named "*.ExportJson" whose top level says "kind": "armature"; the format is
// described in assets/README.md).
//
// An armature is a list of named bones (each with an optional parent bone
// declared before it, a picture and a rest pose) and a list of named
// movements. A movement lasts `duration` frames at `frameRate` frames per
// second, loops or not, and gives per-bone keyframes; between two keyframes
// every pose value is interpolated linearly (a keyframe takes the values it
// leaves out from the keyframe before it, the first from the rest pose), and
// a keyframe's picture shows from its frame until the next keyframe that
// names one. Before a bone's first keyframe its pose is that keyframe's and
// its picture the rest picture.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// One bone's transform and look, in its parent bone's space (the armature's
// for a root bone). Rotation is in degrees, clockwise.
struct BonePose {
    Vec2 position;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    float opacity = 255;

    static BonePose lerp(const BonePose& a, const BonePose& b, float t);
};

struct BoneData {
    std::string name;
    std::string parent;   // "" for a root bone
    std::string picture;  // sprite-frame name or file name; "" shows nothing
    int z = 0;            // drawing order among its siblings
    BonePose pose;        // rest pose, used where a movement has no keyframes
};

struct BoneKeyframe {
    int frame = 0;
    BonePose pose;
    bool hasPicture = false;  // the keyframe switches the bone's picture
    std::string picture;
};

struct FrameEventData {
    int frame = 0;
    std::string name;
    std::string bone;  // "" for the armature as a whole
};

struct MovementData {
    static constexpr float kDefaultFrameRate = 60;

    std::string name;
    int duration = 1;  // frames
    float frameRate = kDefaultFrameRate;
    bool loop = false;
    int durationTo = 0;  // frames of blending from the previous pose
    // Keyframes by bone index (the armature's bone order), sorted by frame;
    // an empty list leaves that bone at its rest pose.
    std::vector<std::vector<BoneKeyframe>> boneFrames;
    std::vector<FrameEventData> events;  // sorted by frame

    float getDurationSeconds() const { return static_cast<float>(duration) / frameRate; }
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;  // parents before their children
    std::vector<MovementData> movements;

    int boneIndex(const std::string& bone) const;
    const MovementData* findMovement(const std::string& movement) const;
};

// The sampled state of one bone at a point of a movement.
struct BoneSample {
    BonePose pose;
    const std::string* picture;  // never null
};

// Samples the keyframes (sorted) at `frame`; `rest` where there are none.
BoneSample sampleBone(const std::vector<BoneKeyframe>& frames, const BoneData& rest, double frame);

// Reads the armatures of one armature file. Text that is not JSON or not an
// armature file gives false and the reason in `error`. A bad armature,
// movement, keyframe or event inside an otherwise good file is skipped, with
// one line in `warnings` each. Numbers and counts are bounded (see the .cpp).
bool parseArmatureFile(const std::string& text, std::vector<std::shared_ptr<ArmatureData>>& out,
                       std::string& error, std::vector<std::string>& warnings);

}  // namespace engine
