#pragma once
// What the play screen knows about the level being played, as plain values:
// the selected cell, sign (pencil) mode, the hint count, whether the board
// is finished, whether the rules page or the hint prompt was opened (the
// overlay state), whether the quit prompt is open, a rewarded video asked
// for, and the sign tips shown. Its operations apply the screen's rules to
// the board and say what the screen must show.
#include <vector>

#include "games/sudoku/SuduBoard.h"

namespace sudoku {

// What the back key does.
enum class BackAction {
    Nothing,        // a finished board
    CloseOverlays,  // rules page, hint prompt and sign tip go; the clock resumes
    OpenQuitPrompt,
    CloseQuitPrompt,
};

class SuduPlay {
public:
    SuduPlay(SuduBoard& board, int hints);

    SuduBoard& board() { return *_board; }
    const SuduBoard& board() const { return *_board; }
    int selected() const { return _selected; }
    bool signMode() const { return _signMode; }
    bool finished() const { return _finished; }
    int hints() const { return _hints; }
    bool overlayOpen() const { return _overlayOpen; }
    bool quitPromptOpen() const { return _quitPromptOpen; }

    // The cell a touch selected; only an open cell is taken.
    bool select(int index);

    // A digit k (0 erases) entered into the selected cell. `entered` when the
    // board took it; `finishedNow` when it finished the board, which then
    // leaves sign mode, clears every pencil flag and takes no more entries.
    struct Entry {
        bool entered = false;
        bool finishedNow = false;
    };
    Entry enter(int k);

    // Sign button: sign mode on and the selected cell flagged.
    void startSign();
    // Yes: the pencil digits stay as ordinary digits.
    void acceptSign();
    // Cancel: the pencil cells are emptied (never a given); the emptied cells.
    std::vector<int> cancelSign();
    // Whether a sign tip shows now: 9×9 and X only, three times per screen.
    bool takeSignTip();

    // The hint button. Without hints the hint prompt opens (the overlay
    // state is set); otherwise the selected cell gets its answer digit and
    // one hint is used. A finished board ignores it.
    enum class Hint { Ignored, OpenPrompt, Used };
    Hint useHint(Entry* entry);
    // The count the server sent.
    void setHints(int hints) { _hints = hints; }

    // A rewarded video was asked for.
    void videoRequested() { _videoPending = true; }
    // The video's answer: a cell becomes the selected one and gets its
    // answer digit. `storedCell` is "wh_idx": used when it is an open cell of
    // this board, else the selected cell is. Nothing is filled for a failed
    // video, when none was asked for since the last answer, or on a finished
    // board.
    Entry answerVideo(bool success, int storedCell);

    // The rules page or the hint prompt opened.
    void overlayOpened() { _overlayOpen = true; }
    // The back key; the states change with it.
    BackAction back();
    // The quit prompt's cancel.
    void quitPromptClosed() { _quitPromptOpen = false; }

private:
    SuduBoard* _board;
    int _selected = -1;
    int _hints = 0;
    int _signTipsShown = 0;
    bool _signMode = false;
    bool _finished = false;
    bool _overlayOpen = false;
    bool _quitPromptOpen = false;
    bool _videoPending = false;
};

}  // namespace sudoku
