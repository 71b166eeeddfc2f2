#pragma once
// Plays an armature's movements. A movement of N frames at R frames per
// second takes N / R seconds (times 1 / speed scale): its pose at frame f is
// each bone's keyframes sampled at f; when the play head reaches N a
// non-looping movement holds its last pose and reports COMPLETE once, a
// looping one reports LOOP_COMPLETE and starts over, every time.
//
// Events reach the call-backs during the armature's per-frame update, never
// inside play(): START comes with the first update after play (so a
// call-back registered right after play still gets it), before the movement
// advances; a frame event fires on the update in which the play head reaches
// its frame. A call-back may play another movement, stop, or remove the
// armature; the events of the replaced movement then stop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ArmatureData.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

namespace engine {

class Armature;
class Bone;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string& movementID)>;
// (bone, event name, the event's frame, the frame the play head is on)
using FrameEventCallback =
    std::function<void(Bone*, const std::string& eventName, int originFrameIndex, int currentFrameIndex)>;

class ArmatureAnimation : public Ref {
public:
    static ArmatureAnimation* create(Armature* armature) { return createWithInit<ArmatureAnimation>(armature); }
    bool init(Armature* armature);

    // durationTo: frames of blending from the current pose into the movement
    // (-1: the movement's own setting); it changes the look of the first
    // frames, not the timing. loop: -1 the movement's own setting, 0 once,
    // 1 (or more) looping. An unknown name logs and changes nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    // By position in the armature's movement list.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Jumps to a frame of the current movement, playing on or holding there.
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);
    // Holds the current pose; the movement ends without COMPLETE.
    void stop();
    void pause();
    void resume();

    // A movement is running: played, not paused, stopped or complete.
    bool isPlaying() const { return _playing && !_paused; }
    bool isPause() const { return _paused; }
    bool isComplete() const { return _complete; }
    // The movement last played ("" before any).
    const std::string& getCurrentMovementID() const { return _movementID; }
    int getCurrentFrameIndex() const;
    // The play head in frames, fractional.
    double getCurrentFrame() const { return _frame; }
    int getMovementCount() const;
    const std::vector<std::string>& getMovementNames() const { return _movementNames; }

    // Multiplies the movement's frame rate; 0 holds the play head.
    void setSpeedScale(float scale) { _speedScale = scale < 0 ? 0 : scale; }
    float getSpeedScale() const { return _speedScale; }

    void setMovementEventCallFunc(MovementEventCallback callback) { _movementCallback = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { _frameCallback = std::move(callback); }

    // Advances by dt seconds; the armature calls it every frame.
    void update(float dt);

private:
    friend class Armature;
    void detach() { _armature = nullptr; }
    void applyPose();
    // Fires the frame events in (_eventFrom, to]; false when a call-back
    // replaced or stopped the movement.
    bool fireFrameEvents(double to, uint64_t generation);
    bool emitMovementEvent(MovementEventType type, uint64_t generation);

    Armature* _armature = nullptr;
    std::shared_ptr<const ArmatureData> _data;
    std::vector<std::string> _movementNames;
    const MovementData* _movement = nullptr;
    std::string _movementID;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    bool _complete = false;
    bool _startPending = false;
    double _frame = 0;
    double _eventFrom = -1;  // frame events after this frame have not fired
    float _speedScale = 1;
    uint64_t _generation = 0;  // bumped by every play and stop

    int _blendFrames = 0;
    std::vector<BonePose> _blendFrom;

    MovementEventCallback _movementCallback;
    FrameEventCallback _frameCallback;
};

}  // namespace engine
