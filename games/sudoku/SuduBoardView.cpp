/*
 * Draws a sudoku board as sprites and labels under a parent node and keeps pointers to them by
 * cell index. build must run first, because it sizes the vectors the other methods index. repaint
 * follows the board's flags and conflicts, while digits change only through showDigit, so a caller
 * that changes a value needs both. Pencil sprites are added by repaint and taken away by
 * removePencils.
 */
#include "games/sudoku/SuduBoardView.h"

#include <string>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "games/sudoku/SuduLook.h"

using engine::Vec2;
namespace look = sudoku::look;

namespace {

const char* pictureFor(sudoku::CellLook cellLook) {
    switch (cellLook) {
        case sudoku::CellLook::Given: return look::kGivenCell;
        case sudoku::CellLook::Open: return look::kOpenCell;
        case sudoku::CellLook::Diagonal: return look::kDiagonalCell;
        case sudoku::CellLook::Conflict: return look::kConflictCell;
        case sudoku::CellLook::Selected: return look::kSelectedCell;
    }
    return look::kOpenCell;
}

std::string digitText(int value) { return value > 0 ? std::to_string(value) : std::string(); }

}  // namespace

bool SuduBoardView::build(engine::Node* parent, const sudoku::SuduBoard& board, float height) {
    const sudoku::Variant& v = board.variant();
    const int cells = v.cells();
    _scale = sudoku::cellScale(v);
    _backgrounds.assign(cells, nullptr);
    _labels.assign(cells, nullptr);
    _pictures.assign(cells, nullptr);
    _pencils.assign(cells, nullptr);
    for (int r = 0; r < v.n; ++r)
        for (int c = 0; c < v.n; ++c) {
            const int index = v.index(r, c);
            const sudoku::SuduCell& cell = board.cell(index);
            const Vec2 at = sudoku::cellPosition(v, r, c, height);
            // A first picture only: open and conflicting cells get theirs at the next repaint.
            const char* picture = v.onDiagonal(r, c) ? look::kDiagonalCell : look::kGivenCell;
            _backgrounds[index] =
                engine::addIfMade(parent, engine::Sprite::create(picture), at, _scale, 1, kBackgroundTag + index);
            _pictures[index] = picture;
            const std::string text = cell.given || cell.value > 0 ? std::to_string(cell.value) : std::string();
            _labels[index] = engine::addIfMade(
                parent,
                engine::LabelAtlas::create(text, look::kCellDigits, look::kCellDigitWidth, look::kCellDigitHeight, '0'),
                at, 1, 2, kLabelTag + index);
            if (!_backgrounds[index] || !_labels[index]) return false;
        }
    return true;
}

void SuduBoardView::setPicture(int index, const char* picture) {
    // Compares pointers, not text, which works because the pictures come from the constants in
    // look; an equal pointer spares the texture change.
    if (_pictures[index] == picture) return;
    _backgrounds[index]->setTexture(picture);
    _pictures[index] = picture;
}

void SuduBoardView::repaint(const sudoku::SuduBoard& board, int selected) {
    for (int index = 0; index < board.cellCount(); ++index) {
        engine::Sprite* background = _backgrounds[index];
        background->setScale(_scale);
        setPicture(index, pictureFor(board.look(index, selected)));
        // The kept pointer prevents a second pencil on the same cell. A cleared flag takes no
        // sprite away here, so removePencils has to be called for that.
        if (board.cell(index).sign && !_pencils[index]) {
            // The pencil is the background's child, so its place is in the background's own units:
            // at (10, 50) on a 60 by 60 picture.
            const engine::Size size = background->getContentSize();
            _pencils[index] = engine::addIfMade(background, engine::Sprite::create(look::kPencil),
                                                Vec2(size.width / 6, size.height * 5 / 6), look::kPencilScale);
        }
    }
}

void SuduBoardView::resetScales(const sudoku::SuduBoard& board) {
    for (int index = 0; index < board.cellCount(); ++index)
        if (!board.cell(index).given) _backgrounds[index]->setScale(_scale);
}

void SuduBoardView::showDigit(int index, int value) { _labels[index]->setString(digitText(value)); }

void SuduBoardView::popDigit(int index) {
    engine::Label* label = _labels[index];
    // Ends a pop still running from a quick earlier entry, so that two scalings do not work on one
    // label; the new one settles at 1.0 after 0.4 s.
    label->stopAllActions();
    label->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.3f), engine::DelayTime::create(0.1f),
                                              engine::ScaleTo::create(0.2f, 1.0f), nullptr));
}

void SuduBoardView::removePencils() {
    for (engine::Sprite*& pencil : _pencils) {
        if (pencil) pencil->removeFromParent();
        // Nulling through the reference lets repaint add a pencil to this cell again.
        pencil = nullptr;
    }
}

int SuduBoardView::pencilCount() const {
    int count = 0;
    for (engine::Sprite* pencil : _pencils) count += pencil ? 1 : 0;
    return count;
}
