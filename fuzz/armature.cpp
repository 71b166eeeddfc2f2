// Fuzzes the armature file reader, through the data manager (which reads the
// file by name) and directly. What it accepts must hold to what the data
// promises: parents before children, keyframes and events sorted and within
// their movement, finite poses. Each armature is then built and every
// movement played through once.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "fuzz/FuzzFiles.h"

namespace {

using namespace engine;

void checkPose(const BonePose& p) {
    const float values[] = {p.position.x, p.position.y, p.scaleX, p.scaleY, p.rotation, p.opacity};
    // Runs before the opacity range test because a NaN compares false with both bounds and would
    // slip through it.
    for (float v : values) {
        if (!std::isfinite(v)) std::abort();
    }
    if (p.opacity < 0 || p.opacity > 255) std::abort();
}

void checkArmature(const ArmatureData& a) {
    if (a.name.empty() || a.bones.empty()) std::abort();
    for (size_t i = 0; i < a.bones.size(); ++i) {
        const BoneData& b = a.bones[i];
        // The lookup must lead back to this very position, which also rules out duplicates: if
        // bones 0 and 2 shared a name, one index could not match both.
        if (b.name.empty() || a.boneIndex(b.name) != static_cast<int>(i)) std::abort();
        // A bone that is its own parent fails here too; an unknown parent gives a negative index,
        // passes, and is caught by the next test.
        if (!b.parent.empty() && a.boneIndex(b.parent) >= static_cast<int>(i)) std::abort();
        if (!b.parent.empty() && a.boneIndex(b.parent) < 0) std::abort();
        checkPose(b.pose);
    }
    for (const MovementData& m : a.movements) {
        // Written as !(x > 0) so that a NaN frame rate is refused along with zero and negative
        // ones.
        if (m.duration < 1 || !(m.frameRate > 0) || !std::isfinite(m.getDurationSeconds())) std::abort();
        // Frame lists pair with bones by index, so the sizes must agree before a.bones[i] is used
        // below.
        if (m.boneFrames.size() != a.bones.size()) std::abort();
        for (size_t i = 0; i < m.boneFrames.size(); ++i) {
            const std::vector<BoneKeyframe>& frames = m.boneFrames[i];
            for (size_t k = 0; k < frames.size(); ++k) {
                if (frames[k].frame < 0 || frames[k].frame > m.duration) std::abort();
                if (k > 0 && frames[k].frame < frames[k - 1].frame) std::abort();
                checkPose(frames[k].pose);
            }
            // The stride keeps this to 16 samples at most: a duration of 10 steps by 1 (11
            // samples), one of 100 steps by 7 (15 samples). The half frame lands between whole
            // frames and, at the end, can pass the duration.
            for (int f = 0; f <= m.duration; f += 1 + m.duration / 16) {
                checkPose(sampleBone(frames, a.bones[i], f + 0.5).pose);
            }
        }
        for (size_t e = 0; e < m.events.size(); ++e) {
            if (m.events[e].frame < 0 || m.events[e].frame > m.duration) std::abort();
            if (e > 0 && m.events[e].frame < m.events[e - 1].frame) std::abort();
        }
    }
}

void play(const std::shared_ptr<const ArmatureData>& data) {
    auto* armature = new Armature();
    if (!armature->init(data)) std::abort();
    for (const std::string& name : armature->getAnimation()->getMovementNames()) {
        armature->getAnimation()->play(name);
        // Eight steps across the whole movement, however long it is.
        const MovementData* m = data->findMovement(name);
        const float step = m->getDurationSeconds() / 8;
        // The ninth update runs past the end: a movement of 2 s gets steps of 0.25 s, 2.25 s in
        // all.
        for (int i = 0; i < 9; ++i) armature->update(step);
    }
    armature->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeFile("input.ExportJson", data, size);
    ArmatureDataManager::getInstance()->addArmatureFileInfo("input.ExportJson");
    // Every input uses the same file name, so the manager is dropped to keep one input's data from
    // answering for the next.
    ArmatureDataManager::destroyInstance();

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::shared_ptr<ArmatureData>> armatures;
    std::string error;
    std::vector<std::string> warnings;
    // Warnings do not matter here, but a refusal must come with an error text and leave no
    // armatures behind.
    if (parseArmatureFile(text, armatures, error, warnings)) {
        for (const auto& a : armatures) {
            checkArmature(*a);
            play(a);
        }
    } else if (error.empty() || !armatures.empty()) {
        std::abort();
    }
    fuzz::endOfInput();
    return 0;
}
