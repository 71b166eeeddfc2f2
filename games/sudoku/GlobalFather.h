#pragma once
// The puzzle stores. GlobalFather is a layer kind used only as a data holder
// (never shown); its operations are empty. SuduStore implements them for one
// variant, and FourGlobal, SixGlobal, NineGlobal and XGlobal are the four
// stores, each a singleton made on first use and kept for the whole run: the
// board therefore outlives a play screen.
//
// Each store keeps two ordered maps from level number to the level's answer
// and question grids, filled from the built-in tables (filling again changes
// nothing), the board of the running level and the present level as last
// read from "present_level".
#include <map>
#include <vector>

#include "engine/scene/Layer.h"
#include "games/sudoku/SuduBoard.h"

class GlobalFather : public engine::Layer {
public:
    virtual void ans_mapInster() {}
    virtual void que_mapInster() {}
    // Each of the three loads reports whether the present level was loaded.
    virtual bool createAnswer() { return false; }
    virtual bool createQuestion() { return false; }
    virtual bool createSudoku() { return false; }
};

class SuduStore : public GlobalFather {
public:
    void ans_mapInster() override;
    void que_mapInster() override;
    // Reads "present_level" and copies its answer grid into the board.
    bool createAnswer() override;
    // Reads "present_level" again and loads its question into the board:
    // value = the question's digit, given where it is not 0, no pencil flag.
    bool createQuestion() override;
    // createAnswer() then createQuestion(). A present level outside the
    // variant's table is never used as an index: it logs, leaves the board as
    // it was and returns false.
    bool createSudoku() override;

    const sudoku::Variant& variant() const { return *_variant; }
    sudoku::SuduBoard& board() { return _board; }
    const sudoku::SuduBoard& board() const { return _board; }
    int presentLevel() const { return _presentLevel; }
    const std::map<int, std::vector<int>>& answerMap() const { return _answers; }
    const std::map<int, std::vector<int>>& questionMap() const { return _questions; }

    // The store of a variant code; nullptr for a code that names none.
    static SuduStore* forVariant(int code);

protected:
    explicit SuduStore(int code);
    // A store made and initialised once, kept for the whole run.
    template <typename Store>
    static Store* makeStore() {
        auto* store = new Store();
        store->init();
        return store;
    }

private:
    // The present level as stored, when its grids are in the maps; 0 (with a
    // log line) otherwise.
    int readPresentLevel(const std::map<int, std::vector<int>>& grids);

    const sudoku::Variant* _variant;
    sudoku::SuduBoard _board;
    std::vector<int> _answerGrid;  // the answer of the last createAnswer()
    int _presentLevel = 0;
    std::map<int, std::vector<int>> _answers;
    std::map<int, std::vector<int>> _questions;
};

class FourGlobal : public SuduStore {
public:
    static FourGlobal* shareGlobal();

private:
    friend class SuduStore;
    FourGlobal() : SuduStore(sudoku::kFour) {}
};

class SixGlobal : public SuduStore {
public:
    static SixGlobal* shareGlobal();

private:
    friend class SuduStore;
    SixGlobal() : SuduStore(sudoku::kSix) {}
};

class NineGlobal : public SuduStore {
public:
    static NineGlobal* shareGlobal();

private:
    friend class SuduStore;
    NineGlobal() : SuduStore(sudoku::kNine) {}
};

class XGlobal : public SuduStore {
public:
    static XGlobal* shareGlobal();

private:
    friend class SuduStore;
    XGlobal() : SuduStore(sudoku::kX) {}
};
