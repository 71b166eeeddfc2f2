#pragma once
// How a run ends, as plain values: the continue offers after a failure, the
// paid resume, the quit prompt and the back key. The play layer asks it at
// every such moment and does what the answer names.
//
// A run ends once: after the result, every request, key and server answer is
// ignored. While a failure holds the run (from the miss or wrong tap until a
// continue is granted) the back key ends the run; it never opens the quit
// prompt there, whose cancel would resume without payment.
namespace songs {

class RunEnd {
public:
    // Item ids of the two continues (the first and the second offer).
    static constexpr int kFirstContinueItem = 1;
    static constexpr int kSecondContinueItem = 2;

    enum class Outcome {
        Nothing,    // the run has already ended
        ShowOffer,  // show offer `offer` (0 or 1)
        Result,     // the result screen and the results merge
    };
    struct Request {
        Outcome outcome = Outcome::Nothing;
        int offer = -1;
    };

    enum class BackKey {
        Nothing,          // the run has ended
        OpenQuitPrompt,   // pause play under the quit prompt
        ResumeFromPrompt, // close the quit prompt and resume through the countdown
        EndRun,           // close what is shown (an offer, the buy-jewels prompt) and end the run
    };

    // The end-of-run request: kind 4 is final, any other a failure. The
    // first two failures get an offer each; the third, and kind 4, end it.
    Request layerBack(int kind);
    // A miss or a wrong tap holds the run.
    void failed() { _failureHeld = true; }

    // The offer's continue button: the item to ask the server for (the offer
    // is gone, the continue is pending).
    int takeOffer();
    // The offer's back button: the offer is gone (layerBack(4) follows).
    void declineOffer() { _offer = -1; }

    // "n75" for an item: true when it grants the pending continue (the
    // countdown starts); any other answer changes nothing.
    bool granted(int itemId);
    // "n76": true when it answers the pending continue (the buy-jewels prompt
    // shows); the run can then only end.
    bool tooFewJewels();
    // The buy-jewels prompt was closed by its cancel (layerBack(4) follows).
    void closeBuyJewels() { _buyJewels = false; }

    BackKey backKey();
    // The quit prompt's cancel: play resumes through the countdown.
    void closeQuitPrompt() { _quitPrompt = false; }

    bool ended() const { return _ended; }
    bool failureHeld() const { return _failureHeld; }
    int continues() const { return _continues; }
    int offerShown() const { return _offer; }
    int pendingItem() const { return _pendingItem; }
    bool quitPromptShown() const { return _quitPrompt; }
    bool buyJewelsShown() const { return _buyJewels; }

private:
    bool _ended = false;
    bool _failureHeld = false;
    bool _quitPrompt = false;
    bool _buyJewels = false;
    int _continues = 0;
    int _offer = -1;
    int _pendingItem = 0;
};

}  // namespace songs
